#pragma once
// Settings assets: designer values kept as JSON in content/settings/NAME.json, one record type per
// asset, read through Fields. Each asset is read once and kept for the run.
//
// Every number of an asset is a price, a reward, a count, a time or a factor, none of which is
// negative: as with the data tables, one that reads but is below 0 takes 0 with a warning naming
// the asset and the field (a negative daily bonus would take coins, a negative race fee give
// fuel), and a count above what the game holds takes the most it does (the fuel tank's size: the
// most fuel holds).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ContentFields.h"

class SettingsAsset {
 public:
  /// A new T from the asset of that name. A missing asset gives a blank T and says nothing; one
  /// that does not read as T gives a blank T and an error in the log naming the file and the place.
  template <class T>
  static T Read(std::string_view name) {
    std::string file;
    std::optional<engine::Json> json = Parse(name, file);
    if (!json) return T{};
    T value{};
    engine::ReadContext context;
    context.file = file;
    try {
      engine::ReadFields(*json, value, context);
    } catch (const engine::ContentError& error) {
      Report(error.what());
      return T{};
    }
    KeepAmounts(file, "", value);
    return value;
  }

  /// The instance kept for the run, read on first use; `prepare` runs once on the new instance.
  template <class T>
  static T& Kept(std::string_view name, void (*prepare)(T&) = nullptr) {
    std::unique_ptr<T>& slot = Slot<T>();
    if (!slot) {
      slot = std::make_unique<T>(Read<T>(name));
      if (prepare) prepare(*slot);
    }
    return *slot;
  }

  /// Drops the kept instance, so that the next use reads the asset again (tests).
  template <class T>
  static void Forget() {
    Slot<T>().reset();
  }

 private:
  /// Every int and float of the record, at any depth, within 0 … the most a count holds.
  template <class R>
  static void KeepAmounts(const std::string& file, const std::string& place, R& record) {
    auto check = [&](const char* name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      const std::string at = place.empty() ? std::string(name) : place + "." + name;
      if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float>) {
        KeepAmount(file, at, field);
      } else if constexpr (engine::IsVector<F>::value) {
        if constexpr (engine::Reflected<typename F::value_type>)
          for (size_t i = 0; i < field.size(); ++i) KeepAmounts(file, at + "[" + std::to_string(i) + "]", field[i]);
      } else if constexpr (engine::Reflected<F>) {
        KeepAmounts(file, at, field);
      }
    };
    record.Fields(check);
  }
  static void KeepAmount(const std::string& file, const std::string& field, int& value);
  static void KeepAmount(const std::string& file, const std::string& field, float& value);

  template <class T>
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }

  /// The asset's JSON, or nothing when it is missing or not JSON (the latter logged); `file` is
  /// set to the path for messages.
  static std::optional<engine::Json> Parse(std::string_view name, std::string& file);
  static void Report(std::string_view what);
};
