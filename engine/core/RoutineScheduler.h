#pragma once
// The world's routine scheduler (internal to the engine core).
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

enum class WaitKind { None, Frame, Frames, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Until, While, Child };

struct RoutineState {
  Routine::Handle handle;
  World* world = nullptr;
  const Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  long long frame = 0;  // the frame the wait began in, or the frame to resume in
  double until = 0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  bool running = false;
  bool stopped = false;
  bool done = false;

  bool finished() const { return done || stopped; }
  void Stop();
  void DestroyFrame();
};

}  // namespace detail

struct World::RoutineScheduler {
  explicit RoutineScheduler(World& w) : world(w) {}

  RoutineHandle Start(Component& owner, Routine routine);
  void Resume(const std::shared_ptr<detail::RoutineState>& state);
  /// Resumes every routine waiting for this kind (physics step, end of frame).
  void ResumeKind(detail::WaitKind kind);
  /// Resumes routines waiting for frames, seconds or a condition.
  void ResumeFrameWaits();
  void StopOwner(const Component& owner);
  void StopAll();
  void Compact();

  World& world;
  std::vector<std::shared_ptr<detail::RoutineState>> routines;
  /// The routines of each owner, so that stopping one owner's routines costs what that owner
  /// has, not what the world runs (a level of thousands of coins disables them all at set-up).
  std::unordered_map<const Component*, std::vector<std::weak_ptr<detail::RoutineState>>> byOwner;
};

}  // namespace engine
