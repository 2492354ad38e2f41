#pragma once
// The times that the Settings record keeps as text (the last coin and fuel videos, the challenge
// roll-overs). They are written as "MM/dd/yyyy HH:mm:ss"; saves of older versions also hold the
// 12-hour form "M/d/yyyy h:mm:ss tt", which still reads. Any other text reads as the earliest
// date (so a cool-down counts as over) and is reported once. Local time. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace StoredDateTime {

inline constexpr std::string_view kFormat = "MM/dd/yyyy HH:mm:ss";
inline constexpr std::string_view kOlderFormat = "M/d/yyyy h:mm:ss tt";

/// The text stored for a time.
std::string Write(engine::DateTime time);
/// The text of the earliest date-time (year 1, 1 January, 00:00:00).
std::string Earliest();
/// Reads either form. Text that reads in neither (the empty text too) gives the earliest
/// date-time; a text other than the empty one is logged as a warning, once until another bad text comes.
engine::DateTime Read(std::string_view text);

}  // namespace StoredDateTime
