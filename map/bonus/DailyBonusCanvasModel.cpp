/*
 * Turns the stored streak of DailyBonus into what the view shows, and turns a collection into
 * coins plus a new streak day. Enabling runs Refresh, which pushes the amounts, cell states and
 * button to the view, and SetButton then decides whether a countdown routine has to run. Collect
 * pays first, moves the streak second and refreshes last, since both the payment and the redraw
 * depend on the streak as it stands at that moment.
 */
#include "map/bonus/DailyBonusCanvasModel.h"

#include <cmath>
#include <exception>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/store/SettingsStore.h"
#include "map/bonus/DailyBonus.h"

ENGINE_REGISTER_COMPONENT(DailyBonusCanvasModel);

std::string DailyBonusCanvasModel::Countdown(double secondsLeft) {
  // The fraction is dropped, so 3661.9 gives "01:01:01" and the last part of a second shows
  // "00:00:00". Hours wrap at 24: 90000 seconds is 25 hours and reads "01:00:00".
  const long long whole = static_cast<long long>(std::trunc(secondsLeft));
  auto two = [](long long value) { return engine::Text::FormatPadded(value, 2); };
  return two(whole / 3600 % 24) + ":" + two(whole / 60 % 60) + ":" + two(whole % 60);
}

int DailyBonusCanvasModel::DayAmount(int day) {
  const PriceConfig::DailyBonus& bonus = PriceConfig::instance().dailyBonus;
  switch (day) {
    case 1: return bonus.day1;
    case 2: return bonus.day2;
    case 3: return bonus.day3;
    case 4: return bonus.day4;
    case 5: return bonus.day5;
    default: return 0;
  }
}

void DailyBonusCanvasModel::Grant(int amount, int day) {
  try {
    // The change is made on a copy and takes effect through SetGame.
    ProgressManager::Game game = ProgressManager::game();
    game.currency = AddCoins(game.currency, amount);
    ProgressManager::SetGame(game);
    engine::Log::Info("Added " + engine::Text::FormatInt(amount) + " coins to shop. Daily Bonus " +
                      engine::Text::FormatInt(day));
  } catch (const std::exception& e) {
    engine::Log::Warning("Something wrong in Daily Bonus " + engine::Text::FormatInt(day) + ". " + e.what());
  }
}

void DailyBonusCanvasModel::OnEnable() {
  Refresh();
  if (view) view->Show();
}

void DailyBonusCanvasModel::Refresh() {
  if (!view) return;
  for (int day = 1; day <= 5; ++day) view->SetCurrencyAmountValue(day, DayAmount(day));
  using State = DailyBonusCanvasView::State;
  // With a streak day of 3, days 1 and 2 are collected, 4 and 5 locked, and day 3 is active or
  // locked by whether its bonus is due.
  for (int day = 1; day <= 5; ++day) {
    // Read afresh each time: the first read may restart a lapsed streak.
    if (day < DailyBonus::daysRunning()) view->SetState(day, State::collected);
    else if (day > DailyBonus::daysRunning()) view->SetState(day, State::locked);
    else view->SetState(day, DailyBonus::isAvailable() ? State::active : State::locked);
  }
  SetButton();
}

void DailyBonusCanvasModel::SetButton() {
  const bool available = DailyBonus::isAvailable();
  if (view) view->SetBtnCollectState(available);
  // Stopping first keeps one countdown at a time, as every Refresh comes through here.
  countdown_.Stop();
  if (!available) countdown_ = StartRoutine(RunCountdown());
}

engine::Routine DailyBonusCanvasModel::RunCountdown() {
  for (;;) {
    // The target is worked out again on each outer pass, so a changed collection stamp is picked
    // up.
    const engine::DateTime target = DailyBonus::lastCollectedDB().AddDays(1);
    for (double left = target.SecondsSince(engine::Clock::Now()); left > 0;
         left = target.SecondsSince(engine::Clock::Now())) {
      if (view) view->SetTimerText(Countdown(left));
      co_await engine::NextFrame{};
    }
    const bool available = DailyBonus::isAvailable();
    if (view) view->SetBtnCollectState(available);
    if (available) co_return;
    // Still nothing due (the clock moved): count down again from the next frame.
    co_await engine::NextFrame{};
  }
}

void DailyBonusCanvasModel::Collect() {
  // The button is dead while nothing is due; a call by other means pays nothing either.
  if (!DailyBonus::isAvailable()) return;
  // Read before DailyBonus::Collect below, because the payment and its log line belong to the day
  // that was due.
  const int day = DailyBonus::daysRunning();
  // The coins and the day collected in one commit.
  engine::SettingsStore::Transaction collection;
  Grant(DayAmount(day), day);
  Audio::Play("shop_purchase");
  DailyBonus::Collect("");
  DailyBonus::AddNotifications("");
  Refresh();
}

void DailyBonusCanvasModel::Close() {
  // The callback holds its own reference to the root, so it needs nothing from this component when
  // the closing animation ends.
  engine::Ref<engine::SceneObject> root = canvas;
  auto deactivate = [root] {
    if (root) root->SetActive(false);
  };
  if (view) view->Hide(deactivate);
  else deactivate();
}

bool DailyBonusCanvasModel::OnMessage(std::string_view message, const std::any&) {
  if (message == "Open") {
    // A top-bar button: enabling the window fills and opens it.
    if (canvas) canvas->SetActive(true);
  } else if (message == "Collect") Collect();
  else if (message == "Close") Close();
  else return false;
  return true;
}
