/*
 * Turns the progress record's pack and level into display names, and runs small waits and window
 * animations for other code. The static wait borrows the named instance to start its routine,
 * while the delayed action starts on the object it is called on. The single-animation RunActor
 * only wraps its argument for the list version.
 */
#include "core/flow/Utilities.h"

#include "core/progress/ProgressManager.h"
#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/legacy/WindowAnimation.h"

ENGINE_REGISTER_COMPONENT(Utilities);

namespace {

// Arena letters of packs 1 to 5.
constexpr const char* kPackLetters[] = {"A", "B", "C", "D", "E"};

engine::Routine RealSecondsWait(float time) {
  const float start = engine::Time::realtimeSinceStartup();
  while (engine::Time::realtimeSinceStartup() - start < time) co_await engine::NextFrame{};
}

// Both parameters are taken by value: the coroutine's frame keeps them through the wait, after the
// caller has returned.
engine::Routine ActionAfter(float time, std::function<void()> action) {
  co_await engine::WaitSeconds{time};
  if (action) action();
}

constinit NamedInstance<Utilities> theUtilities{"_utilities"};

}  // namespace

Utilities& Utilities::instance() { return theUtilities.get(); }

std::string Utilities::ActiveLevelNumberGlobalString() {
  const ProgressManager::Levels& levels = ProgressManager::levels();
  const int pack = levels.active_pack;
  const int level = levels.active_level;
  // Level 7 of pack 3 gives 7 + 27 - 9 = 25.
  if (level < 10) return std::to_string(LevelNumberGlobal(level, pack));
  // Arena levels of packs without a letter keep only their number within the arena.
  const std::string letter = pack >= 1 && pack <= 5 ? kPackLetters[pack - 1] : "";
  // Level 11 of pack 2 gives "B2".
  return letter + std::to_string(level - 9);
}

std::string Utilities::LastAvailableLevelGlobalString() {
  ProgressManager::Levels& levels = ProgressManager::levels();
  int b = 1;
  int c = 1;
  // Both loops stop at the first closed entry, so open ones behind it do not count. With packs 1
  // and 2 open, the latter up to level 4, c is 4 and b is 2, which gives 13.
  for (int p = 1; p <= 5 && levels.Pack(p).isOpen; ++p) {
    for (int i = 1; i <= 9 && levels.Pack(p).Level(i).isOpen; ++i) c = i;
    b = p;
  }
  return std::to_string(LevelNumberGlobal(c, b));
}

engine::RoutineHandle Utilities::WaitForRealSeconds(float time) { return instance().StartRoutine(RealSecondsWait(time)); }

void Utilities::RunAfterTime(float time, std::function<void()> action) {
  StartRoutine(ActionAfter(time, std::move(action)));
}

void Utilities::RunActor(const std::vector<engine::Ref<engine::Animation>>& animations, bool isForward,
                         const std::function<void()>& callBack) {
  for (const engine::Ref<engine::Animation>& animation : animations) {
    if (!animation) continue;
    engine::legacy::WindowAnimation* player = engine::legacy::WindowAnimation::Play(
        *animation, "", isForward ? engine::legacy::Direction::Forward : engine::legacy::Direction::Reverse);
    // Added per player: a list of three can call back three times, an empty one never.
    if (player && callBack) player->onFinished.Add(callBack, true);
  }
}

void Utilities::RunActor(engine::Animation* animation, bool isForward, const std::function<void()>& callBack) {
  RunActor(std::vector<engine::Ref<engine::Animation>>{animation}, isForward, callBack);
}
