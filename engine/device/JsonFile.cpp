#include "engine/device/JsonFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::device {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(file.string() + ": cannot be read");
    return std::nullopt;
  }
  std::string text{std::istreambuf_iterator<char>(in), {}};
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error(file.string() + ": not JSON: " + e.what());
    return std::nullopt;
  }
}

bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << value.dump(2) << '\n';
    out.flush();
    if (!out) {
      Log::Error(file.string() + ": cannot be written");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    Log::Error(file.string() + ": cannot be written: " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine::device
