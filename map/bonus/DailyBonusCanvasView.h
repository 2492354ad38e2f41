#pragma once
// The widgets of the daily bonus window: five day cells (three backgrounds, a tick, "DAY *" and
// the amount), the Collect button with its countdown in place of the caption while no bonus is
// due, the close button, and the window's slide and its backdrop's fade. Its logic is the
// DailyBonusCanvasModel on the window's root. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class DailyBonusCanvasView final : public engine::Component {
 public:
  enum class State { locked, active, collected };

  struct DayCell {
    engine::Ref<engine::SceneObject> collectedCheckbox;
    /// "*" stands for the day's number.
    engine::Ref<engine::UiText> chekboxText;
    engine::Ref<engine::UiText> currencyAmountText;
    engine::Ref<engine::UiImage> currencyBgImageLocked;
    engine::Ref<engine::UiImage> currencyBgImageActive;
    engine::Ref<engine::UiImage> currencyBgImageCollected;

    template <class V>
    void Fields(V& v) {
      v("collectedCheckbox", collectedCheckbox);
      v("chekboxText", chekboxText);
      v("currencyAmountText", currencyAmountText);
      v("currencyBgImageLocked", currencyBgImageLocked);
      v("currencyBgImageActive", currencyBgImageActive);
      v("currencyBgImageCollected", currencyBgImageCollected);
    }
  };

  engine::Color currencyAmountColorUnactive{0.55f, 0.5f, 0.62f, 1};
  engine::Color currencyAmountColorAvailable = engine::Color::White();
  engine::Color currencyAmountColorCollected{1, 0.82f, 0.24f, 1};
  DayCell day1;
  DayCell day2;
  DayCell day3;
  DayCell day4;
  DayCell day5;
  /// The countdown, shown on the Collect button while no bonus is due.
  engine::Ref<engine::UiText> collectButtonTimer;
  /// The Collect caption, shown while a bonus is due.
  engine::Ref<engine::SceneObject> collectButtonCollectText;
  engine::Ref<engine::SceneObject> buttonCollect;
  engine::Ref<engine::SceneObject> buttonClose;
  /// The window's slide.
  engine::Ref<engine::Animation> animationMove;
  /// The backdrop's fade; the backdrop also carries a button and an image.
  engine::Ref<engine::Animation> animationAlfa;

  template <class V>
  void Fields(V& v) {
    v("currencyAmountColorUnactive", currencyAmountColorUnactive);
    v("currencyAmountColorAvailable", currencyAmountColorAvailable);
    v("currencyAmountColorCollected", currencyAmountColorCollected);
    v("day1", day1);
    v("day2", day2);
    v("day3", day3);
    v("day4", day4);
    v("day5", day5);
    v("collectButtonTimer", collectButtonTimer);
    v("collectButtonCollectText", collectButtonCollectText);
    v("buttonCollect", buttonCollect);
    v("buttonClose", buttonClose);
    v("animationMove", animationMove);
    v("animationAlfa", animationAlfa);
  }

  /// The day's amount: the price settings' prefix and the amount ("+150").
  void SetCurrencyAmountValue(int dayId, int amount);
  /// The cell's background, colours and tick for its state.
  void SetState(int dayID, State state);
  /// The caption and a live button while a bonus is due; the countdown and a dead button otherwise.
  void SetBtnCollectState(bool isAvailable);
  void SetTimerText(std::string text);
  /// The opening: the slide and the fade forward, the day captions in the current language.
  void Show();
  /// The closing: both backwards, then `callback`.
  void Hide(std::function<void()> callback);
  /// The cell of days 1 to 5; any other number is an error ("Day 6 not found").
  DayCell& getDay(int dayId);

 private:
  engine::Routine LocalizeDays();
  engine::SceneObject* Backdrop() const;
  void SetBackdropInteractable(bool interactable) const;
};

ENGINE_ENUM(DailyBonusCanvasView::State, locked, active, collected);
