#pragma once
// The XML object serializer: saved progress entries, data tables and the cloud snapshot are all
// text in this one form, written from and read into records that list their fields (Fields.h).
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <LevelInfo xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//     <isOpen>true</isOpen>
//     <isComplete>false</isComplete>
//   </LevelInfo>
//
// A record names itself for the root element and for array items:
//
//   struct LevelInfo {
//     static constexpr std::string_view XmlName = "LevelInfo";
//     bool isOpen = false;
//     template <class V> void Fields(V& v) { v("isOpen", isOpen); ... }
//   };
//
// Field types and how they are written:
// - bool "true"/"false"; integers (int8_t ... uint64_t, not char) in plain decimal; float and double
//   in the shortest form that reads back the same ("0.1", "1E-05", "INF", "-INF", "NaN");
// - std::string as element text; an empty string is an empty element, so a plain std::string always
//   writes one;
// - engine::DateTime as xs:dateTime without a zone (2019-01-14T00:00:00, fraction only when there is one);
// - enumerations named with ENGINE_ENUM by member name;
// - records (anything with Fields) as an element holding their own field elements;
// - std::vector<T> as an element holding one item element per entry, named after T: "boolean",
//   "int", "string", "float", "double", "dateTime", the record's XmlName, ... (byte vectors are not
//   supported: the form stores those as base64);
// - std::optional<T> is the nullable form of any of these (a string that may be null, a nested
//   record that may be missing, an item of an array that may be null). A null field writes no
//   element; a null array item writes `<Item xsi:nil="true" />`. The game's arrays with nil entries
//   are std::vector<std::optional<Record>>. Since a missing element keeps the constructor's value,
//   a null field only reads back as null when its constructor leaves it null.
//
// Reading builds a fresh value with its constructor's defaults and lets each element present
// override its field; unknown elements are skipped, missing ones keep the default, nested records
// and arrays present in the text are built anew (an array holds exactly the items read). A nil
// element reads as null, or as the type's default where the field cannot be null. Text that is not
// well-formed, or does not read as the type, is an error in the result, never an exception.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Fields.h"
#include "engine/core/Text.h"

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace engine {

/// The XML type name of a type that has no `XmlName` member of its own (enumerations stored in
/// arrays): specialise with `static constexpr std::string_view value = "...";`.
template <class T>
struct XmlTypeName {};

/// What Xml::Deserialize gives back: the value, or the reason the text did not read.
template <class T>
class XmlResult {
 public:
  static XmlResult Ok(T value) {
    XmlResult result;
    result.value_.emplace(std::move(value));
    return result;
  }
  static XmlResult Fail(std::string error) {
    XmlResult result;
    result.error_ = std::move(error);
    return result;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  /// Empty when the text read; otherwise what was wrong and where (element path).
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

namespace xml_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool IsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
                             std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !IsCharacter<T>;

template <class>
constexpr bool kUnsupported = false;

/// Writes the document text; indentation and empty-element forms follow the serializer's layout.
class Writer {
 public:
  Writer();
  /// An element with text content (escaped), or an empty element for empty text.
  void Leaf(std::string_view name, std::string_view text);
  /// An element for a null item.
  void Nil(std::string_view name);
  /// Starts an element that holds child elements; Close ends it.
  void Open(std::string_view name);
  void Close(std::string_view name);
  std::string Take();

 private:
  void StartTag(std::string_view name);
  std::string out_;
  int depth_ = 0;
  bool tagOpen_ = false;
};

/// A read-only view of one element of a parsed document.
class Element {
 public:
  Element() = default;
  explicit Element(pugi::xml_node_struct* node) : node_(node) {}
  explicit operator bool() const { return node_ != nullptr; }

  std::string_view Name() const;
  /// The first child element of that name (the first one wins when a name repeats).
  Element Child(const char* name) const;
  Element FirstChild() const;
  Element NextSibling() const;
  bool IsNil() const;
  /// The element's text; `scratch` holds it when it comes in several pieces.
  std::string_view Text(std::string& scratch) const;
  /// The element's path from the root, for error messages ("/Game/boughtCars/boolean[2]").
  std::string Where() const;

 private:
  pugi::xml_node_struct* node_ = nullptr;
};

/// A parsed document; the root is empty and the error set when the text is not one XML document.
class Document {
 public:
  explicit Document(std::string_view text);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Element Root() const;
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<pugi::xml_document> document_;
  std::string error_;
};

std::string FormatDateTime(DateTime value);
std::optional<DateTime> ParseDateTime(std::string_view text);
std::optional<long long> ParseSigned(std::string_view text, long long min, long long max);
std::optional<unsigned long long> ParseUnsigned(std::string_view text, unsigned long long max);
std::optional<bool> ParseBool(std::string_view text);
std::string FormatUnsigned(unsigned long long value);
/// "ArrayOf" + the item name with its first letter in capitals ("ArrayOfInt", "ArrayOfPackInfo").
std::string ArrayName(std::string itemName);
/// Sets `error` to say what the element should have held; returns false for the caller to pass on.
bool Bad(const Element& element, std::string_view expected, std::string_view text, std::string& error);

template <class T>
std::string TypeName() {
  if constexpr (IsOptional<T>::value) {
    return TypeName<typename T::value_type>();
  } else if constexpr (IsVector<T>::value) {
    return ArrayName(TypeName<typename T::value_type>());
  } else if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return "dateTime";
  } else if constexpr (IsInteger<T>) {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? "byte" : "unsignedByte";
    else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? "short" : "unsignedShort";
    else if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? "int" : "unsignedInt";
    else return std::is_signed_v<T> ? "long" : "unsignedLong";
  } else if constexpr (requires { std::string_view(T::XmlName); }) {
    return std::string(T::XmlName);
  } else if constexpr (requires { std::string_view(XmlTypeName<T>::value); }) {
    return std::string(XmlTypeName<T>::value);
  } else {
    static_assert(kUnsupported<T>, "give the type `static constexpr std::string_view XmlName` (or XmlTypeName<T>)");
  }
}

template <class T>
void WriteElement(Writer& w, std::string_view name, const T& value);

/// A field: a null optional writes nothing.
template <class T>
void WriteField(Writer& w, std::string_view name, const T& value) {
  if constexpr (IsOptional<T>::value) {
    if (value) WriteElement(w, name, *value);
  } else {
    WriteElement(w, name, value);
  }
}

/// An array item or the root: a null optional writes a nil element.
template <class T>
void WriteItem(Writer& w, std::string_view name, const T& value) {
  if constexpr (IsOptional<T>::value) {
    if (value) WriteElement(w, name, *value);
    else w.Nil(name);
  } else {
    WriteElement(w, name, value);
  }
}

struct FieldWriter {
  Writer& w;
  template <class F>
  void operator()(const char* name, F& field) {
    WriteField(w, name, field);
  }
};

template <class T>
void WriteElement(Writer& w, std::string_view name, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Leaf(name, value ? "true" : "false");
  } else if constexpr (IsInteger<T>) {
    if constexpr (std::is_signed_v<T>) w.Leaf(name, Text::FormatInt(value));
    else w.Leaf(name, FormatUnsigned(value));
  } else if constexpr (std::is_same_v<T, float>) {
    w.Leaf(name, Text::FormatFloat(value));
  } else if constexpr (std::is_same_v<T, double>) {
    w.Leaf(name, Text::FormatDouble(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.Leaf(name, value);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    w.Leaf(name, FormatDateTime(value));
  } else if constexpr (NamedEnum<T>) {
    // A value outside the named members is kept as its number rather than lost.
    if (auto member = EnumName(value)) w.Leaf(name, *member);
    else w.Leaf(name, Text::FormatInt(static_cast<long long>(value)));
  } else if constexpr (IsVector<T>::value) {
    using Item = typename T::value_type;
    static_assert(!std::is_same_v<Item, uint8_t>, "byte arrays are stored as base64 in this form; not supported");
    const std::string itemName = TypeName<Item>();
    w.Open(name);
    for (const auto& item : value) WriteItem<Item>(w, itemName, item);
    w.Close(name);
  } else if constexpr (Reflected<T>) {
    w.Open(name);
    FieldWriter fields{w};
    // The visitor only reads; Fields is declared non-const because readers share it.
    const_cast<T&>(value).Fields(fields);
    w.Close(name);
  } else {
    static_assert(kUnsupported<T>, "this field type has no XML form");
  }
}

/// How a read goes: the first error, and (when `skipped` is set) whether a field of a record that
/// does not read fails the whole record or keeps its default with its error listed there.
struct ReadState {
  std::string error;
  std::vector<std::string>* skipped = nullptr;
};

template <class T>
bool ReadElement(const Element& e, T& out, ReadState& state);

/// Reads an element that is present: nil gives the type's default (null for an optional).
template <class T>
bool ReadNode(const Element& e, T& out, ReadState& state) {
  if (e.IsNil()) {
    out = T{};
    return true;
  }
  return ReadElement(e, out, state);
}

struct FieldReader {
  Element parent;
  ReadState& state;
  bool ok = true;
  template <class F>
  void operator()(const char* name, F& field) {
    if (!ok) return;
    Element child = parent.Child(name);
    if (!child) return;
    // A failed read leaves the field as it was: each kind is assigned only once it has read whole.
    if (ReadNode(child, field, state)) return;
    if (state.skipped) {
      state.skipped->push_back(std::move(state.error));
      state.error.clear();
    } else {
      ok = false;
    }
  }
};

template <class T>
bool ReadElement(const Element& e, T& out, ReadState& state) {
  std::string& error = state.error;
  if constexpr (IsOptional<T>::value) {
    typename T::value_type value{};
    if (!ReadElement(e, value, state)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    using Item = typename T::value_type;
    const std::string itemName = TypeName<Item>();
    T items;
    for (Element child = e.FirstChild(); child; child = child.NextSibling()) {
      if (child.Name() != itemName) continue;
      Item item{};
      if (!ReadNode(child, item, state)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (Reflected<T>) {
    // A record present in the text is built anew, as its constructor makes it, then filled.
    T record{};
    FieldReader fields{e, state};
    record.Fields(fields);
    if (!fields.ok) return false;
    out = std::move(record);
    return true;
  } else {
    std::string scratch;
    std::string_view text = e.Text(scratch);
    if constexpr (std::is_same_v<T, std::string>) {
      out.assign(text);
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      auto value = ParseBool(text);
      if (!value) return Bad(e, "true or false", text, error);
      out = *value;
      return true;
    } else if constexpr (IsInteger<T>) {
      if constexpr (std::is_signed_v<T>) {
        auto value = ParseSigned(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        if (!value) return Bad(e, "an integer (" + TypeName<T>() + ")", text, error);
        out = static_cast<T>(*value);
      } else {
        auto value = ParseUnsigned(text, std::numeric_limits<T>::max());
        if (!value) return Bad(e, "an integer (" + TypeName<T>() + ")", text, error);
        out = static_cast<T>(*value);
      }
      return true;
    } else if constexpr (std::is_same_v<T, float>) {
      auto value = Text::ParseFloat(text);
      if (!value) return Bad(e, "a number", text, error);
      out = *value;
      return true;
    } else if constexpr (std::is_same_v<T, double>) {
      auto value = Text::ParseDouble(text);
      if (!value) return Bad(e, "a number", text, error);
      out = *value;
      return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
      auto value = ParseDateTime(text);
      if (!value) return Bad(e, "a date and time", text, error);
      out = *value;
      return true;
    } else if constexpr (NamedEnum<T>) {
      std::string_view trimmed = Text::Trim(text);
      if (auto member = EnumFromName<T>(trimmed)) {
        out = *member;
        return true;
      }
      // The writer keeps unnamed values as numbers; read those back too.
      using Underlying = std::underlying_type_t<T>;
      if (auto number = ParseSigned(trimmed, std::numeric_limits<Underlying>::min(),
                                    static_cast<long long>(std::numeric_limits<Underlying>::max()))) {
        out = static_cast<T>(*number);
        return true;
      }
      return Bad(e, "a member name", text, error);
    } else {
      static_assert(kUnsupported<T>, "this field type has no XML form");
    }
  }
}

}  // namespace xml_detail

class Xml {
 public:
  /// The document text of a value: the declaration, then the root element named after the type.
  template <class T>
  static std::string Serialize(const T& value) {
    xml_detail::Writer writer;
    xml_detail::WriteItem<T>(writer, TypeName<T>(), value);
    return writer.Take();
  }

  /// Reads a document as T. A missing declaration, any whitespace and a byte-order mark are fine;
  /// a root of another name, malformed text or a value of the wrong form is an error. With
  /// `skipped`, a field of a record that does not read keeps its default instead, its error added
  /// there, and the rest of the record still reads.
  template <class T>
  static XmlResult<T> Deserialize(std::string_view text, std::vector<std::string>* skipped = nullptr) {
    xml_detail::Document document(text);
    if (!document.Error().empty()) return XmlResult<T>::Fail(document.Error());
    xml_detail::Element root = document.Root();
    const std::string expected = TypeName<T>();
    if (root.Name() != expected)
      return XmlResult<T>::Fail("root element <" + std::string(root.Name()) + "> where <" + expected +
                                "> was expected");
    T value{};
    xml_detail::ReadState state{{}, skipped};
    if (!xml_detail::ReadNode(root, value, state)) return XmlResult<T>::Fail(std::move(state.error));
    return XmlResult<T>::Ok(std::move(value));
  }

  /// The root element name of T: its XmlName, "ArrayOf" + the item name for vectors, "int" and
  /// the like for plain values.
  template <class T>
  static std::string TypeName() {
    return xml_detail::TypeName<T>();
  }
};

}  // namespace engine
