/*
 * Checks when coroutines started on a component resume, in what order, and what ends them. The
 * tests start routines on a host component, advance the engine through the fixture, and compare
 * counters or journals that the routines fill through pointers or callbacks. Those targets must
 * outlive the last resumption of the routine that writes them.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using engine::Routine;
using testing_support::EngineTest;

namespace {

class Host : public engine::Component {};

struct Counters {
  int frames = 0;
  int scaled = 0;
  int real = 0;
};

// Counts after the wait, so starting it adds nothing and N resumed frames give N. The loop has no
// end of its own; it has to be stopped from outside.
Routine CountFrames(Counters* c) {
  for (;;) {
    co_await engine::NextFrame{};
    ++c->frames;
  }
}

Routine CountScaled(Counters* c) {
  for (;;) {
    co_await engine::WaitSeconds{0.1f};
    ++c->scaled;
  }
}

Routine CountReal(Counters* c) {
  for (;;) {
    co_await engine::WaitRealSeconds{0.1f};
    ++c->real;
  }
}

// The name is taken by value because the coroutine outlives the call; a reference to the caller's
// temporary would dangle after the first wait. Each entry is written before its wait, so the
// routine ends only after one more wait past the last entry.
Routine Steps(std::vector<std::string>* out, std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    out->push_back(name + std::to_string(i));
    co_await engine::NextFrame{};
  }
}

// Awaiting a Routine runs the child up to its first wait within the same step, and the parent goes
// on only once the child has finished.
Routine Parent(std::vector<std::string>* out) {
  out->push_back("parent-begin");
  co_await Steps(out, "child", 3);
  out->push_back("parent-end");
}

Routine DestroySelf(Host* host, bool* after) {
  co_await engine::NextFrame{};
  engine::Destroy(&host->object());
  *after = true;  // the object goes at the end of the frame; the routine may finish its step
  co_await engine::NextFrame{};
  ADD_FAILURE() << "resumed after its object was destroyed";
}

class RoutineTest : public EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so every test gets its own host. The base class
  // is constructed first, which lets this initializer call world().
  Host* host = world().CreateObject("Host").AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
  Counters c;
  host->StartRoutine(CountFrames(&c));
  host->StartRoutine(CountScaled(&c));
  host->StartRoutine(CountReal(&c));
  // Half a second is 30 frames here, so each 0.1 second wait spans six frames and wakes five
  // times.
  RunSeconds(0.5f);
  EXPECT_EQ(c.frames, 30);
  EXPECT_EQ(c.scaled, 5);
  EXPECT_EQ(c.real, 5);

  engine::Time::SetTimeScale(0);
  RunSeconds(0.5f);
  EXPECT_EQ(c.frames, 60) << "frame waits run while paused";
  EXPECT_EQ(c.scaled, 5) << "scaled waits hold while paused";
  EXPECT_EQ(c.real, 10) << "real waits run while paused";
}

TEST_F(RoutineTest, StopsWithDeactivationDestructionAndHandle) {
  Counters c;
  auto handle = host->StartRoutine(CountFrames(&c));
  RunFrames(2);
  // Deactivation ends the routine instead of pausing it, which is why switching the object on
  // again leaves the count at 2.
  host->object().SetActive(false);
  RunFrames(2);
  EXPECT_EQ(c.frames, 2);
  EXPECT_FALSE(handle.running());
  host->object().SetActive(true);
  RunFrames(2);
  EXPECT_EQ(c.frames, 2) << "a stopped routine is never resumed";

  Counters d;
  auto byHandle = host->StartRoutine(CountFrames(&d));
  RunFrames(1);
  byHandle.Stop();
  RunFrames(2);
  EXPECT_EQ(d.frames, 1);

  Counters e;
  host->StartRoutine(CountFrames(&e));
  RunFrames(1);
  // The destroy takes effect at the end of the next frame run, so the count is one from before
  // plus one from that frame.
  engine::Destroy(&host->object());
  RunFrames(3);
  EXPECT_EQ(e.frames, 2) << "runs in the frame of the destroy, not after";
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObject) {
  bool after = false;
  // The raw host pointer dangles once the object is gone; the Ref turns false instead and can
  // still be tested.
  engine::Ref<Host> ref(host);
  host->StartRoutine(DestroySelf(host, &after));
  RunFrames(4);
  EXPECT_TRUE(after);
  EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, WaitsForAChildRoutine) {
  std::vector<std::string> out;
  host->StartRoutine(Parent(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent-begin", "child0"})) << "runs at once to its first wait";
  // The child needs three waits to finish, so five frames leave room for the parent's last entry.
  RunFrames(5);
  EXPECT_EQ(out, (std::vector<std::string>{"parent-begin", "child0", "child1", "child2", "parent-end"}));
}

TEST_F(RoutineTest, ConditionsFramesAndPhysicsSteps) {
  int flag = 0;
  std::vector<long long> when;
  // The lambda captures nothing, because captures live in the closure object and not in the
  // coroutine frame. Parameters are copied into the frame and stay valid across waits.
  auto waiter = [](int* f, std::vector<long long>* w) -> Routine {
    co_await engine::WaitUntil{[f] { return *f == 1; }};
    w->push_back(engine::Time::frameCount());
    co_await engine::WaitFrames{3};
    w->push_back(engine::Time::frameCount());
    co_await engine::NextPhysicsStep{};
    w->push_back(engine::Time::frameCount());
    co_await engine::EndOfFrame{};
    w->push_back(engine::Time::frameCount());
  };
  engine::Time::SetFixedDeltaTime(kFrame);  // one physics step a frame
  host->StartRoutine(waiter(&flag, &when));
  RunFrames(2);
  EXPECT_TRUE(when.empty());
  // Set between frames 2 and 3, so the condition first holds in frame 3; three more frames give 6.
  // Frame 6's physics step has already passed by then, hence 7.
  flag = 1;
  RunFrames(6);
  ASSERT_EQ(when.size(), 4u);
  EXPECT_EQ(when[0], 3);
  EXPECT_EQ(when[1], 6);
  EXPECT_EQ(when[2], 7) << "the next frame's physics step";
  EXPECT_EQ(when[3], 7) << "the end of that same frame";
}

namespace {

/// Starts a routine on a component of a child object when it is enabled.
class StartsOnChild : public engine::Component {
 public:
  // Both pointers must be set before the component is enabled, since OnEnable uses them unchecked.
  Host* child = nullptr;
  Counters* counters = nullptr;
  void OnEnable() override { child->StartRoutine(CountFrames(counters)); }
};

}  // namespace

TEST_F(RoutineTest, AnEnableMayStartARoutineOnAnObjectFurtherDownTheBranch) {
  // As a window whose root fills it in and animates its inner panel, switched on from a button.
  engine::SceneObject& root = world().CreateObject("Window");
  // Switched off before the component is added, so that OnEnable does not run while child is still
  // null.
  root.SetActive(false);
  engine::SceneObject& inner = world().CreateObject("Panel", &root.transform());
  Counters counters;
  auto* starter = root.AddComponent<StartsOnChild>();
  starter->child = inner.AddComponent<Host>();
  starter->counters = &counters;
  RunFrames(1);
  root.SetActive(true);
  RunFrames(3);
  EXPECT_EQ(counters.frames, 3);
  EXPECT_FALSE(log().Contains("A routine could not start"));

  // Deactivated again, the branch's routines stop.
  root.SetActive(false);
  RunFrames(2);
  EXPECT_EQ(counters.frames, 3);
}

namespace {

using Journal = std::function<void(const std::string&)>;

// Notes its name at once when started and again, with a quote mark, when resumed, so a journal
// shows both the start and the first wake.
Routine Tick(Journal note, std::string name) {
  note(name);
  co_await engine::NextFrame{};
  note(name + "'");
}

// With an empty condition the wait is over at once, and "while" is noted during StartRoutine, in
// frame 0.
Routine AfterWhile(Journal note, std::function<bool()> condition) {
  engine::WaitWhile holds{std::move(condition)};
  co_await std::move(holds);
  note("while");
}

// An empty condition counts as met, but unlike the WaitWhile case the routine resumes only in
// frame 1.
Routine AfterUntil(Journal note, std::function<bool()> condition, std::string name) {
  engine::WaitUntil met{std::move(condition)};
  co_await std::move(met);
  note(name);
}

Routine Spawner(Journal note, Host* host) {
  for (int i = 0; i < 3; ++i) {
    co_await engine::NextFrame{};
    note("spawn");
    // Starts a routine while the engine is resuming others, so the list of waits grows during the
    // pass that walks it.
    host->StartRoutine(Tick(note, "child" + std::to_string(i)));
  }
}

Routine Stepper(Journal note, Host* host) {
  co_await engine::NextPhysicsStep{};
  note("step");
  host->StartRoutine(Tick(note, "fromstep"));
  co_await engine::EndOfFrame{};
  note("end");
}

}  // namespace

TEST_F(RoutineTest, EveryKindOfWaitResumesInItsFrameAndOrderWhileResumedRoutinesStartMore) {
  std::vector<std::string> out;
  // Stamps each entry with the frame number. It holds out by reference, and the routines keep
  // copies of the function.
  Journal note = [&out](const std::string& what) { out.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
  int flag = 0;
  bool started = false;
  engine::Time::SetFixedDeltaTime(kFrame);  // one physics step a frame
  host->StartRoutine(AfterWhile(note, [&flag] { return flag == 0; }));
  // A condition that starts a routine the first time it holds.
  host->StartRoutine(AfterUntil(
      note,
      [&, this] {
        // The flag started limits this to one start, however often the condition is evaluated. The
        // new routine runs to its first wait inside the evaluation, so "fromcondition@3" comes
        // before "until@3".
        if (flag == 1 && !started) {
          started = true;
          host->StartRoutine(Tick(note, "fromcondition"));
        }
        return flag == 1;
      },
      "until"));
  // The order of these starts is part of the expected result: in frame 3 the condition waits
  // started earlier resume before the spawner, and child1, started in frame 2, comes after it.
  host->StartRoutine(Spawner(note, host));
  host->StartRoutine(Stepper(note, host));
  host->StartRoutine(AfterWhile(note, nullptr));
  host->StartRoutine(AfterUntil(note, nullptr, "until-none"));
  RunFrames(2);
  flag = 1;
  RunFrames(3);
  // The waits resume by the list's order at each point of the frame (a routine started during a
  // pass waits for the next), and a wait of one frame counts from the frame it began in.
  EXPECT_EQ(out, (std::vector<std::string>{"while@0", "step@1", "fromstep@1", "spawn@1", "child0@1", "until-none@1",
                                            "end@1", "spawn@2", "child1@2", "fromstep'@2", "child0'@2", "while@3",
                                            "fromcondition@3", "until@3", "spawn@3", "child2@3", "child1'@3",
                                            "fromcondition'@4", "child2'@4"}));
}
