#pragma once
// Reflection, one mechanism for the whole code base.
//
// A record or component lists its fields in declaration order:
//
//   struct LevelInfo {
//     bool isOpen = false;
//     bool isComplete = false;
//     template <class V> void Fields(V& v) { v("isOpen", isOpen); v("isComplete", isComplete); }
//   };
//
// A visitor is any callable `v(const char* name, T& field)`. The XML serializer, the content loader
// (scene and template field values, settings assets) and the debug tools all walk records this way.
//
// Enumerations name their members once with ENGINE_ENUM, so that every format can write them by name:
//
//   ENGINE_ENUM(LevelData::Mission, Coins, Kills, Flips)   // members with the values 0, 1, 2, ...
//   ENGINE_ENUM_VALUES(Kind, {Kind::A, "A"}, {Kind::B, "B"})   // members with other values
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// A visitor that accepts any field; used only to detect whether a type lists its fields.
struct AnyFieldVisitor {
  template <class F>
  void operator()(const char*, F&) {}
};

template <class T>
concept Reflected = requires(T& t, AnyFieldVisitor& v) { t.Fields(v); };

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

/// Specialised by ENGINE_ENUM for each enumeration that is stored or loaded by name.
template <class E>
struct EnumInfo {
  static constexpr bool known = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumInfo<E>::known;

template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
  for (const auto& member : EnumInfo<E>::members)
    if (member.value == value) return member.name;
  return std::nullopt;
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& member : EnumInfo<E>::members)
    if (member.name == name) return member.value;
  return std::nullopt;
}

namespace detail {
template <class E, size_t N>
constexpr std::array<EnumMember<E>, N> SequentialMembers(const std::array<std::string_view, N>& names) {
  std::array<EnumMember<E>, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = {static_cast<E>(i), names[i]};
  return out;
}

constexpr size_t CountNames(std::string_view list) {
  size_t count = list.empty() ? 0 : 1;
  for (char c : list)
    if (c == ',') ++count;
  return count;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> out{};
  size_t index = 0;
  size_t start = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ',') {
      std::string_view part = list.substr(start, i - start);
      while (!part.empty() && (part.front() == ' ' || part.front() == '\n')) part.remove_prefix(1);
      while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.remove_suffix(1);
      out[index++] = part;
      start = i + 1;
    }
  }
  return out;
}
}  // namespace detail

}  // namespace engine

/// Names the members of an enumeration whose values run 0, 1, 2, ... in the order given.
/// Use at global namespace scope.
#define ENGINE_ENUM(Type, ...)                                                                          \
  template <>                                                                                           \
  struct engine::EnumInfo<Type> {                                                                       \
    static constexpr bool known = true;                                                                 \
    static constexpr size_t count = ::engine::detail::CountNames(#__VA_ARGS__);                         \
    static constexpr auto members = ::engine::detail::SequentialMembers<Type, count>(                   \
        ::engine::detail::SplitNames<count>(#__VA_ARGS__));                                             \
  }

/// Names the members of an enumeration with explicit values: ENGINE_ENUM_VALUES(E, {E::A, "A"}, ...).
#define ENGINE_ENUM_VALUES(Type, ...)                                                                   \
  template <>                                                                                           \
  struct engine::EnumInfo<Type> {                                                                       \
    static constexpr bool known = true;                                                                 \
    static constexpr auto members = std::to_array<::engine::EnumMember<Type>>({__VA_ARGS__});                                                \
  }
