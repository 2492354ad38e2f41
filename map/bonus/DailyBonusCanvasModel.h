#pragma once
// The daily bonus window's logic. Every time its object is enabled it fills the five days from the
// stored streak (days before the streak day collected, the streak day active while its bonus is
// due, the rest locked), turns Collect on or starts the countdown to the next bonus, and plays
// the opening. Collect pays the day's coins, moves the streak on and schedules the reminder; the
// window stays open, counting down to the next bonus. The menus ask for the window with Show,
// which has nothing to do: the window opens as its object is enabled.
//
// The widgets are its DailyBonusCanvasView; the rules are DailyBonus. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "map/bonus/DailyBonusCanvasView.h"

class DailyBonusCanvasModel final : public engine::Component {
 public:
  /// The window's root; closing deactivates it.
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<DailyBonusCanvasView> view;

  template <class V>
  void Fields(V& v) {
    v("canvas", canvas);
    v("view", view);
  }

  static void Show() {}
  /// Pays the streak day's coins and moves the streak on; nothing while no bonus is due.
  void Collect();
  /// Plays the closing and then deactivates the window.
  void Close();

  /// "HH:mm:ss" of the time left, the hours within a day (a day or more left shows its hours only).
  static std::string Countdown(double secondsLeft);
  /// The coins of a streak day (1 to 5) from the price settings; 0 for any other day.
  static int DayAmount(int day);
  /// Adds a day's coins to the player and saves them, with the log line of a collection.
  static void Grant(int amount, int day);

  void OnEnable() override;
  /// "Open" (a top-bar button), "Collect", "Close".
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  /// The amounts, the day states and the button (with the countdown when nothing is due).
  void Refresh();
  void SetButton();
  engine::Routine RunCountdown();

  engine::RoutineHandle countdown_;
};
