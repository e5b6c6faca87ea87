/*
 * Checks that XML text parses into elements, attributes and nodes with the right order and line
 * numbers, and that malformed text is rejected with a message that points to the spot. The good
 * cases go through a helper that reports the parser's error, then walk the tree from the root. The
 * bad cases form a table that calls the parser directly and inspects the error string it fills in.
 */
#include "platform/core/xml_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::XmlDocument;
using platform::XmlElement;
using platform::XmlNodeKind;
using testing::HasSubstr;

namespace {

// Returns null when parsing fails: EXPECT_TRUE records the failure with the parser's message but
// does not stop the test. Callers therefore need their own ASSERT_TRUE before they touch the
// document.
std::unique_ptr<XmlDocument> parseOrFail(std::string_view text) {
  std::string error;
  auto doc = XmlDocument::parse(text, "Levels/Test.xml", error);
  EXPECT_TRUE(doc) << "expected the document to parse, got: " << error;
  return doc;
}

TEST(XmlDocument, ChildElementsInOrderWithAttributesByPosition) {
  const auto doc = parseOrFail(
      "<?xml version=\"1.0\"?>\n"
      "<world>\n"
      "  <level>\n"
      "    <entry count=\"2\" name=\"dog\"/>\n"
      "    <entry n=\"5\" kind=\"cat &amp; co\"/>\n"
      "  </level>\n"
      "  <level/>\n"
      "</world>\n");
  ASSERT_TRUE(doc);
  const XmlElement root = doc->root();
  EXPECT_EQ(root.name(), "world");
  const auto levels = root.children();
  ASSERT_EQ(levels.size(), 2u);
  // An element without content gives an empty list.
  EXPECT_TRUE(levels[1].children().empty());

  const auto entries = levels[0].children();
  ASSERT_EQ(entries.size(), 2u);
  // Position, not name, is what tables rely on: the two entries name their attributes differently.
  ASSERT_EQ(entries[1].attributeCount(), 2u);
  EXPECT_EQ(entries[1].attribute(0).name, "n");
  EXPECT_EQ(entries[1].attribute(0).value, "5");
  EXPECT_EQ(entries[1].attribute(1).value, "cat & co") << "entities are resolved";
  // Lookup by name returns an optional, so an absent attribute gives nullopt and can be told from
  // an empty value.
  EXPECT_EQ(entries[0].attribute("name"), std::optional<std::string_view>("dog"));
  EXPECT_EQ(entries[0].attribute("missing"), std::nullopt);

  EXPECT_EQ(root.line(), 2);
  EXPECT_EQ(entries[0].line(), 4);
  EXPECT_EQ(entries[1].line(), 5);
  EXPECT_EQ(levels[1].line(), 7);
}

TEST(XmlDocument, ChildNodesShowWhatChildrenSkip) {
  const auto doc = parseOrFail("<t>\n  <a/>\n  <!-- note -->\n  words\n  <b/>\n</t>");
  ASSERT_TRUE(doc);
  const auto elements = doc->root().children();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[1].name(), "b");

  // Same document as above, but this list also holds what is not an element, so it has four
  // entries where children() has two.
  const auto nodes = doc->root().childNodes();
  std::vector<XmlNodeKind> kinds;
  std::vector<int> lines;
  for (const auto& n : nodes) {
    kinds.push_back(n.kind());
    lines.push_back(n.line());
  }
  // Whitespace between elements is no node; the comment and the words are.
  EXPECT_EQ(kinds, (std::vector{XmlNodeKind::Element, XmlNodeKind::Comment, XmlNodeKind::Text, XmlNodeKind::Element}));
  EXPECT_EQ(lines, (std::vector{2, 3, 4, 5}));
}

struct BadXml {
  // Forms the last part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* text;
  const char* where;  // "file:line:" the message must start with
  const char* reason; // part of the message
};

class XmlDocumentErrors : public testing::TestWithParam<BadXml> {};

TEST_P(XmlDocumentErrors, NameFileLineAndReason) {
  const BadXml& c = GetParam();
  std::string error;
  const auto doc = XmlDocument::parse(c.text, "Levels/Test.xml", error);
  EXPECT_FALSE(doc) << "expected a parse failure";
  // The path given to parse comes back at the front of the message. These checks are not fatal, so
  // one run shows everything that is wrong with a case.
  EXPECT_THAT(error, testing::StartsWith(c.where));
  EXPECT_THAT(error, HasSubstr(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocumentErrors,
    testing::Values(BadXml{"Empty", "", "Levels/Test.xml:1:", "no root element"},
                    BadXml{"OnlyAComment", "<!-- nothing -->\n", "Levels/Test.xml:", "no root element"},
                    BadXml{"UnclosedTag", "<a>\n  <b x=\"1\"\n</a>\n", "Levels/Test.xml:3:", "Error"},
                    BadXml{"MismatchedEnd", "<a>\n<b></c>\n</a>", "Levels/Test.xml:2:", "mismatch"},
                    BadXml{"UnquotedAttribute", "<a>\n\n<b x=1/></a>", "Levels/Test.xml:3:", "attribute"},
                    BadXml{"TwoRoots", "<a/>\n<b/>\n", "Levels/Test.xml:2:", "second root element <b>"}),
    [](const testing::TestParamInfo<BadXml>& info) { return std::string(info.param.name); });

} // namespace
