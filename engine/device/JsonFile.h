#pragma once
// JSON files of the device services (pending notifications, remote values, consent, language
// tables): read with a clear error naming the file and the place, written whole or not at all.
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine::device {

/// The file's JSON value; nothing when the file is missing (quietly) or is not JSON (an error in
/// the log naming the file and where it went wrong).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);

/// Replaces the file with the value: written beside it, then renamed over it, so a crash leaves the
/// old file or the new one. False (and an error in the log) when it cannot be written.
bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value);

}  // namespace engine::device
