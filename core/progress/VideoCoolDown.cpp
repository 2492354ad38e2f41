/*
 * Decides whether a rewarded-video button may be used and what a coin video pays. Coins and Fuel
 * build a small object whose stamp and counter are references into the saved settings, so Update
 * and Watched change that record although both are const. Watched counts and stamps a video;
 * Update measures the lock from that stamp once the counter is at the limit.
 */
#include "core/progress/VideoCoolDown.h"

#include <cmath>

#include "core/Saturating.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/StoredDateTime.h"
#include "core/settings/ConfigFormap.h"
#include "engine/core/Text.h"

VideoCoolDown VideoCoolDown::Coins() {
  ProgressManager::Settings& settings = ProgressManager::settings();
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  // Values go in member order; the last two are both int, so a swap would still compile.
  return {settings.timerForRuby, settings.CollReclamForRuby, currency.CollReclamToTimerCoin,
          currency.TimeCoinInSeconds};
}

VideoCoolDown VideoCoolDown::Fuel() {
  ProgressManager::Settings& settings = ProgressManager::settings();
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  return {settings.timerForFuel, settings.CollReclamForFuel, currency.CollReclamToTimerFuel,
          currency.TimeFuelInSeconds};
}

int VideoCoolDown::Stage() {
  // Straight from the stored entries: looking a pack up through Levels::Pack would make it.
  const auto& packs = ProgressManager::levels()._pack;
  auto open = [&packs](size_t pack) { return pack < packs.size() && packs[pack] && packs[pack]->isOpen; };
  // Tested from the highest place down: with packs 3 and 5 both open the result is 4, not 3.
  if (open(4)) return 5;
  if (open(3)) return 4;
  if (open(5)) return 3;
  if (open(2)) return 2;
  if (open(1)) return 1;
  return 0;
}

int VideoCoolDown::CoinsForVideo() { return CoinsForVideo(Stage()); }

// The cast comes before the multiplication, so a step of 1,000,000,000 at stage 5 does not
// overflow int.
int VideoCoolDown::CoinsForVideo(int stage) {
  // A step the asset allows times the fifth stage may be more than coins hold.
  return AddCoins(0, static_cast<long long>(ConfigFormap::instance().currency.CollCoinZaREclamu) * stage);
}

std::string VideoCoolDown::Countdown(double secondsLeft) {
  const int minutes = static_cast<int>(std::trunc(std::fmod(secondsLeft, 3600.0))) / 60;
  const int seconds = static_cast<int>(std::trunc(std::fmod(secondsLeft, 60.0)));
  auto part = [](int value) { return value <= 9 ? "0" + engine::Text::FormatInt(value) : engine::Text::FormatInt(value); };
  return part(minutes) + ":" + part(seconds);
}

VideoCoolDown::Result VideoCoolDown::Update() const {
  if (!stamp) {
    stamp = StoredDateTime::Earliest();
    return {State::Started, {}};
  }
  if (!AtLimit()) return {State::Open, {}};
  if (stamp->empty()) *stamp = StoredDateTime::Earliest();
  const double elapsed = engine::Clock::Now().SecondsSince(StoredDateTime::Read(*stamp));
  // Strictly greater: at exactly the lock length the button is still locked and shows "00:00".
  if (elapsed > lockSeconds) {
    counter = 0;
    return {State::Released, {}};
  }
  return {State::Locked, Countdown(lockSeconds - elapsed)};
}

void VideoCoolDown::Watched() const {
  ++counter;
  stamp = StoredDateTime::Write(engine::Clock::Now());
}
