/*
 * Checks date and number text in both directions. A DateTime built from parts is formatted with
 * several patterns, and the same strings are parsed back and compared. Arithmetic results are
 * checked through Format as well, so a fault in Format shows up in those tests too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Text.h"

using engine::DateTime;

TEST(DateTimeTest, FormatsAndParsesTheStoredForms) {
  DateTime t = DateTime::FromParts(2026, 3, 7, 14, 5, 9);
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy.dd.MM HH:mm:ss", "2026.07.03 14:05:09"},
      {"yyyy.MM.dd", "2026.03.07"},
      {"yyyy.MM.dd hh:mm:ss tt", "2026.03.07 02:05:09 PM"},
      {"yyyy-MM-ddTHH:mm:ss", "2026-03-07T14:05:09"},
      {"HH:mm:ss", "14:05:09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.Format(c.pattern), c.text) << c.pattern;
    auto parsed = DateTime::Parse(c.text, c.pattern);
    ASSERT_TRUE(parsed.has_value()) << c.pattern;
    // Only a pattern with both a date and seconds can give back the whole of t, so three of the
    // five are compared. "HH:mm:ss" carries no date and "yyyy.MM.dd" no time.
    if (std::string_view(c.pattern).starts_with("yyyy") && std::string_view(c.pattern).find("ss") != std::string_view::npos) {
      EXPECT_EQ(*parsed, t) << c.pattern;
    }
  }
}

TEST(DateTimeTest, RejectsTextThatDoesNotMatch) {
  // The day comes before the month here, so "2026.03.13" asks for month 13 and "2026.30.02" for 30
  // February. Missing seconds and trailing text fail too: the whole text must match.
  for (const char* text : {"2026.03.13 14:05:09", "2026.07.03 14:05", "garbage", "", "2026.07.03 14:05:09 extra",
                           "2026.30.02 10:00:00"})
    EXPECT_FALSE(DateTime::Parse(text, "yyyy.dd.MM HH:mm:ss").has_value()) << text;
}

TEST(DateTimeTest, CalendarArithmetic) {
  DateTime leap = DateTime::FromParts(2024, 2, 28, 23, 0, 0);
  EXPECT_EQ(leap.AddSeconds(3600).Format("yyyy.MM.dd HH"), "2024.02.29 00");
  EXPECT_EQ(leap.AddDays(2).Format("yyyy.MM.dd"), "2024.03.01");
  // February 2024 has no 31st, so the day is cut back to the month's last, 29.
  EXPECT_EQ(DateTime::FromParts(2024, 1, 31).AddMonths(1).Format("yyyy.MM.dd"), "2024.02.29");
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ToUnixSeconds(), 0.0);
  EXPECT_EQ(DateTime::FromParts(2026, 12, 18).dayOfWeek(), 5);  // a Friday
  EXPECT_DOUBLE_EQ(DateTime::FromParts(2026, 1, 2).SecondsSince(DateTime::FromParts(2026, 1, 1)), 86400.0);
  // The F digits drop trailing zeros, so 250 ms gives ".25"; with no fraction the point goes as
  // well.
  EXPECT_EQ(DateTime::FromParts(2026, 1, 1, 0, 0, 0, 250).Format("ss.FFFFFFF"), "00.25");
  EXPECT_EQ(DateTime::FromParts(2026, 1, 1).Format("ss.FFFFFFF"), "00");
}

TEST(TextTest, NumbersRoundTripWithoutLocale) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {1.5f, "1.5"}, {-3.0f, "-3"}, {1e20f, "1E+20"}, {0.0f, "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Text::FormatFloat(c.value), c.text);
    EXPECT_EQ(engine::Text::ParseFloat(c.text), c.value);
  }
  EXPECT_EQ(engine::Text::FormatFloat(1.0f / 0.0f), "INF");
  EXPECT_EQ(engine::Text::FormatDouble(-1.0 / 0.0), "-INF");
  EXPECT_TRUE(std::isnan(*engine::Text::ParseFloat("NaN")));
  // A comma is no decimal point, and "12x" yields nothing rather than 12, though spaces around a
  // number are accepted.
  EXPECT_FALSE(engine::Text::ParseFloat("1,5").has_value());
  EXPECT_FALSE(engine::Text::ParseInt("12x").has_value());
  EXPECT_EQ(engine::Text::ParseInt(" 42 "), 42);
  EXPECT_EQ(engine::Text::FormatFixed(3.14159, 2), "3.14");
}
