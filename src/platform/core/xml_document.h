#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

namespace platform {

class XmlDocument;
class XmlElement;

/// One attribute of an element: its name and its text value (entities already resolved).
struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

/// Kinds of child node an element can hold. Whitespace between elements is not a node.
enum class XmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction, Other };
/// For messages: "text", "a comment", … ("an element" for elements).
const char* describe(XmlNodeKind kind);

/// A child node of an element, of any kind. A view: valid while its document lives.
class XmlNode {
public:
  XmlNodeKind kind() const;
  /// 1-based line where the node starts in the parsed text.
  int line() const;
  /// The node as an element (check kind() first).
  XmlElement element() const;

private:
  friend class XmlElement;
  XmlNode(const XmlDocument* doc, pugi::xml_node_struct* node) : doc_(doc), node_(node) {}
  const XmlDocument* doc_;
  pugi::xml_node_struct* node_;
};

/// An element of a parsed document. A view: valid while its document lives; copying is cheap.
class XmlElement {
public:
  std::string_view name() const;
  /// 1-based line of the element's start tag in the parsed text.
  int line() const;

  /// Attributes in document order; tables such as glyph and rival lists read them by position.
  std::size_t attributeCount() const;
  /// Attribute by position (0 = first); index must be below attributeCount().
  XmlAttribute attribute(std::size_t index) const;
  std::vector<XmlAttribute> attributes() const;
  /// Value of the first attribute called `name`, if there is one.
  std::optional<std::string_view> attribute(std::string_view name) const;

  /// Child elements in document order (text, comments and instructions between them skipped).
  std::vector<XmlElement> children() const;
  /// Every child node in document order, for formats that allow nothing but elements.
  std::vector<XmlNode> childNodes() const;
  /// The text directly inside the element (its first text or CDATA child), or empty.
  std::string_view text() const;

  const XmlDocument& document() const { return *doc_; }

private:
  friend class XmlDocument;
  friend class XmlNode;
  XmlElement(const XmlDocument* doc, pugi::xml_node_struct* node) : doc_(doc), node_(node) {}
  const XmlDocument* doc_;
  pugi::xml_node_struct* node_;
};

/// A small XML reader for the game's tables (glyph tables, rival lists, level maps).
/// Owns the parsed tree; element views point into it.
class XmlDocument {
public:
  /// Parses `text`. `file` names the source in messages. On failure returns null and sets
  /// `error` to "<file>:<line>:<column>: <reason>".
  static std::unique_ptr<XmlDocument> parse(std::string_view text, std::string file, std::string& error);

  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  /// The single top-level element.
  XmlElement root() const;
  /// The file name given to parse().
  const std::string& file() const { return file_; }
  /// 1-based line of a byte offset into the parsed text.
  int lineAt(std::ptrdiff_t offset) const;

private:
  XmlDocument();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  std::vector<std::size_t> lineStarts_; // byte offset where each line begins
};

} // namespace platform
