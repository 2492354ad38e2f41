#pragma once
// The older race result panel (older widget toolkit): given the parts of a race's reward it lights
// up to two stars (first place, mission) with their amounts and counts the total, the collected
// coins and the enemy bounty up on its labels, with sounds. It only shows numbers and grants
// nothing; no scene starts it, the race windows' result serves the races.
//
// Every wait is in real time, so the panel counts on while the game is paused.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/legacy/Widget.h"

class ResultView final : public engine::Component {
 public:
  /// The star amounts' colour.
  static constexpr engine::Color kStarCoinsColor{1.0f, 0.92f, 0.016f, 1.0f};
  /// Real seconds between two steps of a count.
  static constexpr float kStepSeconds = 0.01f;
  /// Real seconds a lit star waits before the show goes on.
  static constexpr float kStarSeconds = 1.0f;

  /// Star 0 first place, star 1 the mission; each with an animation.
  std::vector<engine::Ref<engine::SceneObject>> stars;
  /// The effect shown with each star.
  std::vector<engine::Ref<engine::SceneObject>> particles;
  /// The amount under each star.
  std::vector<engine::Ref<engine::legacy::Label>> starsCoins;
  engine::Ref<engine::legacy::Label> collectedCoins;
  engine::Ref<engine::legacy::Label> headBounty;
  engine::Ref<engine::legacy::Label> total;
  /// Steps of a count-up; below 1 counts as 1.
  int countSteps = 50;

  template <class V>
  void Fields(V& v) {
    v("stars", stars);
    v("particles", particles);
    v("starsCoins", starsCoins);
    v("collectedCoins", collectedCoins);
    v("headBounty", headBounty);
    v("total", total);
    v("countSteps", countSteps);
  }

  /// The show: the stars one after the other with their amounts added to the total, then the
  /// collected coins and the bounty counted at once.
  engine::Routine ShowResultView(bool first, bool missionWin, int firstPlaceCoins, int missionCoins, int collCoins,
                                 int enemiesCoins);
  /// Lights one star and counts its amount.
  engine::Routine SetStars(int star, int coins);
  /// Counts the label up from `prev` to `total` in `labelColor`.
  engine::Routine SetCoins(int prev, int total, engine::Ref<engine::legacy::Label> coinLabel, engine::Color labelColor);
  /// The step of a count up to `total`: total ÷ countSteps in whole numbers, at least 1.
  int StepFor(int total) const;

  /// Plays the animation (each of the list) forward or backward through the older toolkit's
  /// player, `callBack` added to each one's finish when given.
  static void RunActor(engine::Animation* animation, bool isForward, const std::function<void()>& callBack = {});
  static void RunActor(const std::vector<engine::Animation*>& animations, bool isForward,
                       const std::function<void()>& callBack = {});
  static engine::WaitRealSeconds WaitForRealSeconds(float time) { return engine::WaitRealSeconds{time}; }
};
