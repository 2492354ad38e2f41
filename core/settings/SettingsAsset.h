#pragma once
// Settings assets: designer values kept as JSON in content/settings/NAME.json, one record type per
// asset, read through Fields. Each asset is read once and kept for the run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
