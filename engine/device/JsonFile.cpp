#include "engine/device/JsonFile.h"

#include "engine/core/Log.h"

namespace engine::device {

std::optional<nlohmann::json> ParseJsonFile(const std::optional<std::string>& text, std::string_view fileName) {
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // Any error of the reader (a number too large for a double is one too) is a file that does
    // not read, never a reason to stop.
    Log::Error(std::string(fileName) + ": not JSON: " + e.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ReadDataJson(const DataFolder& folder, std::string_view name) {
  if (!folder.Exists(name)) return std::nullopt;
  const std::string file = DataFileName(folder, name);
  auto text = folder.ReadText(name);
  if (!text) {
    Log::Error(file + ": cannot be read; taken as missing");
    return std::nullopt;
  }
  auto json = ParseJsonFile(text, file);
  if (!json) {
    std::filesystem::path aside = folder.MoveAside(name);
    Log::Error(file + ": taken as missing" + (aside.empty() ? std::string() : "; moved to " + aside.string()));
  }
  return json;
}

std::string DataFileName(const DataFolder& folder, std::string_view name) { return (folder.root() / name).string(); }

}  // namespace engine::device
