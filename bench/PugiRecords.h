#pragma once
// Saved records serialised the way a bare program would with pugixml, the XML library under
// engine::Xml: a document built node by node from the record's fields and written out by pugixml,
// in the saves' form (the same element names, item names, number and date texts; pugixml's own
// integers and booleans; its indentation), for the save benchmarks to set beside our serialiser.
#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "engine/xml/Xml.h"

namespace pugi_records {

namespace detail = engine::xml_detail;

template <class T>
void Put(pugi::xml_node parent, const char* name, const T& value);

/// An array item: a null one is a nil element.
template <class T>
void PutItem(pugi::xml_node parent, const char* name, const T& value) {
  if constexpr (detail::IsOptional<T>::value) {
    if (value) Put(parent, name, *value);
    else parent.append_child(name).append_attribute("xsi:nil") = "true";
  } else {
    Put(parent, name, value);
  }
}

struct FieldPutter {
  pugi::xml_node parent;
  template <class F>
  void operator()(const char* name, F& field) {
    if constexpr (detail::IsOptional<F>::value) {
      if (field) Put(parent, name, *field);
    } else {
      Put(parent, name, field);
    }
  }
};

template <class T>
void Put(pugi::xml_node parent, const char* name, const T& value) {
  pugi::xml_node node = parent.append_child(name);
  auto text = [&](const std::string& s) {
    if (!s.empty()) node.text().set(s.c_str());
  };
  if constexpr (std::is_same_v<T, bool>) {
    node.text().set(value);
  } else if constexpr (detail::IsInteger<T>) {
    node.text().set(value);
  } else if constexpr (std::is_same_v<T, float>) {
    text(engine::Text::FormatFloat(value));  // pugixml writes 17 digits; the saves the shortest form
  } else if constexpr (std::is_same_v<T, double>) {
    text(engine::Text::FormatDouble(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    text(value);
  } else if constexpr (std::is_same_v<T, engine::DateTime>) {
    text(detail::FormatDateTime(value));
  } else if constexpr (engine::NamedEnum<T>) {
    if (auto member = engine::EnumName(value)) text(std::string(*member));
    else node.text().set(static_cast<long long>(value));
  } else if constexpr (detail::IsVector<T>::value) {
    const std::string itemName = detail::TypeName<typename T::value_type>();
    for (const auto& item : value) PutItem<typename T::value_type>(node, itemName.c_str(), item);
  } else {
    FieldPutter fields{node};
    const_cast<T&>(value).Fields(fields);
  }
}

struct StringWriter final : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

/// The document text of a record.
template <class T>
std::string Serialize(const T& value) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  const std::string rootName = detail::TypeName<T>();
  PutItem<T>(document, rootName.c_str(), value);
  pugi::xml_node root = document.last_child();
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  StringWriter writer;
  writer.out.reserve(1024);
  document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  if (!writer.out.empty() && writer.out.back() == '\n') writer.out.pop_back();
  return writer.out;
}

}  // namespace pugi_records
