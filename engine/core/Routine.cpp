/*
 * Runs coroutines across frames. Each co_await goes through an await_transform overload, which
 * notes in the shared RoutineState what the routine waits for, or lets it run on when there is
 * nothing to wait for. ResumeKind and ResumeFrameWaits find the states that are due and pass them
 * to Resume, which runs the coroutine to its next wait or its end, frees the frame of a finished
 * one and then resumes a parent waiting for it. Finished states stay in the world's list until
 * Compact or StopAll removes them.
 */
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

namespace {

std::shared_ptr<RoutineState> StateOf(const std::weak_ptr<RoutineState>& weak) { return weak.lock(); }

// The awaiter's flag answers await_ready: true means the coroutine runs straight on. That is also
// the answer when the state is gone, since no pass could resume the routine.
Routine::promise_type::Awaiter Wait(const std::weak_ptr<RoutineState>& weak, WaitKind kind) {
  auto state = StateOf(weak);
  if (!state) return {true};
  state->wait = kind;
  state->frame = state->world->time().frameCount;
  return {false};
}

}  // namespace

// ---------------------------------------------------------------- waits

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) { return Wait(state, WaitKind::Frame); }

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitFrames w) {
  auto s = StateOf(state);
  if (!s) return {true};
  // Zero or fewer frames still wait for the next one. Otherwise the target is stored: 3 frames
  // asked for in frame 10 give 13.
  if (w.frames <= 0) return Wait(state, WaitKind::Frame);
  s->wait = WaitKind::Frames;
  s->frame = s->world->time().frameCount + w.frames;
  return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  auto s = StateOf(state);
  if (!s) return {true};
  auto a = Wait(state, WaitKind::Seconds);
  // A point on the scaled clock, not a duration: 2 seconds asked for at 5.5 give 7.5.
  s->until = s->world->time().time + w.seconds;
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  auto s = StateOf(state);
  if (!s) return {true};
  auto a = Wait(state, WaitKind::RealSeconds);
  s->until = s->world->time().realtimeSinceStartup + w.seconds;
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
  return Wait(state, WaitKind::PhysicsStep);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
  return Wait(state, WaitKind::EndOfFrame);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  auto s = StateOf(state);
  if (!s) return {true};
  // A condition that already holds costs no wait. An empty one does suspend, and ResumeFrameWaits
  // lets it go on in a later frame.
  if (w.condition && w.condition()) return {true};
  auto a = Wait(state, WaitKind::Until);
  s->condition = std::move(w.condition);
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  auto s = StateOf(state);
  if (!s) return {true};
  // Here an empty condition counts as false, so the routine runs on at once.
  if (!w.condition || !w.condition()) return {true};
  auto a = Wait(state, WaitKind::While);
  s->condition = std::move(w.condition);
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
  auto s = StateOf(state);
  if (!s || !s->owner) return {true};
  // The child runs to its first wait inside this call. If it ended there or could not start, the
  // overload for handles finds nothing to wait for and the parent goes on without suspending.
  RoutineHandle handle = const_cast<Component*>(s->owner)->world().StartRoutine(*const_cast<Component*>(s->owner),
                                                                                   std::move(child));
  return await_transform(handle);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle started) {
  auto s = StateOf(state);
  if (!s) return {true};
  auto child = started.lockState();
  if (!child || child->finished()) return {true};
  s->wait = WaitKind::Child;
  s->frame = s->world->time().frameCount;
  // The parent owns the child's state and the child points back weakly, so the two do not keep
  // each other alive.
  s->child = child;
  child->parent = s;
  return {false};
}

// ---------------------------------------------------------------- states and handles

void RoutineState::DestroyFrame() {
  if (handle) {
    // Cleared before the destroy, which runs the destructors of the routine's locals: one that
    // stops this routine again must not find a handle to destroy twice.
    auto h = handle;
    handle = nullptr;
    h.destroy();
  }
}

void RoutineState::Stop() {
  if (finished()) return;
  stopped = true;
  if (child) child->Stop();
  // A routine may stop itself from its own body. Its frame is then still executing, so Resume
  // destroys it once control comes back.
  if (!running) DestroyFrame();
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished();
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->Stop();
}

// ---------------------------------------------------------------- scheduler

RoutineHandle World::RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.object().activeInHierarchy() || owner.destroying() || owner.object().destroying()) {
    Log::Warning("A routine could not start: \"" + owner.object().name() + "\" is inactive or being destroyed");
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  // Up to here the Routine parameter owns the frame and destroys it on an early return; from here
  // on DestroyFrame has to.
  state->handle = routine.Release();
  state->world = &world;
  state->owner = &owner;
  // Must come before the first Resume: await_transform finds the state through the promise, and
  // without it the routine would run through its waits.
  state->handle.promise().state = state;
  routines.push_back(state);
  byOwner[&owner].push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void World::RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished() || !state->handle) return;
  // Cleared before resuming, because the next co_await writes its own wait during the resume and
  // clearing later would wipe it.
  state->wait = WaitKind::None;
  state->condition = nullptr;
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->stopped) {
    state->DestroyFrame();
  } else if (state->handle.done()) {
    state->done = true;
    // The exception is held by the promise, so it is taken before DestroyFrame. It is logged and
    // goes no further, so one failed routine does not end the pass.
    if (auto error = state->handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
      } catch (...) {
        Log::Error("A routine ended with an error");
      }
    }
    state->DestroyFrame();
  }
  if (state->finished()) {
    // Only a parent still waiting for exactly this child is resumed. It happens in the same call,
    // so nested routines that end together unwind without a frame's delay for each level.
    if (auto parent = state->parent.lock(); parent && !parent->finished() && parent->wait == WaitKind::Child &&
                                            parent->child == state) {
      parent->child.reset();
      Resume(parent);
    }
  }
}

// A routine is held (its state shared) only while it is resumed: a resumed routine may start
// others, which moves the list, and may drop its own state. Holding every one in turn cost two
// atomic counts a routine, each pass, for the many that only wait.
void World::RoutineScheduler::ResumeKind(WaitKind kind) {
  // Taken once: routines started during the pass are appended behind this count and left for a
  // later pass.
  size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineState& s = *routines[i];
    if (s.finished() || s.wait != kind) continue;
    auto state = routines[i];
    Resume(state);
  }
}

void World::RoutineScheduler::ResumeFrameWaits() {
  const TimeState& t = world.time();
  size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineState& s = *routines[i];
    if (s.finished()) continue;
    bool due = false;
    switch (s.wait) {
      // Frame stores the frame the wait began in, so a wait from 10 is due at 11. Frames stores
      // the target itself, hence the >= below.
      case WaitKind::Frame: due = t.frameCount > s.frame; break;
      case WaitKind::Frames: due = t.frameCount >= s.frame; break;
      // The small allowance absorbs rounding: 0.1 added ten times in doubles gives just under 1.0,
      // which would otherwise miss a wait until 1.0.
      case WaitKind::Seconds: due = t.time + 1e-9 >= s.until; break;
      case WaitKind::RealSeconds: due = t.realtimeSinceStartup + 1e-9 >= s.until; break;
      case WaitKind::Until:
      case WaitKind::While: {
        // The condition is the game's own code: the routine is held while it runs.
        auto state = routines[i];
        if (t.frameCount <= state->frame) continue;
        // Until goes on when the condition gives true, While when it gives false; one comparison
        // covers both.
        if (!state->condition || state->condition() == (state->wait == WaitKind::Until)) Resume(state);
        continue;
      }
      default: break;
    }
    if (due) {
      auto state = routines[i];
      Resume(state);
    }
  }
}

void World::RoutineScheduler::StopOwner(const Component& owner) {
  auto found = byOwner.find(&owner);
  if (found == byOwner.end()) return;
  // Taken out first: stopping a routine may start another of the same owner.
  std::vector<std::weak_ptr<RoutineState>> states = std::move(found->second);
  byOwner.erase(found);
  for (auto& weak : states)
    if (auto state = weak.lock()) state->Stop();
}

void World::RoutineScheduler::StopAll() {
  for (auto& state : routines) state->Stop();
  routines.clear();
  byOwner.clear();
}

// Finished routines are dropped here and not where they finish, because Stop and Resume can run
// while a pass walks the list by index, and erasing then would shift the entries under it.
void World::RoutineScheduler::Compact() {
  // Every state an owner lists is in the world's list until it finishes, and goes from both in the
  // same pass: when none went from the world's list, the owners' lists have nothing to drop.
  size_t before = routines.size();
  std::erase_if(routines, [](const auto& s) { return s->finished() && !s->running; });
  if (routines.size() == before) return;
  for (auto it = byOwner.begin(); it != byOwner.end();) {
    std::erase_if(it->second, [](const auto& weak) {
      auto state = weak.lock();
      return !state || (state->finished() && !state->running);
    });
    it = it->second.empty() ? byOwner.erase(it) : std::next(it);
  }
}

}  // namespace engine
