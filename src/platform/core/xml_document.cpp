/*
 * Wraps a pugixml tree in small read-only handles and keeps a table of line starts for messages.
 * XmlDocument::parse builds both and accepts exactly one root element; root, children and
 * childNodes then hand out handles holding a document pointer and a raw node pointer. Handles, and
 * the string views they return, are valid only while the XmlDocument lives.
 */
#include "platform/core/xml_document.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

struct XmlDocument::Impl {
  pugi::xml_document doc;
};

namespace {
pugi::xml_node wrap(pugi::xml_node_struct* n) { return pugi::xml_node(n); }
// Stops early at the end of the list; an index past it gives an empty attribute, whose name and
// value read as "".
pugi::xml_attribute attributeAt(pugi::xml_node node, std::size_t index) {
  pugi::xml_attribute a = node.first_attribute();
  for (std::size_t i = 0; i < index && a; ++i) a = a.next_attribute();
  return a;
}
} // namespace

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
XmlDocument::~XmlDocument() = default;

// load_buffer works on its own copy, so `text` need not outlive the call. The file name and line
// table are filled first because the error messages use them.
std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view text, std::string file, std::string& error) {
  std::unique_ptr<XmlDocument> doc(new XmlDocument());
  doc->file_ = std::move(file);
  doc->lineStarts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') doc->lineStarts_.push_back(i + 1);

  // Comments and instructions become nodes so that formats allowing only elements can refuse
  // them; whitespace between elements is dropped.
  const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
  // Naming the encoding keeps pugixml from guessing and converting, so its offsets match the bytes
  // of `text`.
  const pugi::xml_parse_result result =
      doc->impl_->doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  auto at = [&](std::ptrdiff_t offset) {
    const int line = doc->lineAt(offset);
    const auto column = offset - static_cast<std::ptrdiff_t>(doc->lineStarts_[static_cast<std::size_t>(line - 1)]) + 1;
    return pathForLog(doc->file_) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
  };
  if (!result) {
    std::string reason = result.description();
    if (result.status == pugi::status_no_document_element) reason = "no root element";
    error = at(result.offset) + reason;
    return nullptr;
  }
  // pugixml itself accepts several top-level elements. Comments and instructions beside the root
  // are not counted.
  int roots = 0;
  for (pugi::xml_node n : doc->impl_->doc.children()) {
    if (n.type() == pugi::node_element && ++roots == 2) {
      error = at(n.offset_debug()) + "a second root element <" + escapedForLog(n.name()) + ">";
      return nullptr;
    }
  }
  if (roots == 0) {
    error = at(0) + "no root element";
    return nullptr;
  }
  return doc;
}

XmlElement XmlDocument::root() const { return XmlElement(this, impl_->doc.document_element().internal_object()); }

// Counts the line starts at or before the offset. The first start is 0, so the result is at least
// 1; a negative offset, pugixml's answer when it knows no position, also gives 1.
int XmlDocument::lineAt(std::ptrdiff_t offset) const {
  if (offset < 0) return 1;
  const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
  return static_cast<int>(it - lineStarts_.begin());
}

XmlNodeKind XmlNode::kind() const {
  switch (wrap(node_).type()) {
  case pugi::node_element: return XmlNodeKind::Element;
  case pugi::node_pcdata: return XmlNodeKind::Text;
  case pugi::node_cdata: return XmlNodeKind::CData;
  case pugi::node_comment: return XmlNodeKind::Comment;
  case pugi::node_pi: return XmlNodeKind::ProcessingInstruction;
  default: return XmlNodeKind::Other;
  }
}

int XmlNode::line() const {
  const pugi::xml_node n = wrap(node_);
  int line = doc_->lineAt(n.offset_debug());
  // Text starts right after the previous tag; name the line where its words are.
  if (n.type() == pugi::node_pcdata)
    for (const char* c = n.value(); *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r'; ++c) line += *c == '\n';
  return line;
}
// The kind is not checked; a handle made from a text node has an empty name and no attributes.
XmlElement XmlNode::element() const { return XmlElement(doc_, node_); }

std::string_view XmlElement::name() const { return wrap(node_).name(); }
int XmlElement::line() const { return doc_->lineAt(wrap(node_).offset_debug()); }

std::size_t XmlElement::attributeCount() const {
  std::size_t n = 0;
  for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute()) ++n;
  return n;
}

XmlAttribute XmlElement::attribute(std::size_t index) const {
  const pugi::xml_attribute a = attributeAt(wrap(node_), index);
  return {a.name(), a.value()};
}

// One walk over the list, whereas calling attribute(index) in a loop starts from the first
// attribute each time.
std::vector<XmlAttribute> XmlElement::attributes() const {
  std::vector<XmlAttribute> out;
  for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute())
    out.push_back({a.name(), a.value()});
  return out;
}

// Tells a missing attribute (nullopt) from an empty one (an empty view). If a name is repeated,
// the first wins.
std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
  for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string_view(a.value());
  return std::nullopt;
}

// Elements only, in document order; childNodes also returns text, comments and instructions.
std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> out;
  for (pugi::xml_node n : wrap(node_).children())
    if (n.type() == pugi::node_element) out.push_back(XmlElement(doc_, n.internal_object()));
  return out;
}

std::vector<XmlNode> XmlElement::childNodes() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node n : wrap(node_).children()) out.push_back(XmlNode(doc_, n.internal_object()));
  return out;
}

// Takes only the first direct text or CDATA node: "a<b/>c" gives "a".
std::string_view XmlElement::text() const {
  for (pugi::xml_node n : wrap(node_).children())
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return n.value();
  return {};
}

const char* describe(XmlNodeKind kind) {
  switch (kind) {
  case XmlNodeKind::Element: return "an element";
  case XmlNodeKind::Text: return "text";
  case XmlNodeKind::CData: return "CDATA text";
  case XmlNodeKind::Comment: return "a comment";
  case XmlNodeKind::ProcessingInstruction: return "a processing instruction";
  default: return "a node that is not an element";
  }
}

} // namespace platform
