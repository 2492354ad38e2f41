#pragma once
// The time stamps kept as "yyyy.dd.MM HH:mm:ss" whatever the language, local time: the fuel's
// refill clock, the wheel's spins and car discount, and the result window's video bonus. An owner
// whose record has a field for the format gives that field; what a missing or unreadable stamp
// means is each owner's own. (The Settings record's times are StoredDateTime's.)
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace StoredStamp {

inline constexpr std::string_view kFormat = "yyyy.dd.MM HH:mm:ss";

/// The stamp of `time`.
std::string Write(engine::DateTime time, std::string_view format = kFormat);
/// `text` read exactly in `format`; nothing when it does not read (the empty text too).
std::optional<engine::DateTime> Read(std::string_view text, std::string_view format = kFormat);

/// The stamp at `key` of the settings store; nothing when there is no such key or it does not read.
std::optional<engine::DateTime> ReadKey(std::string_view key, std::string_view format = kFormat);
/// Sets the stamp at `key` of the settings store (saving the store is the caller's).
void WriteKey(std::string_view key, engine::DateTime time, std::string_view format = kFormat);

}  // namespace StoredStamp
