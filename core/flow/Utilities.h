#pragma once
// Shared routines of the screens, the garage and the map: global level numbers across packs,
// waits in real time (they run out while the game is paused), an action after a delay, and the
// older interface toolkit's window animations with a finish callback. The component lives on
// "_utilities" in the scene that first used it; its routines end with that scene. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Animation.h"

class Utilities : public engine::Component {
 public:
  /// The live utilities object of the current scene, made when there is none.
  static Utilities& instance();

  /// level + 9 × pack − 9: levels 1 to 9 of each pack in one count (arena levels 10 to 12 have
  /// letters instead, see ActiveLevelNumberGlobalString).
  static int LevelNumberGlobal(int level, int pack) { return level + 9 * pack - 9; }
  /// The active level's name: its global number, or for an arena level the pack's letter and 1 to 3.
  static std::string ActiveLevelNumberGlobalString();
  /// The global number of the furthest open level of packs 1 to 5 (arena levels not counted).
  static std::string LastAvailableLevelGlobalString();

  /// Starts a wait of `time` seconds of real time on the utilities object; a routine co_awaits
  /// the handle. A time of 0 or less ends at once.
  static engine::RoutineHandle WaitForRealSeconds(float time);
  /// Calls `action` once after `time` seconds of scaled game time.
  void RunAfterTime(float time, std::function<void()> action);

  /// Plays each set animation of the list with the older toolkit's window animation player,
  /// forwards or backwards; `callBack`, when given, runs once as each of them finishes.
  static void RunActor(const std::vector<engine::Ref<engine::Animation>>& animations, bool isForward,
                       const std::function<void()>& callBack);
  static void RunActor(engine::Animation* animation, bool isForward, const std::function<void()>& callBack);

 private:
};

class ThisPlatform {
 public:
  /// Phones with a screen notch; never on this platform.
  static bool IsIphoneX() { return false; }
};
