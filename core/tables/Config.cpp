#include "core/tables/Config.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

std::optional<Config::Table> Config::LoadCached(std::string_view resourceName) {
  const std::string name = removeFolderNames(resourceName) + ".xml";
  engine::DataFolder& folder = engine::DataFolder::Current();
  // The folder refuses (and logs) a name that would lead out of it; the content's table serves then.
  if (!folder.Exists(name)) return LoadRelease(resourceName);
  auto text = folder.ReadText(name);
  if (!text) return LoadRelease(resourceName);
  return Table{(folder.root() / name).string(), std::move(*text)};
}

std::optional<Config::Table> Config::LoadRelease(std::string_view resourceName) {
  auto path = engine::Content::Path("tables", resourceName, ".xml");
  if (!path) {
    engine::Log::Error("Config: the table name \"" + std::string(resourceName) +
                       "\" leaves the tables folder; a blank table is used");
    return std::nullopt;
  }
  auto text = engine::Content::ReadFile(*path);
  if (!text) {
    engine::Log::Warning("Config: no table " + path->string() + "; a blank table is used");
    return std::nullopt;
  }
  return Table{path->string(), std::move(*text)};
}

std::string Config::removeFolderNames(std::string_view fullPath) {
  const size_t slash = fullPath.rfind('/');
  return std::string(slash == std::string_view::npos ? fullPath : fullPath.substr(slash + 1));
}

void Config::Report(const std::string& file, const std::string& error) {
  engine::Log::Error("Config: " + file + ": " + error + "; a blank table is used");
}
