/*
 * Works out which milestone events are due and sends them through LogEvent, which picks between
 * the log and the native activity. The install-day check keeps its date and its sent flags in the
 * settings store, so it carries on across runs. Played games are counted twice: a stored total for
 * all runs, and a static count that starts at zero with each process.
 */
#include "services/analytics/LogEventController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/device/NativeActivity.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT_AS(KTR::LogEventController, "LogEventController");

namespace KTR {

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

std::optional<long long> ParseTicks(std::string_view text) {
  long long ticks = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // Parsing stops at the first character that does not fit, so the end must be checked too: "123x"
  // is refused, as are empty text and a number too large for long long.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return ticks;
}

}  // namespace

void LogEventController::LogEvent(std::string_view v, std::string_view value) {
  if (AdsController::TEST) {
    std::string line = "Ads: [LOG-TEST] " + std::string(v);
    if (!value.empty()) line += " " + std::string(value);
    engine::Log::Info(line);
    return;
  }
  engine::Log::Info("Ads: [LOG] Kesmar");
  if (engine::NativeActivity* activity = engine::NativeActivity::Current()) activity->LogEvent(v, value);
}

void LogEventController::LogEventInstalledDay() {
  const engine::DateTime now = engine::Clock::Now();
  // The first start only records the date; no event can be due yet.
  if (!Store().HasKey("INSTALLDATE")) {
    Store().SetString("INSTALLDATE", engine::Text::FormatInt(now.ticks()));
    return;
  }
  const std::string stored = Store().GetString("INSTALLDATE");
  auto installed = ParseTicks(stored);
  if (!installed) {
    // The unreadable date is left in place, so no install-day event is sent while it stays there.
    engine::Log::Error("LogEventController: the install date " + engine::Text::Quote(stored) + " is not a tick count");
    return;
  }
  // Whole days, the fraction dropped.
  const long long days = (now.ticks() - *installed) / engine::DateTime::kTicksPerDay;
  // The days must stay in ascending order, because the first one not yet reached ends the check. A
  // player who first returns on day 15 gets the events for 7 and 14 in one go, then the loop stops
  // at 21; the stored flags keep both from being sent again.
  for (int due : {7, 14, 21, 28}) {
    if (days < due) return;
    const std::string flag = "DAY_" + engine::Text::FormatInt(due);
    if (Store().HasKey(flag)) continue;
    LogEvent("Install " + engine::Text::FormatInt(due) + " days", "");
    Store().SetInt(flag, 1);
  }
}

void LogEventController::LogEventPlayGame() {
  constexpr std::array kTotals{25, 50, 75, 100, 150, 200, 300, 500, 750, 1000};
  constexpr std::array kInThisRun{3, 6, 9, 12, 15, 20};
  const int total = Store().GetInt("Total_played_game_") + 1;
  Store().SetInt("Total_played_game_", total);
  // Only an exact hit sends an event: game 25 sends "Total_played_game_25", game 26 nothing, and
  // past 1000 there are no more.
  if (std::find(kTotals.begin(), kTotals.end(), total) != kTotals.end())
    LogEvent("Total_played_game_" + engine::Text::FormatInt(total), "");
  ++_count_gameplay_per_one;
  if (std::find(kInThisRun.begin(), kInThisRun.end(), _count_gameplay_per_one) != kInThisRun.end())
    LogEvent("Played_game_per_one_" + engine::Text::FormatInt(_count_gameplay_per_one), "");
}

}  // namespace KTR
