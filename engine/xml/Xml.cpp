/*
 * Writes indented XML into one string, and reads elements and simple values back through pugixml.
 * The writer leaves an opened tag without its closing bracket until a child starts or Close ends
 * it as an empty element, so Open and Close must be paired. Document owns the parsed tree and
 * keeps an error unless there is exactly one root; an Element only points into that tree, so the
 * Document must outlive it. The parse functions return no value on bad input, and Bad builds a
 * message with the element's path.
 */
#include "engine/xml/Xml.h"

#include <charconv>
#include <pugixml.hpp>

namespace engine::xml_detail {
namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kNamespaces =
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema")";

// Copies each run of plain characters in one piece. Quotes are left as they are, so the result
// suits element text, not attribute values.
void AppendEscaped(std::string& out, std::string_view text) {
  size_t plain = 0;  // start of the run of characters that need no escaping
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Where char is signed, bytes from 0x80 up, as in UTF-8 sequences, would be negative; the cast
    // keeps them from counting as control characters.
    bool special = c == '&' || c == '<' || c == '>' || (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t');
    if (!special) continue;
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: {
        // A raw carriage return would be folded into a line feed by any reader; other control
        // characters may not stand in XML text at all. Character references keep both intact.
        constexpr char kHex[] = "0123456789ABCDEF";
        out += "&#x";
        // The first digit is written only when it is not zero: 0x0D gives D, 0x1B gives 1B.
        if (c >= 0x10) out += kHex[c >> 4];
        out += kHex[c & 0xF];
        out += ';';
      }
    }
  }
  out.append(text.substr(plain));
}

pugi::xml_node Node(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

}  // namespace

Writer::Writer() {
  out_.reserve(1024);
  out_ = kDeclaration;
}

void Writer::StartTag(std::string_view name) {
  if (tagOpen_) {
    out_ += '>';
    tagOpen_ = false;
  }
  out_ += '\n';
  out_.append(static_cast<size_t>(depth_) * 2, ' ');
  out_ += '<';
  out_ += name;
  // The element at depth 0 binds the xsi prefix that Nil's attribute needs.
  if (depth_ == 0) out_ += kNamespaces;
}

void Writer::Leaf(std::string_view name, std::string_view text) {
  StartTag(name);
  if (text.empty()) {
    out_ += " />";
    return;
  }
  out_ += '>';
  AppendEscaped(out_, text);
  out_ += "</";
  out_ += name;
  out_ += '>';
}

void Writer::Nil(std::string_view name) {
  StartTag(name);
  out_ += R"( xsi:nil="true" />)";
}

void Writer::Open(std::string_view name) {
  StartTag(name);
  tagOpen_ = true;
  ++depth_;
}

void Writer::Close(std::string_view name) {
  // Lowered first, so the end tag gets the same indentation as its start tag.
  --depth_;
  // Still open means that no child was written since Open.
  if (tagOpen_) {
    out_ += " />";
    tagOpen_ = false;
    return;
  }
  out_ += '\n';
  out_.append(static_cast<size_t>(depth_) * 2, ' ');
  out_ += "</";
  out_ += name;
  out_ += '>';
}

// Moves the text out, so call it once, after the last Close.
std::string Writer::Take() { return std::move(out_); }

std::string_view Element::Name() const { return Node(node_).name(); }

Element Element::Child(const char* name) const { return Element(Node(node_).child(name).internal_object()); }

Element Element::FirstChild() const {
  // Text and CDATA nodes can stand among the children and are passed over.
  for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return Element(child.internal_object());
  return Element();
}

Element Element::NextSibling() const {
  for (pugi::xml_node next = Node(node_).next_sibling(); next; next = next.next_sibling())
    if (next.type() == pugi::node_element) return Element(next.internal_object());
  return Element();
}

bool Element::IsNil() const {
  for (pugi::xml_attribute attribute = Node(node_).first_attribute(); attribute; attribute = attribute.next_attribute()) {
    std::string_view name = attribute.name();
    // The prefix is whatever the document bound to the schema-instance namespace; "xsi" in practice.
    if (name == "nil" || (name.size() > 4 && name.ends_with(":nil"))) {
      std::string_view value = Text::Trim(attribute.value());
      return value == "true" || value == "1";
    }
  }
  return false;
}

// With one piece of text the view points into the parsed tree; with more it points into scratch,
// which must then outlive it. For the pieces a, b and c, the second sets scratch to a, dropping
// its old content, and appends b; the third makes it abc.
std::string_view Element::Text(std::string& scratch) const {
  pugi::xml_node first;
  int pieces = 0;
  for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
    if (pieces++ == 0) {
      first = child;
    } else {
      if (pieces == 2) scratch = first.value();
      scratch += child.value();
    }
  }
  if (pieces == 0) return {};
  if (pieces == 1) return first.value();
  return scratch;
}

// Climbs from the element to the root and joins the names in reverse. An index, counted from 0, is
// added only where siblings share the name: the second of three item elements under list gives
// /list/item[1].
std::string Element::Where() const {
  std::vector<std::string> steps;
  for (pugi::xml_node node = Node(node_); node && node.type() == pugi::node_element; node = node.parent()) {
    std::string step = node.name();
    int index = 0;
    int count = 0;
    for (pugi::xml_node sibling = node.parent().child(node.name()); sibling; sibling = sibling.next_sibling(node.name())) {
      if (sibling == node) index = count;
      ++count;
    }
    if (count > 1) {
      step += '[';
      step += std::to_string(index);
      step += ']';
    }
    steps.push_back(std::move(step));
  }
  std::string path;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    path += '/';
    path += *step;
  }
  return path;
}

Document::Document(std::string_view text) : document_(std::make_unique<pugi::xml_document>()) {
  // Whitespace-only text of a string element is the string's value; keep it.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result result = document_->load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (result.status == pugi::status_no_document_element) {
    error_ = "the text holds no root element";
    return;
  }
  if (!result) {
    error_ = "not well-formed XML: " + std::string(result.description()) + " at offset " +
             std::to_string(result.offset);
    return;
  }
  // The parser accepts several top-level elements, so they are counted here.
  int roots = 0;
  for (pugi::xml_node child : document_->children())
    if (child.type() == pugi::node_element) ++roots;
  if (roots != 1) error_ = roots == 0 ? "the text holds no root element" : "the text holds more than one root element";
}

Document::~Document() = default;

Element Document::Root() const { return Element(document_->document_element().internal_object()); }

std::string FormatDateTime(DateTime value) { return value.Format("yyyy-MM-ddTHH:mm:ss.FFFFFFF"); }

std::optional<DateTime> ParseDateTime(std::string_view text) {
  text = Text::Trim(text);
  // A trailing "Z" marks a UTC value; the value itself is the same wall time.
  if (text.ends_with('Z')) text.remove_suffix(1);
  constexpr size_t kSecondsLength = 19;  // yyyy-MM-ddTHH:mm:ss
  auto whole = DateTime::Parse(text.substr(0, kSecondsLength), "yyyy-MM-ddTHH:mm:ss");
  if (!whole) return std::nullopt;
  std::string_view rest = text.substr(std::min(text.size(), kSecondsLength));
  if (rest.empty()) return whole;
  // The point must be followed by one to seven digits.
  if (rest.front() != '.' || rest.size() < 2 || rest.size() > 8) return std::nullopt;
  int64_t fraction = 0;
  for (char c : rest.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    fraction = fraction * 10 + (c - '0');
  }
  // Pads the fraction to seven digits, the unit of ticks: .25 reads as 25, and five more zeros
  // make it 2500000.
  for (size_t digits = rest.size() - 1; digits < 7; ++digits) fraction *= 10;
  return DateTime(whole->ticks() + fraction);
}

std::optional<long long> ParseSigned(std::string_view text, long long min, long long max) {
  auto value = Text::ParseInt(text);
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

std::optional<unsigned long long> ParseUnsigned(std::string_view text, unsigned long long max) {
  text = Text::Trim(text);
  // from_chars takes no leading plus sign, so one is dropped; a minus sign makes it fail for an
  // unsigned type.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  unsigned long long value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text, so 12x is refused rather than read as 12.
  // Overflow shows in ec.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Text::Trim(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::string FormatUnsigned(unsigned long long value) {
  // The largest 64-bit value has 20 digits, so it fits.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::string ArrayName(std::string itemName) {
  // Raises only an ASCII lower-case first letter: int gives ArrayOfInt.
  if (!itemName.empty() && itemName.front() >= 'a' && itemName.front() <= 'z') itemName.front() -= 'a' - 'A';
  return "ArrayOf" + itemName;
}

// Always returns false, so a caller can set the error and fail in one statement.
bool Bad(const Element& element, std::string_view expected, std::string_view text, std::string& error) {
  error = "element " + element.Where() + ": expected " + std::string(expected) + ", found " + Text::Quote(text);
  return false;
}

}  // namespace engine::xml_detail
