#pragma once
// A folder of its own for a harness's files, made once per fuzzing process, with the log quiet
// (every input that does not read logs an error, by design).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

inline std::filesystem::path MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gravelrush-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  engine::Log::SetEcho(false);
  return pattern;
}
