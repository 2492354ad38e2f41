#pragma once
// JSON files of the device services (pending notifications, remote values, consent, language
// tables), read with a clear error that names the file and the place.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/store/DataFolder.h"

namespace engine::device {

/// The JSON value of a file's text; nothing when there is no text (a missing file: quietly) or it
/// is not JSON (an error in the log naming the file and where it went wrong).
std::optional<nlohmann::json> ParseJsonFile(const std::optional<std::string>& text, std::string_view fileName);

/// A JSON file of the data folder that may not be there yet; nothing when it is missing (quietly),
/// unreadable or not JSON (both logged). A file that is not JSON is moved aside, kept for a look
/// and out of the way of the next write.
std::optional<nlohmann::json> ReadDataJson(const DataFolder& folder, std::string_view name);

/// The path of a data-folder file, for error lines.
std::string DataFileName(const DataFolder& folder, std::string_view name);

}  // namespace engine::device
