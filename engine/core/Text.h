#pragma once
// Locale-free number text: "." as the decimal mark, shortest round-trip forms, whatever the
// machine's locale says.
#include <optional>
#include <string>
#include <string_view>

namespace engine::Text {

/// Shortest text that reads back as the same float: "0.1", "1E+20" style is not used; "INF", "-INF", "NaN".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt(long long value);
/// Fixed number of decimals ("3.50" for 3.5 with 2).
std::string FormatFixed(double value, int decimals);
/// Whole number padded with zeros to a width ("07").
std::string FormatPadded(long long value, int width);

/// Parses the forms above (also "Infinity"/"-Infinity", exponents, leading and trailing blanks).
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);

std::string_view Trim(std::string_view text);
/// Every `what` in the text replaced by `with`, left to right ("DAY *" with "*" → "3" is "DAY 3").
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

/// A value for a log line: in double quotes, at most `limit` bytes of it, quotes, backslashes and
/// bytes outside printable ASCII escaped, and "..." when it was cut; a damaged stored value may be
/// megabytes long or hold any byte.
std::string Quote(std::string_view text, size_t limit = 40);

}  // namespace engine::Text
