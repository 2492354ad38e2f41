/*
 * Runs the revive offer: StartWindow opens the window and starts a timer that redraws the bar and
 * the text each frame. The offer ends by the timer, Close or Click. Both buttons stop the timer
 * first, since it would otherwise go on to end the race by itself.
 */
#include "screens/hud/ReviveControllerForUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(ReviveControllerForUI);

void ReviveControllerForUI::OnEnable() {
  if (_close) _close->onClick.AddListener([this] { Close(); });
  if (_video) _video->onClick.AddListener([this] { Click(); });
}

// Undoes OnEnable, so enabling the component again does not leave a button with two handlers for
// one click.
void ReviveControllerForUI::OnDisable() {
  if (_close) _close->onClick.RemoveAllListeners();
  if (_video) _video->onClick.RemoveAllListeners();
}

void ReviveControllerForUI::StartWindow() {
  if (Window) Window->SetActive(true);
  engine::Log::Info("Race: revive offer");
  TimerCorut = StartRoutine(timer());
}

void ReviveControllerForUI::Hide() {
  if (Window) Window->SetActive(false);
}

std::string ReviveControllerForUI::TimerText(float left) {
  // 3.25 gives 3 and 25, so "00:03:25"; the fixed 0 before the seconds suits times below ten.
  int whole = static_cast<int>(left);
  // The nudge keeps 3.25 from reading 3.24; a hundredth never reaches 100 (just under a whole
  // second reads 99).
  int hundredths = left < 0 ? 0 : std::min(99, static_cast<int>((left - std::trunc(left)) * 100.0f + 0.001f));
  char text[32];
  std::snprintf(text, sizeof text, "00:0%d:%02d", whole, hundredths);
  return text;
}

engine::Routine ReviveControllerForUI::timer() {
  float left = TimeToDie;
  for (;;) {
    if (left <= 0) {
      RaceManager* race = RaceManager::instance();
      // Set before OnDie, so the race already sees the offer as used when it handles this death.
      if (race) race->TakeRevive = true;
      Hide();
      engine::Log::Info("Race: revive offer ran out");
      if (race) race->OnDie();
      co_return;
    }
    left -= engine::Time::deltaTime();
    if (Fill) Fill->SetFillAmount(left / TimeToDie);
    if (Text_timer) Text_timer->SetText(TimerText(left));
    co_await engine::NextFrame{};
  }
}

void ReviveControllerForUI::Close() {
  TimerCorut.Stop();
  RaceManager* race = RaceManager::instance();
  if (race) race->TakeRevive = true;
  engine::Log::Info("Race: revive offer declined");
  if (race) race->OnDie();
  Hide();
}

void ReviveControllerForUI::Click() {
  TimerCorut.Stop();
  RaceManager* race = RaceManager::instance();
  if (race) race->TakeRevive = true;
  // The answer may arrive after the scene has gone, so the callback holds a reference it can test
  // and looks the race up afresh.
  engine::Ref<ReviveControllerForUI> self = this;
  GameManager::instance().ShowVeskVideo(true, [self](bool earned) {
    RaceManager* r = RaceManager::instance();
    if (!self || !r) return;
    if (earned) self->StartRoutine(r->show());
    else r->OnDie();
  });
  Hide();
}
