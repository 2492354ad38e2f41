#pragma once
// A folder of its own for a harness's files, made once per fuzzing process and removed at its
// end, with the log quiet (every input that does not read logs an error, by design).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

inline std::filesystem::path MakeScratchFolder() {
  static std::string folder = (std::filesystem::temp_directory_path() / "gravelrush-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  // libFuzzer ends the process with exit(), so the folder goes with it.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  engine::Log::SetEcho(false);
  return folder;
}

/// A scratch folder with a content folder of the game's own content (linked) but for its scenes,
/// which the harness writes, and a templates folder of links to the game's templates, beside
/// which it may write its own; the content root and the data folder ("data") are set to them.
inline std::filesystem::path MakeGameContentFolder() {
  namespace fs = std::filesystem;
  const fs::path folder = MakeScratchFolder();
  fs::create_directories(folder / "content" / "scenes");
  fs::create_directories(folder / "content" / "templates");
  fs::create_directories(folder / "data");
  const fs::path game = fs::path(GRAVELRUSH_SOURCE_DIR) / "content";
  for (const auto& entry : fs::directory_iterator(game))
    if (entry.path().filename() != "scenes" && entry.path().filename() != "templates")
      fs::create_directory_symlink(entry.path(), folder / "content" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(game / "templates"))
    fs::create_symlink(entry.path(), folder / "content" / "templates" / entry.path().filename());
  engine::Content::SetRoot(folder / "content");
  engine::DataFolder::Install(std::make_shared<engine::DataFolder>(folder / "data"));
  return folder;
}
