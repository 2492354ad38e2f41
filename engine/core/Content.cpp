/*
 * Builds paths below one content root from a kind, a name and an extension, and reads the files
 * found there. Lookups by name go through Path, which refuses names that would step out of their
 * kind's folder, while ReadFile takes a path as given. Changing the root affects later lookups
 * only.
 */
#include "engine/core/Content.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

std::filesystem::path& Root() {
  static std::filesystem::path root = std::filesystem::path(GRAVELRUSH_SOURCE_DIR) / "content";
  return root;
}

bool SafeName(std::string_view name) {
  // A leading slash must be refused because joining an absolute path to the root would replace the
  // root.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::filesystem::path p{std::string(name)};
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

const std::filesystem::path& Content::root() { return Root(); }
void Content::SetRoot(std::filesystem::path root) { Root() = std::move(root); }

std::optional<std::filesystem::path> Content::Path(std::string_view kind, std::string_view name,
                                                   std::string_view extension) {
  if (!SafeName(name)) return std::nullopt;
  std::string file(name);
  // Appended rather than set as the extension, so a name with a dot of its own keeps it.
  file.append(extension);
  return Root() / std::string(kind) / file;
}

bool Content::Exists(std::string_view kind, std::string_view name, std::string_view extension) {
  auto path = Path(kind, name, extension);
  // With an error code, a failed file check gives false instead of throwing.
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> Content::ReadText(std::string_view kind, std::string_view name,
                                             std::string_view extension) {
  auto path = Path(kind, name, extension);
  if (!path) return std::nullopt;
  return ReadFile(*path);
}

std::optional<std::string> Content::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

}  // namespace engine
