#pragma once
// The machinery under the one save object: it is made on first use, every field is loaded from the
// settings store, and fields are written back one at a time.
//
// Each field is one string entry of the store holding the field's value as an XML document
// (engine/xml/Xml.h), under the key "<full type name>+<field name>", where the full type name is
// the record's `FullName` ("ProgressManager+Game") and an array adds "[]"
// ("ProgressManager+CarUpgrades[]+p_cars"). Saves made by earlier versions of the game use these
// keys and texts, so neither may change.
//
// T lists its persisted fields with `template <class V> void Fields(V& v)`, in declaration order,
// and is made by its parameterless constructor, which gives every field its default. Fields that
// are std::vector are arrays: a stored array is copied into the one the constructor made, which
// keeps its length.
//
// Main thread only.
#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"

namespace progress_detail {

template <class F>
struct IsArray : std::false_type {};
template <class Item, class A>
struct IsArray<std::vector<Item, A>> : std::true_type {};

/// The full type name that the store's keys use: the record's `FullName`, "[]" added per array level.
template <class F>
std::string FullTypeName() {
  if constexpr (IsArray<F>::value) return FullTypeName<typename F::value_type>() + "[]";
  else return std::string(F::FullName);
}

/// Where the text of an entry that did not read whole is kept.
inline std::string BackupKey(const std::string& key) { return key + ".unreadable"; }

template <class F>
std::string Key(std::string_view fieldName) {
  std::string key = FullTypeName<F>();
  key += '+';
  key += fieldName;
  return key;
}

}  // namespace progress_detail

template <class T>
class ProgressBase {
 public:
  /// The save object, made and loaded on first use.
  static T& instance() {
    if (!p_instance) {
      // Stored before loading: the loading steps reach the object through instance() and must
      // find this one rather than make a second.
      p_instance = std::make_unique<T>();
      LoadAllFields(*p_instance);
      // A value that reads but is one the game cannot use is bad input too: the save object
      // brings such values within their ranges once everything is loaded.
      if constexpr (requires(T& t) { t.CheckRanges(); }) p_instance->CheckRanges();
    }
    return *p_instance;
  }

  /// Drops the save object, so that the next instance() makes and loads a new one (tests, and a
  /// store swapped under a running game).
  static void ResetInstance() { p_instance.reset(); }

 protected:
  /// Writes the field of that name to its store entry (the store is not told to write to disk).
  /// A name that matches no field does nothing.
  void SaveField(std::string_view fieldName) {
    auto save = [&](const char* name, auto& field) {
      if (fieldName == name) WriteField(progress_detail::Key<std::decay_t<decltype(field)>>(name), field);
    };
    Self().Fields(save);
  }

  /// Holds a number read from the saved field `fieldName` within [least, most]: a value outside
  /// takes the nearer end with one warning naming the stored record and the field (`place` says
  /// which entry of an array, or is empty); the other fields keep their values. A range whose
  /// most is below its least has no upper end. True when the value was changed.
  template <class Record, class N>
  static bool KeepInRange(const char* fieldName, std::string_view place, std::string_view field, N& value,
                          long long least, long long most) {
    const long long read = static_cast<long long>(value);
    const bool open = most < least;
    if (read >= least && (open || read <= most)) return false;
    const long long kept = read < least ? least : most;
    value = static_cast<N>(kept);
    std::string where = std::string(field);
    if (!place.empty()) where += " of " + std::string(place);
    engine::Log::Warning("Progress: in the saved " + progress_detail::Key<Record>(fieldName) + ", " + where + " is " +
                         std::to_string(read) + ", outside " + std::to_string(least) + " … " +
                         (open ? std::string("") : std::to_string(most)) + "; it takes " + std::to_string(kept) +
                         ", the other fields keep theirs");
    return true;
  }

  /// Every persisted field back to a fresh default; arrays keep their current length. Nothing is
  /// written to the store.
  void ClearAllFields() {
    auto clear = [](const char*, auto& field) {
      using F = std::decay_t<decltype(field)>;
      if constexpr (progress_detail::IsArray<F>::value) CreateDefaultField(field, static_cast<long>(field.size()));
      else CreateDefaultField(field, -1);
    };
    Self().Fields(clear);
  }

 private:
  // The last text written under a key and the value it was written from. Reading `cars` writes
  // the car array on every read; when neither the value nor the stored entry changed since, the
  // entry already holds this exact text and the write (an XML serialisation) is skipped.
  struct Written {
    std::any value;
    std::string text;
  };

  T& Self() { return static_cast<T&>(*this); }

  static void LoadAllFields(T& target) {
    auto load = [](const char* name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      if constexpr (progress_detail::IsArray<F>::value) LoadArrayField(name, field);
      else LoadField(name, field);
    };
    target.Fields(load);
  }

  /// The stored value of a field, or nothing (and the field's default) when there is none that
  /// reads. A record reads field by field: a field that does not read takes its default and the
  /// others keep their values; the stored text is then kept under the backup key, so the next save
  /// of the field destroys nothing the player had.
  template <class F>
  static std::optional<F> ReadStored(const std::string& key) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key);
    std::vector<std::string> skipped;
    auto stored = engine::Xml::Deserialize<F>(text, &skipped);
    if (stored && skipped.empty()) return std::move(*stored);
    const std::string backup = progress_detail::BackupKey(key);
    if (store.GetString(backup) != text) store.SetString(backup, text);
    if (!stored) {
      engine::Log::Warning("Progress: the saved " + key + " does not read (" + stored.error() +
                           "); its defaults are used, the stored text is kept as " + backup);
      return std::nullopt;
    }
    for (const std::string& error : skipped)
      engine::Log::Warning("Progress: in the saved " + key + ", " + error +
                           "; that field takes its default, the others keep theirs (the stored text is kept as " +
                           backup + ")");
    return std::move(*stored);
  }

  template <class F>
  static void LoadField(const char* name, F& field) {
    if (auto stored = ReadStored<F>(progress_detail::Key<F>(name))) field = std::move(*stored);
    else CreateDefaultField(field, -1);
  }

  /// A stored array fills the constructor's array index by index; that array keeps its length.
  template <class F>
  static void LoadArrayField(const char* name, F& field) {
    auto stored = ReadStored<F>(progress_detail::Key<F>(name));
    if (!stored) {
      CreateDefaultField(field, -1);
      return;
    }
    const size_t count = std::min(stored->size(), field.size());
    for (size_t i = 0; i < count; ++i) field[i] = std::move((*stored)[i]);
  }

  /// A fresh default: a new record, or an array of `arrayLength` new elements (its current length
  /// when negative).
  template <class F>
  static void CreateDefaultField(F& field, long arrayLength) {
    if constexpr (progress_detail::IsArray<F>::value) {
      const size_t length = arrayLength < 0 ? field.size() : static_cast<size_t>(arrayLength);
      field.assign(length, typename F::value_type{});
    } else {
      field = F{};
    }
  }

  template <class F>
  void WriteField(const std::string& key, const F& value) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    Written& written = written_[key];
    const F* last = std::any_cast<F>(&written.value);
    if (last && *last == value && store.GetString(key) == written.text) return;
    written.text = engine::Xml::Serialize(value);
    written.value = value;
    store.SetString(key, written.text);
  }

  static inline std::unique_ptr<T> p_instance;
  std::map<std::string, Written, std::less<>> written_;
};
