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
  };
  for (const Case& c : cases) {
    const std::string got = escapedForLog(c.text, c.max);
    EXPECT_EQ(got, c.expected) << "expected " << c.expected << ", got " << got;
    EXPECT_EQ(got.find('\n'), std::string::npos);
  }
  EXPECT_EQ(quotedForLog("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
  EXPECT_EQ(quotedForLog(std::string(200, 'x')).size(), 80u + 3 + 2);
}

} // namespace
