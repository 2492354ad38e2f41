#pragma once
// Where the content lives (content/ of the source tree unless --content says otherwise) and the
// files in it by kind and name: scenes/NAME.json, templates/NAME.json, settings/NAME.json,
// tables/NAME.xml, sprites/, sounds/, lang/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Content {
 public:
  static const std::filesystem::path& root();
  static void SetRoot(std::filesystem::path root);

  /// The path of a content file: Path("scenes", "Menu", ".json"). Names may hold "/" for folders
  /// inside the kind but never leave it ("..", absolute paths): those give nothing.
  static std::optional<std::filesystem::path> Path(std::string_view kind, std::string_view name,
                                                   std::string_view extension);
  static bool Exists(std::string_view kind, std::string_view name, std::string_view extension);
  /// The whole file as text (a UTF-8 byte-order mark is dropped); nothing when it cannot be read.
  static std::optional<std::string> ReadText(std::string_view kind, std::string_view name,
                                             std::string_view extension);
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace engine
