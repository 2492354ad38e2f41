/*
 * Applies the values and states handed over by the model to the widgets, and runs the window's
 * opening and closing animations. Nearly every widget reference is tested before use, so a window
 * lacking some of them still works with the rest. Show and Hide both switch the backdrop's button
 * off first; Show gives it back when the fade ends, while Hide leaves it off and hands control to
 * the caller's callback.
 */
#include "map/bonus/DailyBonusCanvasView.h"

#include <stdexcept>

#include "core/lang/LocalizationObjectReferences.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/legacy/WindowAnimation.h"

ENGINE_REGISTER_COMPONENT(DailyBonusCanvasView);

namespace {

void ShowImage(const engine::Ref<engine::UiImage>& image, bool shown) {
  if (image) image->object().SetActive(shown);
}

}  // namespace

// Returns the member itself and not a copy, so callers change the real cell. The throw leaves
// SetCurrencyAmountValue and SetState before they have touched any widget.
DailyBonusCanvasView::DayCell& DailyBonusCanvasView::getDay(int dayId) {
  switch (dayId) {
    case 1: return day1;
    case 2: return day2;
    case 3: return day3;
    case 4: return day4;
    case 5: return day5;
    default: throw std::out_of_range("Day " + engine::Text::FormatInt(dayId) + " not found");
  }
}

void DailyBonusCanvasView::SetCurrencyAmountValue(int dayId, int amount) {
  DayCell& cell = getDay(dayId);
  if (cell.currencyAmountText)
    cell.currencyAmountText->SetText(PriceConfig::instance().dailyBonus.amountPrefix + engine::Text::FormatInt(amount));
}

void DailyBonusCanvasView::SetState(int dayID, State state) {
  DayCell& cell = getDay(dayID);
  // The three comparisons exclude each other, so one background at most is shown and the previous
  // state's is switched off in the same call.
  ShowImage(cell.currencyBgImageLocked, state == State::locked);
  ShowImage(cell.currencyBgImageActive, state == State::active);
  ShowImage(cell.currencyBgImageCollected, state == State::collected);
  const engine::Color color = state == State::locked   ? currencyAmountColorUnactive
                              : state == State::active ? currencyAmountColorAvailable
                                                       : currencyAmountColorCollected;
  if (cell.chekboxText) cell.chekboxText->color = color;
  if (cell.currencyAmountText) cell.currencyAmountText->color = color;
  if (cell.collectedCheckbox) cell.collectedCheckbox->SetActive(state == State::collected);
}

void DailyBonusCanvasView::SetBtnCollectState(bool isAvailable) {
  // Caption and timer get opposite flags, so they take turns in the same place on the button.
  if (collectButtonCollectText) collectButtonCollectText->SetActive(isAvailable);
  if (collectButtonTimer) collectButtonTimer->object().SetActive(!isAvailable);
  // Dead while nothing is due, so one day cannot be paid twice.
  if (buttonCollect)
    if (auto* button = buttonCollect->GetComponent<engine::Button>()) button->interactable = isAvailable;
}

void DailyBonusCanvasView::SetTimerText(std::string text) {
  if (collectButtonTimer) collectButtonTimer->SetText(std::move(text));
}

// The backdrop is whatever object carries the fade animation; without that animation there is no
// backdrop to switch.
engine::SceneObject* DailyBonusCanvasView::Backdrop() const { return animationAlfa ? &animationAlfa->object() : nullptr; }

void DailyBonusCanvasView::SetBackdropInteractable(bool interactable) const {
  if (engine::SceneObject* backdrop = Backdrop())
    if (auto* button = backdrop->GetComponent<engine::Button>()) button->interactable = interactable;
}

void DailyBonusCanvasView::Show() {
  using engine::legacy::Direction;
  using engine::legacy::WindowAnimation;
  // Keeps a click on the backdrop from acting while the window is still fading in.
  SetBackdropInteractable(false);
  if (animationMove) WindowAnimation::Play(*animationMove, "", Direction::Forward);
  WindowAnimation* fade = animationAlfa ? WindowAnimation::Play(*animationAlfa, "", Direction::Forward) : nullptr;
  // The button comes back through the finish event. When Play gives no animation there is no such
  // event to wait for, so the else branch enables it at once.
  if (fade) {
    engine::Ref<DailyBonusCanvasView> self(this);
    fade->onFinished.Add(
        [self] {
          if (self) self->SetBackdropInteractable(true);
        },
        true);
  } else {
    SetBackdropInteractable(true);
  }
  StartRoutine(LocalizeDays());
}

void DailyBonusCanvasView::Hide(std::function<void()> callback) {
  using engine::legacy::Direction;
  using engine::legacy::WindowAnimation;
  SetBackdropInteractable(false);
  if (animationAlfa) WindowAnimation::Play(*animationAlfa, "", Direction::Reverse);
  // The callback is tied to the slide and not to the fade. Without a slide it runs before Hide
  // returns, so callers must be ready for both timings.
  WindowAnimation* slide = animationMove ? WindowAnimation::Play(*animationMove, "", Direction::Reverse) : nullptr;
  if (!slide) {
    if (callback) callback();
    return;
  }
  slide->onFinished.Add([callback] { if (callback) callback(); }, true);
}

engine::Routine DailyBonusCanvasView::LocalizeDays() {
  // The search starts at the parent, so it also covers texts beside this object; with no parent
  // the refresh is skipped.
  engine::Transform* parent = transform().parent();
  if (auto* texts = parent ? parent->object().GetComponentInChildren<LocalizationObjectReferences>(true) : nullptr)
    texts->RefreshLanguageLables();
  // The captions are filled in one frame after the language refresh, so the number goes into the
  // refreshed text.
  co_await engine::NextFrame{};
  for (int day = 1; day <= 5; ++day) {
    DayCell& cell = getDay(day);
    // For day 3 "DAY *" becomes "DAY 3". The star is then gone, so running this again changes
    // nothing unless the refresh has put the pattern back.
    if (cell.chekboxText)
      cell.chekboxText->SetText(engine::Text::ReplaceAll(cell.chekboxText->text, "*", engine::Text::FormatInt(day)));
  }
}
