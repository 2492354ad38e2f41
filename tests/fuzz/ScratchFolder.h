#pragma once
// A folder of its own for a harness's files, made once per fuzzing process and removed at its
// end, with the log quiet (every input that does not read logs an error, by design).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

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
