#pragma once
// The older daily bonus panel, built with the older widget toolkit: five day cells (each with the
// sprites "bg" and "checkPoint" and the labels "checkLabel" and "label"), a Collect button (a
// collider with a label child) and a dark backdrop. It pays fixed amounts of its own, under the
// same rules and stored state as the daily bonus window, then counts down to the next bonus.
// Nothing in the game opens it; it works in whatever scene holds it. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/legacy/Widget.h"

class DailyBonusView final : public engine::Component {
 public:
  // Past, current and future days.
  engine::Color _colorTextYellow = engine::Color::FromBytes(239, 106, 1);
  engine::Color _colorTextGreen = engine::Color::FromBytes(52, 122, 1);
  engine::Color _colorTextViolet = engine::Color::FromBytes(134, 14, 186);
  engine::Color _colorDayYellow = engine::Color::FromBytes(252, 210, 36);
  engine::Color _colorDayGreen = engine::Color::FromBytes(147, 234, 34);
  engine::Color _colorDayViolet = engine::Color::FromBytes(1, 1, 1);
  /// Coins for streak days 1 to 5.
  std::vector<int> coinsToAdd{50, 100, 200, 500, 1000};
  /// Each day's amount label.
  std::vector<engine::Ref<engine::legacy::Label>> labels;
  engine::Ref<engine::SceneObject> black;
  engine::Ref<engine::SceneObject> buttonCollect;
  std::array<engine::Ref<engine::SceneObject>, 5> buttons;
  engine::Ref<engine::Animation> DailyBonusAnim;
  engine::Ref<engine::Animation> TransperentAnim;
  /// Texts whose "*" becomes their place, 1 to 6.
  std::array<engine::Ref<engine::legacy::Label>, 6> days;
  std::string _spriteYellow = "db_yellow";
  std::string _spriteGreen = "db_green";
  std::string _spriteViolet = "db_violet";
  /// The streak day read at the last fill.
  int daysRunning = 1;
  /// The end of the running countdown.
  engine::DateTime dateTo;
  /// An opening or closing is being started.
  bool isRunning = false;

  template <class V>
  void Fields(V& v) {
    v("_colorTextYellow", _colorTextYellow);
    v("_colorTextGreen", _colorTextGreen);
    v("_colorTextViolet", _colorTextViolet);
    v("_colorDayYellow", _colorDayYellow);
    v("_colorDayGreen", _colorDayGreen);
    v("_colorDayViolet", _colorDayViolet);
    v("coinsToAdd", coinsToAdd);
    v("labels", labels);
    v("black", black);
    v("buttonCollect", buttonCollect);
    v("buttons", buttons);
    v("DailyBonusAnim", DailyBonusAnim);
    v("TransperentAnim", TransperentAnim);
    v("days", days);
    v("_spriteYellow", _spriteYellow);
    v("_spriteGreen", _spriteGreen);
    v("_spriteViolet", _spriteViolet);
  }

  /// Finds the panel in the loaded scenes, activates it and shows the look of the moment.
  static void Show();
  /// The available look when a bonus is due, else the waiting look with its countdown.
  void ShowViewImmediately();
  /// The available look when a bonus is due, else nothing.
  void ShowView();
  /// Pays the streak day's coins and counts down to the next bonus.
  void CollectDB();
  /// Closes with the reverse animation.
  void CloseDB();

  /// Writes the amounts.
  void OnCreate() override;
  /// With a bonus due, shows it once the scene has run 1.5 s.
  void OnStart() override;
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  enum class Look { Available, Waiting };
  void SetDays(Look look);
  void ShowAvailable();
  void ShowWaiting();
  void MarkCollected(int index);
  void SetCollectInteractive(bool on);
  void SetCollectText(const std::string& text);
  engine::Routine WaitThenShow();
  engine::Routine Countdown();
  engine::Routine OpenClose(bool open);

  engine::RoutineHandle countdown_;
};
