/*
 * Turns 100-nanosecond tick counts into calendar parts and text and back, and holds the one clock
 * the program reads. Dividing ticks by the length of a day gives a day number, which two helpers
 * convert to and from year, month and day; the time of day is read from the remainder. Format and
 * Parse walk a pattern run by run with the same tokens. The installed clock is shared state behind
 * a mutex, and the system clock counts its ticks on from the Unix epoch.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/core/Text.h"

namespace engine {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Shift to a year starting in March so that the leap day is last.
  y -= m <= 2;
  // Eras are blocks of 400 years, 146097 days each. The y - 399 makes the division round down for
  // negative years, so yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Counted from 1 March: March is month 0 and February month 11, and (153 * month + 2) / 5 gives
  // the days before that month, 31 for April and 306 for January.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 584388
  // + 135080 - 719468 gives 0.
  const int64_t daysFromEpoch1970 = era * 146097 + doe - 719468;
  return daysFromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse of DaysFromCivil. Day 0 gives z = 306, which is 306 days after 1 March of year 0,
// and comes out as 0001-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far in the era before dividing by 365, so that the last
  // day of a leap year does not slip into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so their civil year is one higher.
  year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kUnixEpochTicks = 719162LL * DateTime::kTicksPerDay;

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold ClockMutex while they use this reference. The pointer is never null: it starts as a
// SystemClock, and Install puts a new one in place of nullptr.
std::shared_ptr<const Clock>& InstalledClock() {
  static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

// Takes digits greedily from pos, up to maxDigits. With too few it returns false and leaves out as
// it was, though pos has moved past the digits read. Callers ask for at most 7 digits, which an
// int holds.
bool ReadDigits(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
  int count = 0;
  int value = 0;
  while (pos < text.size() && count < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  if (count < minDigits) return false;
  out = value;
  return true;
}

size_t RunLength(std::string_view pattern, size_t pos) {
  size_t n = 1;
  while (pos + n < pattern.size() && pattern[pos + n] == pattern[pos]) ++n;
  return n;
}

}  // namespace

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  int64_t days = DaysFromCivil(year, month, day);
  // Parts are not range-checked here: a second of 90 carries over into the next minute. Parse
  // therefore checks them before it calls.
  int64_t ticks = days * kTicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
                  static_cast<int64_t>(millisecond) * 10'000;
  return DateTime(ticks);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
  // Rounds to the nearest tick, so a product that lands just below a whole tick is not cut to the
  // one before.
  return DateTime(kUnixEpochTicks + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

int DateTime::year() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, m, d);
  return d;
}
int DateTime::hour() const { return static_cast<int>((ticks_ % kTicksPerDay) / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>((ticks_ % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond)); }
int DateTime::second() const { return static_cast<int>((ticks_ % (60 * kTicksPerSecond)) / kTicksPerSecond); }
int DateTime::millisecond() const { return static_cast<int>((ticks_ % kTicksPerSecond) / 10'000); }
// 1970-01-01 is day 719162, and 719163 % 7 is 4, a Thursday.
int DateTime::dayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday
int DateTime::dayOfYear() const {
  int y = year();
  return static_cast<int>(ticks_ / kTicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}
double DateTime::ToUnixSeconds() const { return static_cast<double>(ticks_ - kUnixEpochTicks) / kTicksPerSecond; }

DateTime DateTime::AddSeconds(double seconds) const {
  return DateTime(ticks_ + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

DateTime DateTime::AddMonths(int months) const {
  int y = year(), m = month(), d = day();
  // Counts months from year 0 so that the carry into the year is a plain division. 2024-01-31 plus
  // 1 month gives 24289, which is year 2024 and month 2; the day is then cut from 31 to 29. The
  // time of day is kept.
  int total = (y * 12 + (m - 1)) + months;
  int ny = total / 12;
  int nm = total % 12 + 1;
  int nd = std::min(d, DaysInMonth(ny, nm));
  return DateTime(DaysFromCivil(ny, nm, nd) * kTicksPerDay + ticks_ % kTicksPerDay);
}

double DateTime::SecondsSince(DateTime other) const {
  return static_cast<double>(ticks_ - other.ticks_) / kTicksPerSecond;
}

std::string DateTime::Format(std::string_view pattern) const {
  std::string out;
  int y, mo, d;
  CivilFromDays(ticks_ / kTicksPerDay, y, mo, d);
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      size_t end = pattern.find('\'', i + 1);
      // A quote left open takes the rest of the pattern; i then lies past the end and the loop
      // stops.
      if (end == std::string_view::npos) end = pattern.size();
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t n = RunLength(pattern, i);
    switch (c) {
      case 'y': out += n >= 4 ? Text::FormatPadded(y, 4) : Text::FormatPadded(y % 100, 2); break;
      case 'M': out += Text::FormatPadded(mo, n >= 2 ? 2 : 1); break;
      case 'd': out += Text::FormatPadded(d, n >= 2 ? 2 : 1); break;
      case 'H': out += Text::FormatPadded(hour(), n >= 2 ? 2 : 1); break;
      case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int h12 = hour() % 12;
        out += Text::FormatPadded(h12 == 0 ? 12 : h12, n >= 2 ? 2 : 1);
        break;
      }
      case 'm': out += Text::FormatPadded(minute(), n >= 2 ? 2 : 1); break;
      case 's': out += Text::FormatPadded(second(), n >= 2 ? 2 : 1); break;
      case 'f': {
        // The fraction is cut, not rounded: 1234567 ticks under fff give 123.
        std::string frac = Text::FormatPadded(ticks_ % kTicksPerSecond, 7);
        out += frac.substr(0, std::min<size_t>(n, 7));
        break;
      }
      case 'F': {
        std::string frac = Text::FormatPadded(ticks_ % kTicksPerSecond, 7).substr(0, std::min<size_t>(n, 7));
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        // A dropped fraction also drops the separator written just before it.
        if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
        out += frac;
        break;
      }
      case 't': out += hour() < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P"); break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view pattern) {
  // Parts the pattern does not name keep these values, so a date-only pattern gives midnight.
  int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
  int64_t fracTicks = 0;
  int pm = -1;
  bool twelveHour = false;
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      size_t end = pattern.find('\'', i + 1);
      if (end == std::string_view::npos) end = pattern.size();
      std::string_view literal = pattern.substr(i + 1, end - i - 1);
      // pos never passes text.size(), because it moves only over characters already matched;
      // substr relies on that.
      if (text.substr(pos, literal.size()) != literal) return std::nullopt;
      pos += literal.size();
      i = end + 1;
      continue;
    }
    size_t n = RunLength(pattern, i);
    int value = 0;
    switch (c) {
      case 'y':
        if (!ReadDigits(text, pos, n >= 4 ? 4 : 2, n >= 4 ? 4 : 2, value)) return std::nullopt;
        // Two digits are read as a year of this century: 24 gives 2024.
        y = n >= 4 ? value : 2000 + value;
        break;
      case 'M': if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, mo)) return std::nullopt; break;
      case 'd': if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, d)) return std::nullopt; break;
      case 'H': if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, h)) return std::nullopt; break;
      case 'h':
        if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, h)) return std::nullopt;
        twelveHour = true;
        break;
      case 'm': if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, mi)) return std::nullopt; break;
      case 's': if (!ReadDigits(text, pos, n >= 2 ? 2 : 1, 2, s)) return std::nullopt; break;
      case 'f':
      case 'F': {
        size_t start = pos;
        int digits = 0;
        if (!ReadDigits(text, pos, c == 'f' ? static_cast<int>(n) : 0, static_cast<int>(std::min<size_t>(n, 7)), digits))
          return std::nullopt;
        size_t count = pos - start;
        int64_t scaled = digits;
        // Scales the digits to 7 places, which are ticks: "25" under FF becomes 2500000. With F no
        // digits at all is a match and leaves a zero fraction.
        for (size_t k = count; k < 7; ++k) scaled *= 10;
        fracTicks = count ? scaled : 0;
        break;
      }
      case 't': {
        std::string_view rest = text.substr(pos);
        size_t len = n >= 2 ? 2 : 1;
        if (rest.size() < len) return std::nullopt;
        char first = rest[0];
        if (first == 'A' || first == 'a') pm = 0;
        else if (first == 'P' || first == 'p') pm = 1;
        else return std::nullopt;
        pos += len;
        break;
      }
      default:
        for (size_t k = 0; k < n; ++k) {
          if (pos >= text.size() || text[pos] != c) return std::nullopt;
          ++pos;
        }
        break;
    }
    i += n;
  }
  // Text left over after the pattern ends is a mismatch too.
  if (pos != text.size()) return std::nullopt;
  if (twelveHour) {
    if (h < 1 || h > 12) return std::nullopt;
    // 12 AM becomes 0 and 12 PM stays 12, because h % 12 is taken first. Without an AM/PM token pm
    // is still -1 and the hour stays as read.
    if (pm >= 0) h = (h % 12) + (pm == 1 ? 12 : 0);
  }
  if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return DateTime(FromParts(y, mo, d, h, mi, s).ticks() + fracTicks);
}

const Clock& Clock::Current() {
  std::lock_guard lock(ClockMutex());
  return *InstalledClock();
}

std::shared_ptr<const Clock> Clock::Install(std::shared_ptr<const Clock> clock) {
  std::lock_guard lock(ClockMutex());
  auto previous = InstalledClock();
  // The old pointer is copied out first, so the previous clock outlives this assignment and the
  // caller can install it again later.
  InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
  return previous;
}

DateTime SystemClock::NowUtc() const {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds divided by 100 are ticks, counted from the Unix epoch.
  auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime(kUnixEpochTicks + ticks);
}

DateTime SystemClock::NowLocal() const {
  DateTime utc = NowUtc();
  // The zone offset is looked up for this very moment, so daylight saving is taken into account.
  // Only the offset is used, and the fraction of a second in utc is kept.
  std::time_t seconds = static_cast<std::time_t>(std::floor(utc.ToUnixSeconds()));
  std::tm local{};
  localtime_r(&seconds, &local);
  return DateTime(utc.ticks() + static_cast<int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond);
}

double SystemClock::Monotonic() const {
  using namespace std::chrono;
  // The steady clock ignores changes to the system time; only differences between two readings
  // mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
