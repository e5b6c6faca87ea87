#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace {

using platform::escapedForLog;
using platform::quotedForLog;

TEST(LogQuoteTest, OutsideTextIsEscapedAndCutToOneSafeLine) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"Coin", 80, "Coin"},
      {"a \"b\" \\c", 80, "a \\\"b\\\" \\\\c"},
      {"line\nnext\tcol", 80, "line\\nnext\\tcol"},
      {std::string("nul\0bell\x07" "del\x7f", 13), 80, "nul\\x00bell\\x07del\\x7f"},
      {"abcdefgh", 5, "abcde..."},
      {"abcde", 5, "abcde"},
      // Cut back to a whole character: "é" is two bytes, the cut would fall inside it.
      {"ab\xc3\xa9" "cd", 3, "ab..."},
      {"ab\xc3\xa9" "cd", 4, "ab\xc3\xa9..."},
      // Bytes that are not UTF-8 are shown, not passed on: stray continuation bytes, a lead
      // byte cut short, an overlong "/", a surrogate, past U+10FFFF, 0xff.
      {"a\x80\xbf" "b", 80, "a\\x80\\xbfb"},
      {"ab\xe2\x82", 80, "ab\\xe2\\x82"},
      {"\xc0\xaf", 80, "\\xc0\\xaf"},
      {"\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", 80, "\\xf4\\x90\\x80\\x80"},
      {"\xff", 80, "\\xff"},
      // A cut counts an invalid byte as one: ten thousand of them still leave the first few.
      {std::string(10000, '\x80'), 3, "\\x80\\x80\\x80..."},
      // C1 controls (U+009B is a terminal's CSI), line separators and direction overrides act
      // unseen; whole characters beside them pass.
      {"\xc2\x9b" "31m", 80, "\\u009b31m"},
      {"x\xe2\x80\xa8y", 80, "x\\u2028y"},
      {"\xe2\x80\xae" "cba", 80, "\\u202ecba"},
      {"\xf0\x9f\x90\xb8 \xe2\x82\xac", 80, "\xf0\x9f\x90\xb8 \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    const std::string got = escapedForLog(c.text, c.max);
    EXPECT_EQ(got, c.expected) << "expected " << c.expected << ", got " << got;
    EXPECT_EQ(got.find('\n'), std::string::npos);
  }
  EXPECT_EQ(quotedForLog("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
  EXPECT_EQ(quotedForLog(std::string(200, 'x')).size(), 80u + 3 + 2);
  // The worst case, every byte a control, stays within four output bytes a kept input byte.
  const std::string hostile(1 << 20, '\x1b');
  EXPECT_EQ(escapedForLog(hostile, 100).size(), 4u * 100 + 3);
}

} // namespace
