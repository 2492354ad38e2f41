#include "engine/device/JsonFile.h"

#include "engine/core/Log.h"

namespace engine::device {

std::optional<nlohmann::json> ParseJsonFile(const std::optional<std::string>& text, std::string_view fileName) {
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error(std::string(fileName) + ": not JSON: " + e.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ReadDataJson(const DataFolder& folder, std::string_view name) {
  if (!folder.Exists(name)) return std::nullopt;
  return ParseJsonFile(folder.ReadText(name), DataFileName(folder, name));
}

std::string DataFileName(const DataFolder& folder, std::string_view name) { return (folder.root() / name).string(); }

}  // namespace engine::device
