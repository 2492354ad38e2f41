#pragma once
// A file written whole or not at all: the bytes go into a temporary file beside it, which is
// flushed to the disk and then renamed over the file. A write that fails half-way (a full disk)
// leaves no partial file and whatever the file held before.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Writes `bytes` to `path` whole; false, with `error` set to the reason, when any step fails
/// (the temporary file is removed then) or when `path` is there but no regular file (a device, a
/// folder). The folder must exist.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace engine
