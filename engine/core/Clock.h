#pragma once
// Wall-clock time. The game's timers (fuel, wheel, bonuses) run on it and survive restarts, so it
// is injectable: tests swap in a clock they move by hand.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A calendar date and time of day with 100-nanosecond ticks counted from 0001-01-01 00:00:00
/// (Gregorian). It carries no time zone: the clock says whether a value is local or UTC.
class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  /// Builds a value from its parts; month 1 to 12, day 1 to 31.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);
  static DateTime FromUnixSeconds(double seconds);
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  /// 0 = Sunday ... 6 = Saturday.
  int dayOfWeek() const;
  int dayOfYear() const;
  DateTime date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }
  double ToUnixSeconds() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86'400.0); }
  DateTime AddMonths(int months) const;
  /// Seconds from `other` to this (positive when this is later).
  double SecondsSince(DateTime other) const;

  auto operator<=>(const DateTime&) const = default;

  /// Formats with a pattern of the tokens yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff,
  /// FFFFFFF (fraction, trailing zeros dropped) and tt (AM/PM); other characters stand as they are,
  /// text in single quotes is literal. Always Gregorian, ":" and "." as written: no locale.
  std::string Format(std::string_view pattern) const;
  /// Reads text written with the same pattern; nothing when the text does not match it exactly.
  static std::optional<DateTime> Parse(std::string_view text, std::string_view pattern);

 private:
  int64_t ticks_ = 0;
};

/// The source of "now". `Clock::Current()` is what the game reads; tests install their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime NowUtc() const = 0;
  virtual DateTime NowLocal() const = 0;
  /// Seconds since some fixed moment, never going back (for real-time waits and durations).
  virtual double Monotonic() const = 0;

  static const Clock& Current();
  /// Installs a clock; nullptr restores the system clock. Returns the one that was installed before.
  static std::shared_ptr<const Clock> Install(std::shared_ptr<const Clock> clock);
  static DateTime Now() { return Current().NowLocal(); }
  static DateTime UtcNow() { return Current().NowUtc(); }
};

class SystemClock final : public Clock {
 public:
  DateTime NowUtc() const override;
  DateTime NowLocal() const override;
  double Monotonic() const override;
};

}  // namespace engine
