/*
 * Turns numbers into text and back through std::to_chars and std::from_chars, which ignore the
 * locale, and holds a few string helpers. The parsers trim blanks first and then want the whole
 * remaining text to be one number, returning nothing otherwise. Non-finite values have spellings
 * of their own, written by the formatter and recognised by the parser before the digits are looked
 * at.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::Text {
namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same value of type
// F, so float and double must each keep their own type: 0.1f gives "0.1", but widened to double it
// would give a long tail of digits.
template <class F>
std::string FormatReal(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  std::string text(buffer, result.ptr);
  // to_chars writes "1e+20"; keep the exponent in upper case as the stored forms do.
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

template <class F>
std::optional<F> ParseReal(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text == "INF" || text == "Infinity" || text == "+INF" || text == "inf") return std::numeric_limits<F>::infinity();
  if (text == "-INF" || text == "-Infinity" || text == "-inf") return -std::numeric_limits<F>::infinity();
  if (text == "NaN" || text == "nan") return std::numeric_limits<F>::quiet_NaN();
  // from_chars accepts a minus sign but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  F value{};
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters fail as well as bad ones, so "1.5x" gives nothing. So does a number out of
  // F's range, such as "1e50" for a float.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatFloat(float value) { return FormatReal(value); }
std::string FormatDouble(double value) { return FormatReal(value); }
std::string FormatInt(long long value) { return std::to_string(value); }

std::string FormatFixed(double value, int decimals) {
  // Non-finite values have no decimals to fix and come out as "INF", "-INF" or "NaN".
  if (!std::isfinite(value)) return FormatDouble(value);
  char buffer[128];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// The width counts digits and not the sign: -7 at width 2 is "-07". Longer numbers are not cut, so
// 123 at width 2 stays "123".
std::string FormatPadded(long long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

// Whole numbers in base ten: "12.0" fails at the point, and a value too large for long long gives
// nothing.
std::optional<long long> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  // An empty pattern matches at any position without moving on, and the loop below would never
  // end.
  if (what.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
    out.append(text.substr(from, at - from)).append(with);
    // The search goes on behind the match in the source text, so inserted text is not searched
    // again: "aa" with "a" → "aa" gives "aaaa".
    from = at + what.size();
  }
  return out.append(text.substr(from));
}

std::string Quote(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // Unsigned, so that a byte such as 0xE9 gives the indexes 14 and 9 ("\xe9") and not a negative
  // one. The limit counts bytes of the input, so escapes can make the output longer.
  for (unsigned char c : text.substr(0, limit)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine::Text
