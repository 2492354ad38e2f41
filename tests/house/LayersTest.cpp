// The two layer rules of the source tree: the engine includes nothing of the game, and the game
// reaches SDL, Box2D, SQLite and curl only through the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GRAVELRUSH_SOURCE_DIR;
const std::vector<std::string> kGameFolders = {"core",   "cars", "race",     "screens", "garage",
                                               "map",    "services", "devtools", "app"};

struct Include {
  std::string where;  // "file:line"
  std::string target;
};

/// Every #include of the C++ files below `folder` (none when the folder does not exist yet).
std::vector<Include> IncludesBelow(const std::string& folder, size_t& files) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> found;
  if (!fs::is_directory(kSource / folder)) return found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (std::regex_search(line, match, kInclude))
        found.push_back({fs::relative(entry.path(), kSource).string() + ":" + std::to_string(number), match[1]});
    }
  }
  return found;
}

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes)
    if (text.starts_with(prefix)) return true;
  return false;
}

}  // namespace

TEST(LayersTest, NoEngineFileIncludesAGameFolder) {
  std::vector<std::string> gamePrefixes;
  for (const std::string& folder : kGameFolders) gamePrefixes.push_back(folder + "/");
  size_t files = 0;
  for (const Include& include : IncludesBelow("engine", files))
    EXPECT_FALSE(StartsWithAny(include.target, gamePrefixes)) << include.where << " includes " << include.target;
  EXPECT_GT(files, 0u) << "no engine sources found below " << kSource;
}

TEST(LayersTest, NoGameFileIncludesTheLibrariesTheEngineWraps) {
  const std::vector<std::string> wrapped = {"SDL", "box2d/", "sqlite3", "curl/"};
  size_t files = 0;
  for (const std::string& folder : kGameFolders)
    for (const Include& include : IncludesBelow(folder, files))
      EXPECT_FALSE(StartsWithAny(include.target, wrapped)) << include.where << " includes " << include.target;
  EXPECT_GT(files, 0u) << "no game sources found below " << kSource;
}

// Lower folders (the race, the coins-and-fuel window) use the debug panel and its dialogs, so the
// panel leans on nothing but the engine.
TEST(LayersTest, TheDebugPanelIncludesOnlyTheEngineAndItself) {
  size_t files = 0;
  for (const Include& include : IncludesBelow("devtools/DebugModule", files)) {
    if (include.target.find('/') == std::string::npos) continue;  // the standard library
    EXPECT_TRUE(StartsWithAny(include.target, {"engine/", "devtools/DebugModule/", "nlohmann/"}))
        << include.where << " includes " << include.target;
  }
  EXPECT_GT(files, 0u);
}
