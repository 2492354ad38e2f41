/*
 * Fetches a table's text and brings the numbers read from it into range. Config::Load picks one of
 * the two loaders, parses the text it returns and passes the record to the CheckRanges overload
 * for its type; a loader that returns nothing leads to a blank record. Both overloads here end in
 * the local KeepWithin, which puts "Config: " before the file name and hands on to the public
 * template. Nothing is kept between calls.
 */
#include "core/tables/Config.h"

#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Saturating.h"
#include "core/tables/GameData.h"
#include "core/tables/ShopData.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"

std::optional<Config::Table> Config::LoadCached(std::string_view resourceName) {
  // The data folder is searched without subfolders: "cars/ShopPricesCar4" looks for
  // "ShopPricesCar4.xml", while LoadRelease still gets the full name.
  const std::string name = removeFolderNames(resourceName) + ".xml";
  engine::DataFolder& folder = engine::DataFolder::Current();
  // The folder refuses (and logs) a name that would lead out of it; the content's table serves then.
  if (!folder.Exists(name)) return LoadRelease(resourceName);
  auto text = folder.ReadText(name);
  // A copy that exists but cannot be read falls back to the content's table as well.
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

namespace {

template <class N>
std::string Show(N value) {
  if constexpr (std::is_floating_point_v<N>) return engine::Text::FormatFloat(value);
  else return engine::Text::FormatInt(value);
}

template <class N>
void KeepWithin(const std::string& file, const std::string& field, N& value, N least, N most) {
  Config::KeepWithin("Config: " + file, field, value, least, most);
}

}  // namespace

template <class N>
void Config::KeepWithin(const std::string& where, const std::string& field, N& value, N least, N most) {
  // Written so that a NaN, which compares false, takes the lower end too.
  if (value >= least && value <= most) return;
  // With 0 … 100, a value of 250 keeps 100, while -5 keeps 0. The result goes into its own
  // variable because the warning shows both the old and the new number.
  const N kept = value > most ? most : least;
  engine::Log::Warning(where + ": " + field + " is " + Show(value) + ", outside " + Show(least) + " … " + Show(most) +
                       "; " + Show(kept) + " is used");
  value = kept;
}

// The template's body is in this file, so other files can link only to the types instantiated
// here; a further number type needs its own line.
template void Config::KeepWithin(const std::string&, const std::string&, int&, int, int);
template void Config::KeepWithin(const std::string&, const std::string&, float&, float, float);

void Config::CheckRanges(const std::string& file, ShopData& prices) {
  // Every number of a price table is a price or a count of stars or cups.
  auto check = [&](const char* name, auto& value) {
    using F = std::decay_t<decltype(value)>;
    // ShopData::Fields calls this with a reference to each field, so corrections land in the
    // record itself. CarName matches neither branch and passes untouched.
    if constexpr (std::is_same_v<F, int>) {
      KeepWithin(file, name, value, 0, kMostCount);
    } else if constexpr (std::is_same_v<F, std::vector<int>>) {
      for (size_t i = 0; i < value.size(); ++i)
        KeepWithin(file, std::string(name) + " entry " + std::to_string(i), value[i], 0, kMostCount);
    }
  };
  prices.Fields(check);
}

void Config::CheckRanges(const std::string& file, GameData& levels) {
  for (size_t p = 0; p < levels.packs.size(); ++p)
    for (size_t l = 0; l < levels.packs[p].levels.size(); ++l) {
      LevelData& level = levels.packs[p].levels[l];
      // Messages count from 1 as the game does: packs[1].levels[8] is reported as "pack 2 level
      // 9".
      const std::string place = "pack " + std::to_string(p + 1) + " level " + std::to_string(l + 1) + " ";
      // The bounds must be floats like the field, since the template takes one type for all three.
      KeepWithin(file, place + "reward", level.reward, 0.0f, kMostFloatCount);
      KeepWithin(file, place + "target", level.target, 0.0f, kMostFloatCount);
    }
}
