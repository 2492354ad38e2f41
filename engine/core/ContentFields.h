/*
 * Fills C++ records from JSON and copies them for clones, driven by the Fields function of each
 * type. ReadFields visits a record's fields and hands the values to ReadValue, which picks a
 * branch by type and calls back into ReadFields for nested records. The ReadContext travels along,
 * recording the current place for error messages and collecting reference assignments. The caller
 * must run those pending assignments after all the file's objects exist. For clones, CopyFields
 * copies field by field, and CloneContext turns references to originals into references to their
 * copies.
 */
#pragma once
// Field values from JSON content (scene and template components, settings assets), and field copies
// for clones, both through Fields. A bad value is a ContentError naming the file and the place.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"

namespace engine {

using Json = nlohmann::json;

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a read needs besides the value: where it is (for errors) and how to find referenced objects.
struct ReadContext {
  std::string file;
  // The way down to the current value, one entry for each field name or "[index]". Entries are
  // never empty, since Where looks at their first character.
  std::vector<std::string> place;
  /// Finds an object of the file being read by path or name; empty for settings assets.
  std::function<SceneObject*(const std::string&)> resolve;
  /// Reference assignments run once the whole file's objects exist.
  std::vector<std::function<void()>> pending;

  std::string Where() const {
    std::string out = file;
    if (!place.empty()) {
      out += ": ";
      for (size_t i = 0; i < place.size(); ++i) {
        // Indexes attach without a dot: the entries items, [2] and name read as items[2].name.
        if (i && place[i].front() != '[') out += '.';
        out += place[i];
      }
    }
    return out;
  }
  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(Where() + ": " + what); }
};

// These traits let ReadValue, ReferenceWalk and CopyFields tell the wrapper types apart at compile
// time.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Declared early because ReadFields and ReadValue call each other.
template <class T>
void ReadValue(const Json& j, T& out, ReadContext& ctx);

/// A whole number of JSON within [min, max] (a number such as 3.0 counts); nothing otherwise.
inline std::optional<long long> JsonInteger(const Json& j, long long min, long long max) {
  long long value = 0;
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    // Compared while still unsigned, since a value above the signed range would change in the
    // cast. This needs max to be zero or more.
    if (u > static_cast<unsigned long long>(max)) return std::nullopt;
    value = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    value = j.get<long long>();
  } else if (j.is_number_float()) {
    // Only doubles strictly inside the long long range convert without undefined behaviour.
    double d = j.get<double>();
    // The range test comes first and guards the cast behind it. 3.0 survives the round trip
    // through an integer and passes; 3.5 becomes 3 and is refused. NaN fails the range test.
    if (!(d > -9.2e18 && d < 9.2e18) || d != static_cast<double>(static_cast<long long>(d))) return std::nullopt;
    value = static_cast<long long>(d);
  } else {
    return std::nullopt;
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

/// The limits of an integer type as long long bounds (an unsigned 64-bit type is cut to the signed range).
template <class T>
constexpr long long IntegerMax() {
  return std::numeric_limits<T>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
             ? std::numeric_limits<long long>::max()
             : static_cast<long long>(std::numeric_limits<T>::max());
}

/// Reads the fields of a record from a JSON object; keys that are no field are an error
/// (except those in `ignore`).
template <class T>
void ReadFields(const Json& j, T& out, ReadContext& ctx, std::initializer_list<std::string_view> ignore = {}) {
  if (!j.is_object()) ctx.Fail("expected an object");
  size_t matched = 0;
  auto visitor = [&](const char* name, auto& field) {
    auto it = j.find(name);
    // A missing key is no error: the field keeps the value it already had.
    if (it == j.end()) return;
    ++matched;
    ctx.place.emplace_back(name);
    ReadValue(*it, field, ctx);
    ctx.place.pop_back();
  };
  if constexpr (Reflected<T>) out.Fields(visitor);
  size_t ignored = 0;
  for (auto it = j.begin(); it != j.end(); ++it)
    for (auto name : ignore)
      if (it.key() == name) ++ignored;
  // Counting is the quick check: an object of 3 keys with 2 fields and 1 ignored key adds up, and
  // nothing more is done. Only when the counts differ are the keys gone through one by one to name
  // the unknown one.
  if (matched + ignored != j.size()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (auto name : ignore) known = known || it.key() == name;
      if (!known) {
        bool isField = false;
        auto probe = [&](const char* name, auto&) { isField = isField || it.key() == name; };
        // Visits the fields again just to compare names; no value is touched. A type without
        // Fields has no known names, so here any key outside ignore is an error.
        if constexpr (Reflected<T>) out.Fields(probe);
        if (!isField) ctx.Fail("unknown field \"" + it.key() + "\"");
      }
    }
  }
}

// The branch is chosen at compile time, and order matters: bool comes before the integers because
// it counts as an integral type. Fail throws, so the code after each check can rely on the JSON
// type.
template <class T>
void ReadValue(const Json& j, T& out, ReadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_number()) {
      using Underlying = std::underlying_type_t<T>;
      // A number is checked against the range of the underlying type, not against the list of
      // members.
      auto value = JsonInteger(j, static_cast<long long>(std::numeric_limits<Underlying>::min()), IntegerMax<Underlying>());
      if (!value) ctx.Fail("expected a member name or a whole number in range, found " + j.dump());
      out = static_cast<T>(*value);
    } else if constexpr (NamedEnum<T>) {
      if (!j.is_string()) ctx.Fail("expected a member name");
      auto value = EnumFromName<T>(j.get<std::string>());
      if (!value) ctx.Fail("no member named \"" + j.get<std::string>() + "\"");
      out = *value;
    } else {
      ctx.Fail("expected a whole number");
    }
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number()) ctx.Fail("expected a whole number");
    auto value = JsonInteger(j, static_cast<long long>(std::numeric_limits<T>::min()), IntegerMax<T>());
    if (!value)
      ctx.Fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max()) + ", found " + j.dump());
    out = static_cast<T>(*value);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ctx.Fail("expected a number");
    double value = j.get<double>();
    // Tested before narrowing, so 1e39 for a float is an error rather than an infinity. The
    // negated form also catches NaN, for which every comparison is false.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) {
      const T top = std::numeric_limits<T>::max();
      const std::string most = std::is_same_v<T, float> ? Text::FormatFloat(static_cast<float>(top))
                                                        : Text::FormatDouble(static_cast<double>(top));
      ctx.Fail("expected a number from -" + most + " to " + most + ", found " + j.dump());
    }
    out = static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ctx.Fail("expected a text");
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
    if (j.is_array()) {
      float* parts = nullptr;
      if constexpr (std::is_same_v<T, Color>) parts = &out.r;
      else parts = &out.x;
      // Treats the type as a plain run of floats starting at x or r, so its size gives the number
      // of components. This holds only while the type has no other members.
      constexpr size_t kMax = sizeof(T) / sizeof(float);
      if (j.size() < 2 || j.size() > kMax) ctx.Fail("expected 2 to " + std::to_string(kMax) + " numbers");
      // Components beyond the end of a shorter list keep their former values.
      for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers");
        ReadValue(j[i], parts[i], ctx);
      }
    } else if constexpr (std::is_same_v<T, Color>) {
      if (j.is_string()) {
        std::string hex = j.get<std::string>();
        // "#FF8000" gives 255, 128 and 0, which divided by 255 are 1, about 0.5 and 0. Without the
        // last pair alpha is 1.
        if (hex.size() == 7 || hex.size() == 9) {
          if (hex[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
          auto byte = [&](size_t at) {
            try {
              return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f;
            } catch (...) {
              ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
          };
          out = {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f};
        } else {
          ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
      } else {
        ReadFields(j, out, ctx);
      }
    } else {
      ReadFields(j, out, ctx);
    }
  } else if constexpr (IsRef<T>::value) {
    if (j.is_null()) {
      // null clears the reference at once, and it is allowed even where there is no resolve.
      out.Reset();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected the path or name of an object");
    if (!ctx.resolve) ctx.Fail("references to objects are not allowed here");
    std::string path = j.get<std::string>();
    // Taken now, because the place will have moved on by the time the assignment runs.
    std::string where = ctx.Where();
    auto resolve = ctx.resolve;
    // The target may come later in the file, so the lookup waits. The field is held by its
    // address, so its record must stay where it is until pending has run.
    ctx.pending.push_back([&out, path, where, resolve] {
      SceneObject* target = resolve(path);
      if (!target) throw ContentError(where + ": no object \"" + path + "\" in this file");
      using Target = std::remove_pointer_t<decltype(out.get())>;
      if constexpr (std::is_same_v<Target, SceneObject>) {
        out = target;
      } else {
        // The content names an object only; the type of the field decides which component is
        // meant.
        Target* component = target->GetComponent<Target>();
        if (!component) throw ContentError(where + ": object \"" + path + "\" has no such component");
        out = component;
      }
    });
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type value{};
      ReadValue(j, value, ctx);
      out = std::move(value);
    }
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    if (!j.is_array()) ctx.Fail("expected a list");
    if constexpr (IsVector<T>::value) {
      out.clear();
      // Sized once before the items are read, so their addresses, which pending assignments may
      // hold, do not change while the list fills. Old items are dropped first.
      out.resize(j.size());
    } else if (j.size() > out.size()) {
      // A fixed array may get fewer items than it holds; the rest stay as they were.
      ctx.Fail("expected at most " + std::to_string(out.size()) + " items");
    }
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.place.push_back("[" + std::to_string(i) + "]");
      // Items of a vector of bool are proxies that cannot bind to a bool reference, so the value
      // passes through a local.
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        ReadValue(j[i], b, ctx);
        out[i] = b;
      } else {
        ReadValue(j[i], out[i], ctx);
      }
      ctx.place.pop_back();
    }
  } else if constexpr (Reflected<T>) {
    ReadFields(j, out, ctx);
  } else {
    // The condition depends on T, so it fails the build only when an unsupported type is really
    // read.
    static_assert(Reflected<T>, "this field type cannot be read from content");
  }
}

/// A JSON number as a float: an error unless it is finite as a float.
inline float ReadFloat(const Json& j, ReadContext& ctx) {
  float value = 0;
  ReadValue(j, value, ctx);
  return value;
}

/// Maps the objects of an original tree to their copies while cloning.
struct CloneContext {
  // Copies need their components in the same order as the originals, because Remap matches
  // components by position.
  std::map<const SceneObject*, SceneObject*> objects;

  template <class T>
  void Remap(Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return;
    if constexpr (std::is_same_v<T, SceneObject>) {
      auto it = objects.find(target);
      // A target outside the cloned tree is not in the map, and the reference goes on pointing at
      // it.
      if (it != objects.end()) ref = it->second;
    } else {
      const SceneObject* owner = &static_cast<const Component*>(target)->object();
      auto it = objects.find(owner);
      if (it == objects.end()) return;
      const auto& from = owner->components();
      const auto& to = it->second->components();
      for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        // The third component of the original leads to the third of the copy. The cast guards
        // against a different type in that position, in which case the reference is left alone.
        if (from[i].get() == static_cast<const Component*>(target)) {
          if (auto* copy = dynamic_cast<T*>(to[i].get())) ref = copy;
          return;
        }
      }
    }
  }
};

/// Calls `each(type, target)` for every object a record's fields point at, in nested records, lists
/// and optionals too; `type` is the type the field names (tests find the texts a screen's code writes).
struct ReferenceWalk {
  // Held by reference, so the function must outlive the walk.
  const std::function<void(const std::type_index&, Object*)>& each;
  template <class F>
  void operator()(const char*, F& field) {
    if constexpr (IsRef<F>::value) {
      if (auto* target = field.get()) each(typeid(std::remove_pointer_t<decltype(target)>), target);
    } else if constexpr (IsOptional<F>::value) {
      // The name is empty because the walk never looks at it.
      if (field) (*this)("", *field);
    } else if constexpr (IsVector<F>::value || IsStdArray<F>::value) {
      // Lists of bool are left out: their items cannot bind to auto&, and they hold no references.
      if constexpr (!std::is_same_v<typename F::value_type, bool>)
        for (auto& item : field) (*this)("", item);
    } else if constexpr (Reflected<F>) {
      field.Fields(*this);
    }
  }
};

/// Copies the listed fields of one T to another; references into the cloned tree are remapped.
template <class T>
void CopyFields(const T& from, T& to, const CloneContext& ctx) {
  if constexpr (Reflected<T>) {
    // Fields visits one object at a time, so copying takes two passes: the first notes the address
    // of each source field, the second assigns by position. Both passes must visit the same fields
    // in the same order, or the casts back from void pointers would be wrong.
    std::vector<const void*> sources;
    auto collect = [&](const char*, auto& field) { sources.push_back(&field); };
    // Fields needs a non-const object, but the collector only takes addresses and changes nothing.
    const_cast<T&>(from).Fields(collect);
    size_t index = 0;
    auto assign = [&](const char*, auto& field) {
      using F = std::remove_reference_t<decltype(field)>;
      // Copied first, so that Remap finds the original target in the new field and can look it up.
      field = *static_cast<const F*>(sources[index++]);
      if constexpr (IsRef<F>::value) {
        ctx.Remap(field);
      } else if constexpr (IsVector<F>::value) {
        if constexpr (IsRef<typename F::value_type>::value)
          for (auto& item : field) ctx.Remap(item);
      }
    };
    to.Fields(assign);
  }
}

}  // namespace engine
