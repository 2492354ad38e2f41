/*
 * Drives the panel as a switch between two looks: available, with the current day highlighted, and
 * waiting, with a countdown on the Collect button. SetDays copies the streak day into daysRunning
 * and colours the cells; CollectDB later pays by that copy, so a look has to be shown before a
 * collection. Collecting leads to ShowWaiting, whose countdown ends by switching to the available
 * look again. OpenClose plays the animations for both directions and uses isRunning to drop
 * overlapping calls.
 */
#include "map/bonus/DailyBonusView.h"

#include <cmath>

#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "map/bonus/DailyBonus.h"
#include "map/bonus/DailyBonusCanvasModel.h"

ENGINE_REGISTER_COMPONENT(DailyBonusView);

namespace {

// Gives null both when no child has that name and when the child lacks the component, so Apply can
// skip whatever a cell does not have.
template <class T>
T* Child(engine::SceneObject& cell, std::string_view name) {
  engine::Transform* found = cell.transform().Find(std::string(name));
  return found ? found->object().GetComponent<T>() : nullptr;
}

// One cell's complete appearance, built for a single Apply call. The background name is a pointer
// to one of the view's own strings, so a look must not outlive the view.
struct DayLook {
  const std::string* bg;
  const char* checkPoint;  // nullptr: left as it is
  float alpha;
  int drawn;  // 1 drawn, 0 not drawn, -1 left as it is
  engine::Color label;
  engine::Color checkLabel;
};

void Apply(engine::SceneObject& cell, const DayLook& look) {
  if (auto* bg = Child<engine::legacy::Sprite>(cell, "bg")) bg->spriteName = *look.bg;
  if (auto* tick = Child<engine::legacy::Sprite>(cell, "checkPoint")) {
    if (look.checkPoint) tick->spriteName = look.checkPoint;
    tick->SetAlpha(look.alpha);
    // A negative value keeps the tick's enabled flag, so there only the alpha decides whether it
    // can be seen.
    if (look.drawn >= 0) tick->SetEnabled(look.drawn == 1);
  }
  if (auto* label = Child<engine::legacy::Label>(cell, "label")) label->color = look.label;
  if (auto* checkLabel = Child<engine::legacy::Label>(cell, "checkLabel")) checkLabel->color = look.checkLabel;
}

}  // namespace

void DailyBonusView::Show() {
  engine::World* world = engine::World::CurrentOrNull();
  DailyBonusView* panel = world ? world->FindObjectOfType<DailyBonusView>(true) : nullptr;
  if (!panel) return;
  panel->object().SetActive(true);
  panel->ShowViewImmediately();
}

void DailyBonusView::OnCreate() {
  // Stops at the shorter of the two lists, so extra labels keep their text and extra amounts go
  // unshown.
  for (size_t i = 0; i < coinsToAdd.size() && i < labels.size(); ++i)
    if (labels[i]) labels[i]->text = "+" + engine::Text::FormatInt(coinsToAdd[i]);
}

void DailyBonusView::OnStart() {
  if (DailyBonus::isAvailable()) StartRoutine(WaitThenShow());
}

engine::Routine DailyBonusView::WaitThenShow() {
  // Counted in physics steps, so the panel waits for the scene to be running.
  float stepped = 0;
  // The wait ends with the first step past 1.5 s: with steps of 0.5 s the sum is exactly 1.5 after
  // three, so a fourth is taken.
  while (stepped <= 1.5f) {
    co_await engine::NextPhysicsStep{};
    stepped += engine::Time::fixedDeltaTime();
  }
  ShowAvailable();
}

void DailyBonusView::ShowViewImmediately() {
  if (DailyBonus::isAvailable()) ShowAvailable();
  else ShowWaiting();
}

void DailyBonusView::ShowView() {
  if (DailyBonus::isAvailable()) ShowAvailable();
}

void DailyBonusView::SetDays(Look look) {
  daysRunning = DailyBonus::daysRunning();
  // Streak days count from 1 and cells from 0. On day 3 current is 2, so cells 0 and 1 are yellow;
  // cell 2 is green when available, and cells 2 to 4 are all violet when waiting.
  const int current = daysRunning - 1;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (!buttons[i]) continue;
    DayLook day;
    if (i < current) {
      day = {&_spriteYellow, "db_checkpoint_yellow", 1, look == Look::Available ? 1 : -1, _colorTextYellow, _colorDayYellow};
    } else if (look == Look::Waiting) {
      day = {&_spriteViolet, "db_checkpoint_violet", 0, -1, _colorTextViolet, _colorDayViolet};
    } else if (i == current) {
      // The current day's tick gets full alpha but is switched off; MarkCollected switches it on
      // when the day is paid.
      day = {&_spriteGreen, "db_checkpoint_green", 1, 0, _colorTextGreen, _colorDayGreen};
    } else {
      day = {&_spriteViolet, "db_checkpoint_green", 0, 0, _colorTextViolet, _colorDayViolet};
    }
    Apply(*buttons[i], day);
  }
}

void DailyBonusView::ShowAvailable() {
  SetDays(Look::Available);
  Audio::PlayAsync("screen_on");
  StartRoutine(OpenClose(true));
}

void DailyBonusView::ShowWaiting() {
  SetDays(Look::Waiting);
  SetCollectInteractive(false);
  // Set before the routine starts, because Countdown reads this field on every tick.
  dateTo = DailyBonus::lastCollectedDB().AddDays(1);
  // An earlier countdown would go on writing the same label and would call ShowAvailable a second
  // time.
  countdown_.Stop();
  countdown_ = StartRoutine(Countdown());
  // After a collection the backdrop is normally already active, so the opening is not played again
  // over an open panel.
  if (!black || !black->activeSelf()) StartRoutine(OpenClose(true));
}

void DailyBonusView::SetCollectInteractive(bool on) {
  if (!buttonCollect) return;
  if (auto* collider = buttonCollect->GetComponent<engine::legacy::Collider>()) collider->SetEnabled(on);
}

void DailyBonusView::SetCollectText(const std::string& text) {
  if (!buttonCollect) return;
  if (auto* label = buttonCollect->GetComponentInChildren<engine::legacy::Label>(true)) label->text = text;
}

engine::Routine DailyBonusView::Countdown() {
  for (;;) {
    const double left = dateTo.SecondsSince(engine::Clock::Now());
    // Clamped so that a late tick shows "00:00:00" and not negative parts.
    SetCollectText(DailyBonusCanvasModel::Countdown(left > 0 ? left : 0));
    if (left <= 0) {
      SetCollectInteractive(true);
      SetCollectText(engine::Localization::Current().GetText("COLLECT").value_or("COLLECT"));
      ShowAvailable();
      co_return;
    }
    // The time left is computed anew from the clock on each pass, so delays between ticks do not
    // add up.
    co_await engine::WaitSeconds{1};
  }
}

void DailyBonusView::MarkCollected(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[index]) return;
  Apply(*buttons[index], {&_spriteYellow, "db_checkpoint_yellow", 1, 1, _colorTextYellow, _colorDayYellow});
}

void DailyBonusView::CollectDB() {
  // Taken from the last SetDays and kept in a local, since ShowWaiting at the end overwrites the
  // field.
  const int day = daysRunning;
  // A streak day outside 1 to 5 (a save missing "daysRunning") pays nothing and marks no cell.
  const bool known = day >= 1 && day <= 5 && day <= static_cast<int>(coinsToAdd.size());
  // With the default amounts day 3 reads coinsToAdd[2] and pays 200.
  const int amount = known ? coinsToAdd[day - 1] : 0;
  // The coins and the day collected in one commit.
  engine::SettingsStore::Transaction collection;
  DailyBonusCanvasModel::Grant(amount, day);
  SetCollectInteractive(false);
  if (known) MarkCollected(day - 1);
  Audio::Play("shop_purchase");
  DailyBonus::Collect("");
  DailyBonus::AddNotifications("");
  ShowWaiting();
}

void DailyBonusView::CloseDB() { StartRoutine(OpenClose(false)); }

engine::Routine DailyBonusView::OpenClose(bool open) {
  // Done before the isRunning test, so even a dropped call fills in the numbers. Once a star is
  // replaced, later calls find nothing to change.
  for (size_t i = 0; i < days.size(); ++i)
    if (days[i]) days[i]->text = engine::Text::ReplaceAll(days[i]->text, "*", engine::Text::FormatInt(static_cast<long long>(i) + 1));
  // Only the closing waits with the flag set, so in practice this drops calls made during its half
  // second.
  if (isRunning) co_return;
  isRunning = true;
  using engine::legacy::Direction;
  using engine::legacy::WindowAnimation;
  const Direction direction = open ? Direction::Forward : Direction::Reverse;
  if (DailyBonusAnim) WindowAnimation::Play(*DailyBonusAnim, "", direction);
  if (open) {
    Audio::PlayAsync("screen_on", 1);
    if (black) black->SetActive(true);
    if (TransperentAnim) WindowAnimation::Play(*TransperentAnim, "", Direction::Forward);
  } else {
    Audio::Play("screen_off");
    if (TransperentAnim) WindowAnimation::Play(*TransperentAnim, "", Direction::Reverse);
    // The backdrop stays active for half a second so that the reverse animations can be seen
    // before it disappears.
    co_await engine::WaitSeconds{0.5f};
    if (black) black->SetActive(false);
  }
  isRunning = false;
}

bool DailyBonusView::OnMessage(std::string_view message, const std::any&) {
  if (message == "CollectDB") CollectDB();
  else if (message == "CloseDB") CloseDB();
  else return false;
  return true;
}
