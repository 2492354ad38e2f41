#pragma once
// The app's private data folder: the settings database and the cached copies of data tables live
// here. Callers name files relative to the folder; a name that would reach outside it (a ".."
// step, an absolute path, a link leading out) is refused with an error in the log.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class DataFolder {
 public:
  /// The folder is created on the first write, not here.
  explicit DataFolder(std::filesystem::path root);

  /// $XDG_DATA_HOME/NAME, or ~/.local/share/NAME when that is not set (or not absolute).
  static std::filesystem::path DefaultRoot(std::string_view folderName);

  const std::filesystem::path& root() const { return root_; }

  /// The full path of a file in the folder; nothing (and an error in the log) when the name is refused.
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;
  bool Exists(std::string_view name) const;
  /// The whole file as UTF-8 text, a leading byte-order mark dropped; nothing when it cannot be read.
  std::optional<std::string> ReadText(std::string_view name) const;
  /// Replaces the file (creating folders on the way) with the text: written to a temporary file,
  /// flushed to disk, then renamed over the old one, so a reader sees the old or the new text whole.
  bool Write(std::string_view name, std::string_view text);
  /// Names of the files directly in the folder that match a pattern of "*" and "?" ("*.xml"), sorted.
  std::vector<std::string> List(std::string_view pattern) const;
  /// False when there was no such file or it could not be removed.
  bool Delete(std::string_view name);
  /// The file's last write time in UTC; nothing when there is no such file.
  std::optional<DateTime> LastWriteTimeUtc(std::string_view name) const;
  /// Renames a file that does not read to a free "<name>.broken-<time>" beside it, so that nothing
  /// of it is lost and a fresh one can take its place. Returns the new path, or empty.
  std::filesystem::path MoveAside(std::string_view name) const;

  /// The same for any file; files named by the path plus a companion suffix ("-wal") go along.
  static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                         std::initializer_list<std::string_view> companions = {});

  /// The folder the game's code reaches statically. Until the app installs one it is the default
  /// folder named after the running program.
  static DataFolder& Current();
  /// Installs a folder; nullptr installs the default one. Returns the one installed before.
  static std::shared_ptr<DataFolder> Install(std::shared_ptr<DataFolder> folder);

 private:
  std::filesystem::path root_;
};

}  // namespace engine
