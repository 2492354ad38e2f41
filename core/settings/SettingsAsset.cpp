#include "core/settings/SettingsAsset.h"

#include "core/Saturating.h"
#include "core/tables/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

void SettingsAsset::KeepAmount(const std::string& file, const std::string& field, int& value) {
  // The fuel tank's size is a count of fuel, which stops lower than the others: a larger tank
  // filled would hold fuel that no longer reads back as a count.
  const int most = field == "energy.maxValue" ? kMostFuel : kMostCount;
  Config::KeepWithin("Settings asset: " + file, field, value, 0, most);
}

void SettingsAsset::KeepAmount(const std::string& file, const std::string& field, float& value) {
  Config::KeepWithin("Settings asset: " + file, field, value, 0.0f, kMostFloatCount);
}

std::optional<engine::Json> SettingsAsset::Parse(std::string_view name, std::string& file) {
  auto path = engine::Content::Path("settings", name, ".json");
  if (!path) {
    Report("\"" + std::string(name) + "\": the name leaves the settings folder");
    return std::nullopt;
  }
  file = path->string();
  auto text = engine::Content::ReadFile(*path);
  // A missing asset is not a fault: the blank instance holds the record defaults.
  if (!text) return std::nullopt;
  try {
    return engine::Json::parse(*text);
  } catch (const engine::Json::exception& error) {
    Report(file + ": " + error.what());
    return std::nullopt;
  }
}

void SettingsAsset::Report(std::string_view what) {
  engine::Log::Error("Settings asset: " + std::string(what) + "; the asset is left blank");
}
