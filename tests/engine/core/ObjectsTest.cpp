#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using engine::Ref;
using engine::SceneObject;
using testing_support::EngineTest;

namespace {

class ObjectsTest : public EngineTest {
 protected:
  ObjectsTest() : content_(testing_support::FixturesDir() / "content") { Journal::Clear(); }
  testing_support::ContentSwap content_;
};

// Records the order of the frame's phases.
class PhaseProbe : public engine::Component {
 public:
  void OnStart() override { Journal::Add("start"); }
  void OnFrame() override { Journal::Add("frame"); }
  void OnPhysicsStep() override { Journal::Add("physics"); }
  void OnLateFrame() override { Journal::Add("late" + std::to_string(priority) + (name.empty() ? "" : " " + name)); }
  int LateFramePriority() const override { return priority; }
  void OnGui() override { Journal::Add("gui"); }
  int priority = 0;
  std::string name;  // told in the late hook's line when set
};

// Component classes for the look-ups: a chain of classes, and one that is also an interface (held
// first, so that the component is not at the start of the object).
class Part : public engine::Component {};
class Wheel : public Part {};
class Listening {
 public:
  virtual ~Listening() = default;
  int heard = 0;
};
class Horn : public Listening, public engine::Component {};
class WideTransform : public engine::Transform {};

// Journals its start with the frame it came in, then does what the test asked of it.
class Starter : public engine::Component {
 public:
  void OnStart() override {
    Journal::Add(label + "@" + std::to_string(engine::Time::frameCount()));
    if (then) then();
  }
  std::string label;
  std::function<void()> then;
};

struct PhaseSystem : engine::System {
  void OnInput() override { Journal::Add("input"); }
  void OnPhysicsStep(float) override { Journal::Add("world-step"); }
  void OnDraw() override { Journal::Add("draw"); }
  void OnPresent() override { Journal::Add("present"); }
  void OnEndFrame() override { Journal::Add("end"); }
};

}  // namespace

TEST_F(ObjectsTest, DestroyIsDeferredAndRefsGoEmpty) {
  SceneObject& parent = world().CreateObject("Parent");
  SceneObject& child = world().CreateObject("Child", &parent.transform());
  Probe* probe = child.AddComponent<Probe>();
  probe->label = "p";
  Ref<SceneObject> parentRef(&parent), childRef(&child);
  Ref<Probe> probeRef(probe);

  world().Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_EQ(world().Find("Parent"), nullptr) << "but no longer found";
  RunFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(Journal::lines().back(), "p.destroy");

  // A component destroyed on its own leaves its object alive.
  SceneObject& other = world().CreateObject("Other");
  Ref<Probe> lone(other.AddComponent<Probe>());
  engine::Destroy(lone.get());
  RunFrames(1);
  EXPECT_FALSE(lone);
  EXPECT_EQ(other.GetComponent<Probe>(), nullptr);

  // A delayed destroy waits for scaled time.
  Ref<SceneObject> later(&world().CreateObject("Later"));
  world().Destroy(*later, 0.5f);
  RunSeconds(0.4f);
  EXPECT_TRUE(later);
  RunSeconds(0.2f);
  EXPECT_FALSE(later);
}

// Whatever waits to be destroyed (an object, or a component on its own, now or after a delay) may
// go sooner with its tree: what waits then has nothing left to do, and the rest still goes.
TEST_F(ObjectsTest, WhatWaitsToBeDestroyedMayGoSoonerWithItsTree) {
  struct Scene {
    SceneObject& parent;
    SceneObject& child;
    Probe& probe;  // on the child
  };
  struct Case {
    const char* name;
    std::function<void(engine::World&, Scene&)> destroy;
  };
  using W = engine::World;
  const Case cases[] = {
      {"child queued, parent at once",
       [](W& w, Scene& s) {
         w.Destroy(s.child);
         w.DestroyImmediate(s.parent);
       }},
      {"child queued, child at once",
       [](W& w, Scene& s) {
         w.Destroy(s.child);
         w.DestroyImmediate(s.child);
       }},
      {"component queued, parent at once",
       [](W& w, Scene& s) {
         w.Destroy(s.probe);
         w.DestroyImmediate(s.parent);
       }},
      {"component queued, its object at once",
       [](W& w, Scene& s) {
         w.Destroy(s.probe);
         w.DestroyImmediate(s.child);
       }},
      {"component after a delay, its object at the frame's end",
       [](W& w, Scene& s) {
         w.Destroy(s.probe, 0.2f);
         w.Destroy(s.child);
       }},
      {"component after a delay, parent at once",
       [](W& w, Scene& s) {
         w.Destroy(s.probe, 0.2f);
         w.DestroyImmediate(s.parent);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal::Clear();
    SceneObject& parent = world().CreateObject("Parent");
    SceneObject& child = world().CreateObject("Child", &parent.transform());
    Probe* probe = child.AddComponent<Probe>();
    probe->label = "p";
    SceneObject& other = world().CreateObject("Other");
    Ref<Probe> stays(other.AddComponent<Probe>());
    engine::Destroy(stays.get(), 0.5f);  // still waiting after the tree went
    Scene scene{parent, child, *probe};
    c.destroy(world(), scene);
    RunSeconds(0.3f);
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "p.destroy"), 1);
    EXPECT_TRUE(stays);
    RunSeconds(0.3f);
    EXPECT_FALSE(stays);
    world().DestroyImmediate(other);
    if (SceneObject* p = world().Find("Parent")) world().DestroyImmediate(*p);
  }
}

// Destroys another object at once from its own OnDestroy.
class Wrecker : public engine::Component {
 public:
  engine::Ref<SceneObject> target;
  void OnDestroy() override {
    Journal::Add("wrecker.destroy");
    if (target) world().DestroyImmediate(*target);
  }
};

TEST_F(ObjectsTest, AnObjectDestroyedAtOnceFromOnDestroyIsGoneOnce) {
  // A destroy holds what it works through while the hooks run: what a hook destroys at once must
  // not be freed under it.
  enum class Queued {
    WreckerObjectThenTarget,
    WreckerComponentAndTargetsProbe,
    WreckerComponentOnItsOwnObject,
    TreeAtOnceWreckingASibling,
    SceneUnloadedWreckingAnotherRoot
  };
  struct Case {
    const char* name;
    Queued queued;
  };
  const Case cases[] = {
      {"both objects queued, the wrecker's first", Queued::WreckerObjectThenTarget},
      {"the wrecker and the target's probe queued", Queued::WreckerComponentAndTargetsProbe},
      {"the wrecker queued, its own object the target", Queued::WreckerComponentOnItsOwnObject},
      {"a tree at once, the wrecker's hook taking a sibling", Queued::TreeAtOnceWreckingASibling},
      {"their scene unloaded, the wrecker's hook taking another root", Queued::SceneUnloadedWreckingAnotherRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal::Clear();
    SceneObject& root = world().CreateObject("Root");
    const bool inTree = c.queued == Queued::TreeAtOnceWreckingASibling;
    SceneObject& a = world().CreateObject("A", inTree ? &root.transform() : nullptr);
    SceneObject& b = world().CreateObject("B", inTree ? &root.transform() : nullptr);
    Wrecker* wrecker = a.AddComponent<Wrecker>();
    Probe* probe = b.AddComponent<Probe>();
    probe->label = "b";
    Ref<SceneObject> aRef(&a), bRef(&b);
    switch (c.queued) {
      case Queued::WreckerObjectThenTarget:
        wrecker->target = Ref<SceneObject>(&b);
        world().Destroy(a);
        world().Destroy(b);
        break;
      case Queued::WreckerComponentAndTargetsProbe:
        wrecker->target = Ref<SceneObject>(&b);
        engine::Destroy(wrecker);
        engine::Destroy(probe);
        break;
      case Queued::WreckerComponentOnItsOwnObject:
        wrecker->target = Ref<SceneObject>(&a);
        engine::Destroy(wrecker);
        break;
      case Queued::TreeAtOnceWreckingASibling:
        wrecker->target = Ref<SceneObject>(&b);
        world().DestroyImmediate(root);
        break;
      case Queued::SceneUnloadedWreckingAnotherRoot:
        wrecker->target = Ref<SceneObject>(&b);
        ASSERT_TRUE(world().LoadSceneNow("First"));
        break;
    }
    RunFrames(2);
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "wrecker.destroy"), 1);
    const bool ownObject = c.queued == Queued::WreckerComponentOnItsOwnObject;
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "b.destroy"), ownObject ? 0 : 1);
    if (ownObject) {
      EXPECT_FALSE(aRef);
      EXPECT_TRUE(bRef);
    } else {
      EXPECT_FALSE(bRef);
    }
    if (aRef) world().DestroyImmediate(*aRef);
    if (bRef) world().DestroyImmediate(*bRef);
    if (SceneObject* r = world().Find("Root")) world().DestroyImmediate(*r);
  }
}

namespace {

enum class Phase { Start, Frame, PhysicsStep, LateFrame, Gui };

// Journals each of the hooks it is given, and destroys its target at once in the first one of
// `wreckIn` (journalling whether the target's reference reads as empty straight after). With a
// `part`, that hook destroys the part and loads a scene at once, which runs the destroys queued.
class HookCounter : public engine::Component {
 public:
  std::string label;
  engine::Ref<SceneObject> target;
  engine::Ref<engine::Component> part;
  std::optional<Phase> wreckIn;
  void OnStart() override { Heard(Phase::Start, "start"); }
  void OnFrame() override { Heard(Phase::Frame, "frame"); }
  void OnPhysicsStep() override { Heard(Phase::PhysicsStep, "physics"); }
  void OnLateFrame() override { Heard(Phase::LateFrame, "late"); }
  void OnGui() override { Heard(Phase::Gui, "gui"); }

 private:
  void Heard(Phase hook, const char* name) {
    Journal::Add(label + "." + name);
    if (wreckIn != hook) return;
    if (target) {
      world().DestroyImmediate(*target);
      Journal::Add(target ? "target still set" : "target gone");
    }
    if (part) {
      world().Destroy(*part);
      world().LoadSceneNow("Extra", engine::LoadSceneMode::Additive);
      Journal::Add(part ? "target still set" : "target gone");
    }
  }
};

}  // namespace

TEST_F(ObjectsTest, AHookDestroyingAnotherObjectAtOnceLeavesTheRestOfItsPhaseToRun) {
  // A destroys B at once from one of its hooks, B heard before A or after it, C after both: B's
  // object, or B alone and a scene loaded at once. C still hears that hook in that frame (and every
  // one after), B never again, and A's reference to B reads as empty at once.
  const std::pair<Phase, const char*> hooks[] = {{Phase::Start, "start"},
                                                 {Phase::Frame, "frame"},
                                                 {Phase::PhysicsStep, "physics"},
                                                 {Phase::LateFrame, "late"},
                                                 {Phase::Gui, "gui"}};
  for (bool alone : {false, true})
  for (bool victimFirst : {true, false}) {
    for (const auto& [hook, name] : hooks) {
      SCOPED_TRACE(std::string(name) + (victimFirst ? ", B before A" : ", B after A") +
                   (alone ? ", B alone and a scene loaded at once" : ""));
      Journal::Clear();
      // Hooks are heard in the order the components came.
      SceneObject& a = world().CreateObject("A");
      SceneObject& b = world().CreateObject("B");
      SceneObject& c = world().CreateObject("C");
      HookCounter* victim = nullptr;
      if (victimFirst) victim = b.AddComponent<HookCounter>();
      auto* wrecker = a.AddComponent<HookCounter>();
      if (!victimFirst) victim = b.AddComponent<HookCounter>();
      victim->label = "b";
      wrecker->label = "a";
      if (alone) wrecker->part = Ref<engine::Component>(victim);
      else wrecker->target = Ref<SceneObject>(&b);
      wrecker->wreckIn = hook;
      c.AddComponent<HookCounter>()->label = "c";
      RunFrames(2);
      const auto& lines = Journal::lines();
      const std::string heard = std::string(".") + name;
      auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
      EXPECT_EQ(count("c" + heard), count("a" + heard));
      EXPECT_GE(count("a" + heard), 1);
      EXPECT_EQ(count("b" + heard), victimFirst ? 1 : 0);
      EXPECT_EQ(count("target gone"), 1);
      EXPECT_EQ(count("target still set"), 0);
      EXPECT_EQ(world().Find("B") == nullptr, !alone);
      world().DestroyImmediate(a);
      world().DestroyImmediate(c);
      if (alone) world().DestroyImmediate(b);
      while (SceneObject* extra = world().Find("ExtraRoot")) world().DestroyImmediate(*extra);
    }
  }
}

TEST_F(ObjectsTest, AnObjectPutUnderATreeBeingDestroyedGoesWithItAndNothingGoesUnderOneDestroyed) {
  // Put there by a hook of the tree's own destroy, the object is destroyed with the tree; put
  // there after the tree was destroyed at once (not yet freed), it stays where it was.
  class Adopter : public engine::Component {
   public:
    engine::Transform* child = nullptr;
    engine::Transform* parent = nullptr;
    bool inOnDestroy = true;
    void OnDestroy() override {
      if (inOnDestroy) child->SetParent(parent, false);
    }
    void OnFrame() override {
      if (inOnDestroy || !parent) return;
      world().DestroyImmediate(parent->root().object());
      child->SetParent(parent, false);
      parent = nullptr;
    }
  };
  for (bool inOnDestroy : {true, false}) {
    SCOPED_TRACE(inOnDestroy ? "from the tree's OnDestroy" : "after the tree was destroyed");
    Journal::Clear();
    log().Clear();
    SceneObject& root = world().CreateObject("Root");
    SceneObject& dying = world().CreateObject("Dying", &root.transform());
    SceneObject& outsider = world().CreateObject("Outsider");
    outsider.AddComponent<Probe>()->label = "outsider";
    Ref<SceneObject> outsiderRef(&outsider);
    SceneObject& host = inOnDestroy ? root : world().CreateObject("Host");
    auto* adopter = host.AddComponent<Adopter>();
    adopter->child = &outsider.transform();
    adopter->parent = &dying.transform();
    adopter->inOnDestroy = inOnDestroy;
    if (inOnDestroy) world().DestroyImmediate(root);
    RunFrames(2);
    EXPECT_EQ(world().Find("Root"), nullptr);
    if (inOnDestroy) {
      EXPECT_FALSE(outsiderRef);
      EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "outsider.destroy"), 1);
    } else {
      ASSERT_TRUE(outsiderRef);
      EXPECT_EQ(outsider.transform().parent(), nullptr);
      outsider.transform().SetPosition({1, 2, 0});  // reads no freed parent
      EXPECT_EQ(outsider.transform().position(), (engine::Vector3{1, 2, 0}));
      EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "which is destroyed"));
      world().DestroyImmediate(outsider);
      world().DestroyImmediate(host);
    }
  }
}

TEST_F(ObjectsTest, AMemberOfATreeBeingDestroyedThatAHookPutsUnderALiveObjectLeavesIt) {
  // The member's own OnDisable (or OnDestroy) moves it out of the tree: it is destroyed with the
  // tree all the same, and the live object keeps no child that is freed.
  class Runaway : public engine::Component {
   public:
    engine::Transform* to = nullptr;
    bool inOnDestroy = false;
    void OnDisable() override {
      if (!inOnDestroy) transform().SetParent(to, false);
    }
    void OnDestroy() override {
      Journal::Add("runaway.destroy");
      if (inOnDestroy) transform().SetParent(to, false);
    }
  };
  for (bool inOnDestroy : {false, true}) {
    SCOPED_TRACE(inOnDestroy ? "from OnDestroy" : "from OnDisable");
    Journal::Clear();
    SceneObject& live = world().CreateObject("Live");
    SceneObject& root = world().CreateObject("Root");
    SceneObject& member = world().CreateObject("Member", &root.transform());
    auto* runaway = member.AddComponent<Runaway>();
    runaway->to = &live.transform();
    runaway->inOnDestroy = inOnDestroy;
    Ref<SceneObject> memberRef(&member);
    world().DestroyImmediate(root);
    EXPECT_FALSE(memberRef);
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "runaway.destroy"), 1);
    EXPECT_TRUE(live.transform().children().empty());
    live.transform().SetPosition({1, 2, 0});  // reaches no freed child
    RunFrames(1);
    world().DestroyImmediate(live);
  }
}

namespace {

engine::Routine Steps(std::vector<std::string>* out, std::string name) {
  for (int i = 0; i < 3; ++i) {
    co_await engine::NextFrame{};
    out->push_back(name + std::to_string(i));
  }
}

engine::Routine OneFrame() { co_await engine::NextFrame{}; }

engine::Routine Until(std::function<bool()> condition) {
  engine::WaitUntil met{std::move(condition)};  // named: the compiler mishandles a temporary here
  co_await std::move(met);
}

engine::Routine StepThen(std::function<void()> then) {
  co_await engine::NextFrame{};
  then();
}

}  // namespace

TEST_F(ObjectsTest, ARoutineMayDestroyAnotherObjectAtOnceWhileTheRoutinesAreResumed) {
  // What a routine (or its wait's condition) destroys at once has routines of its own, and one
  // before it has just finished: the pass that resumes them goes on through the whole list.
  for (bool fromCondition : {true, false}) {
    SCOPED_TRACE(fromCondition ? "from a condition" : "from a routine's step");
    std::vector<std::string> out;
    SceneObject& a = world().CreateObject("A");
    SceneObject& b = world().CreateObject("B");
    Probe* host = a.AddComponent<Probe>();
    Probe* other = b.AddComponent<Probe>();
    RunFrames(1);
    host->StartRoutine(OneFrame());
    auto wreck = [&] { world().DestroyImmediate(b); };
    if (fromCondition) {
      host->StartRoutine(Until([wreck, asked = 0]() mutable {
        if (++asked == 2) wreck();  // asked first when the wait begins
        return false;
      }));
    } else {
      host->StartRoutine(StepThen(wreck));
    }
    other->StartRoutine(Steps(&out, "b"));
    host->StartRoutine(Steps(&out, "a"));
    RunFrames(4);
    EXPECT_EQ(out, (std::vector<std::string>{"a0", "a1", "a2"}));
    world().DestroyImmediate(a);
  }
}

TEST_F(ObjectsTest, RefsGoEmptyWhenTheirSceneUnloads) {
  ASSERT_TRUE(world().LoadSceneNow("First"));
  Ref<SceneObject> root(world().Find("Root"));
  ASSERT_TRUE(root);
  Ref<Probe> childProbe(world().Find("Child")->GetComponent<Probe>());
  EXPECT_EQ(childProbe->target.get(), root.get()) << "reference by name resolved";
  EXPECT_EQ(world().Find("Child")->transform().position(), (engine::Vector3{1, 2, 0}));

  world().LoadScene("Second");
  RunFrames(1);
  EXPECT_FALSE(root);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(world().activeSceneName(), "Second");
}

TEST_F(ObjectsTest, SingleAndAdditiveLoadsKeepKeptObjects) {
  SceneObject& keeper = world().CreateObject("Keeper");
  keeper.AddComponent<Probe>()->label = "keeper";
  world().DontDestroyOnLoad(keeper);
  std::vector<std::string> raised;
  world().sceneLoaded.Add([&](const std::string& name, engine::LoadSceneMode) { raised.push_back(name); });

  engine::SceneManager::LoadScene("First");
  EXPECT_EQ(world().Find("Root"), nullptr) << "a load waits for the end of the frame";
  RunFrames(1);
  ASSERT_NE(world().Find("Root"), nullptr);

  engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_NE(world().Find("Root"), nullptr) << "additive keeps the scene";
  EXPECT_NE(world().Find("ExtraRoot"), nullptr);
  EXPECT_EQ(world().activeSceneName(), "First");

  engine::SceneManager::LoadScene("Second");
  RunFrames(1);
  EXPECT_EQ(world().Find("Root"), nullptr);
  EXPECT_EQ(world().Find("ExtraRoot"), nullptr) << "single replaces additive scenes too";
  EXPECT_NE(world().Find("Keeper"), nullptr);
  EXPECT_EQ(raised, (std::vector<std::string>{"First", "Extra", "Second"}));
  auto& j = Journal::lines();
  for (const char* scene : {"keeper.loaded:First", "keeper.loaded:Extra", "keeper.loaded:Second"})
    EXPECT_NE(std::find(j.begin(), j.end(), scene), j.end()) << scene;
  EXPECT_TRUE(world().CanLoadScene("First"));
  EXPECT_FALSE(world().CanLoadScene("Nowhere"));
  EXPECT_FALSE(world().CanLoadScene("../scenes/First"));
}

TEST_F(ObjectsTest, TemplateWithReferencesInstantiatedTwice) {
  SceneObject* a = world().Instantiate("Panel", {1, 0, 0});
  SceneObject* b = world().Instantiate("Panel", {2, 0, 0});
  ASSERT_TRUE(a && b);
  for (SceneObject* panel : {a, b}) {
    Probe* p = panel->GetComponent<Probe>();
    SceneObject* button = &panel->transform().Find("Button")->object();
    EXPECT_EQ(p->target.get(), button) << "a copy's references point into that copy";
    EXPECT_EQ(p->peer.get(), button->GetComponent<Probe>());
    EXPECT_EQ(button->GetComponent<Probe>()->values, (std::vector<int>{1, 2, 3}));
  }
  EXPECT_EQ(b->transform().Find("Button")->position(), (engine::Vector3{2, -1, 0}));

  // A clone of a live object remaps its inner references the same way.
  SceneObject* c = world().Clone(*a);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<Probe>()->target.get(), &c->transform().Find("Button")->object());
  EXPECT_EQ(c->GetComponent<Probe>()->label, "panel");

  // A scene may build on a template and override its values.
  ASSERT_TRUE(world().LoadSceneNow("WithTemplate"));
  EXPECT_EQ(world().Find("Right")->GetComponent<Probe>()->value, 9);
  EXPECT_EQ(world().Find("Left")->GetComponent<Probe>()->value, 0);
}

TEST_F(ObjectsTest, TemplatesComeFromTheContentRootInHandAndANameThatFailedIsTriedAgain) {
  auto write = [](const TempDir& root, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(root / "templates");
    TempDir::Write(root / "templates" / (name + ".json"), text);
  };
  auto box = [](int value) {
    return R"({"name": "Box", "components": [{"type": "Probe", "value": )" + std::to_string(value) + "}]}";
  };
  TempDir first, second;
  write(first, "Box", box(1));
  write(second, "Box", box(2));
  write(second, "Bad", R"({"name": "Bad", "components": [{"type": "Probe", "colour": 1}]})");
  auto valueOf = [this](const char* name) {
    SceneObject* o = world().Instantiate(name);
    return o ? o->GetComponent<Probe>()->value : -1;
  };
  {
    testing_support::ContentSwap swap(first.path());
    EXPECT_EQ(valueOf("Box"), 1);
    EXPECT_EQ(valueOf("Box"), 1);
    EXPECT_EQ(valueOf("Late"), -1) << "not there yet";
    write(first, "Late", box(5));
    EXPECT_EQ(valueOf("Late"), 5) << "a template that was missing is looked for again";
  }
  {
    testing_support::ContentSwap swap(second.path());
    EXPECT_EQ(valueOf("Box"), 2) << "another root, its own template of that name";
    EXPECT_EQ(valueOf("Late"), -1);
    log().Clear();
    EXPECT_EQ(valueOf("Bad"), -1);
    EXPECT_EQ(valueOf("Bad"), -1);
    std::string file = second.path().filename().string() + "/templates/Bad.json: components[0](Probe): unknown field";
    auto lines = log().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const engine::LogLine& l) { return l.text.find(file) != std::string::npos; }),
              2)
        << "each build of a template that does not read says so with its file";
    EXPECT_EQ(valueOf("../second/templates/Box"), -1);
    EXPECT_TRUE(log().Contains("not a template name"));
  }
  testing_support::ContentSwap back(first.path());
  EXPECT_EQ(valueOf("Box"), 1);
  EXPECT_EQ(valueOf("Late"), 5);
}

TEST_F(ObjectsTest, MalformedContentIsReportedWithItsFile) {
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {"Broken", "scenes/Broken.json: line"},
      {"UnknownField", "scenes/UnknownField.json: objects[0].children[0].components[0](Probe): unknown field \"colour\""},
      {"Missing", "scene \"Missing\": no file"},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_FALSE(world().LoadSceneNow(c.scene));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.expected)) << c.scene;
  }
  EXPECT_EQ(world().Find("A"), nullptr) << "a failed load leaves nothing behind";
  EXPECT_EQ(world().Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(log().Contains("template \"NoSuchTemplate\""));
}

TEST_F(ObjectsTest, ValuesOutOfRangeAndNestingTooDeepAreErrorsNotCrashesOrWrappedNumbers) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"children": [)";
  deep += R"({"name": "A"})";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  struct Case {
    const char* name;
    std::string objects;
    const char* expected;
  } cases[] = {
      {"TooLarge", R"({"position": [1e400, 0]})", "not readable JSON"},
      {"FloatOverflow", R"({"position": [1e39, 0]})",
       "position: expected a number from -3.4028235E+38 to 3.4028235E+38, found 1e+39"},
      {"IntBelow", R"({"components": [{"type": "Probe", "value": -2147483649}]})", "value: expected a whole number from"},
      {"IntAbove", R"({"components": [{"type": "Probe", "values": [1, 1e19]}]})", "values[1]: expected a whole number"},
      {"Fraction", R"({"components": [{"type": "Probe", "value": 2.5}]})", "expected a whole number"},
      {"Layer", R"({"layer": 40})", "\"layer\" must be"},
      {"Scale", R"({"scale": -1e300})", "scale: expected a number from"},
      {"Deep", deep, "Deep.json: objects[0]: objects nest 129 levels deep below this object, deeper than 128"},
  };
  TempDir content;
  std::filesystem::create_directory(content / "scenes");
  for (const Case& c : cases)
    TempDir::Write(content / "scenes" / (std::string(c.name) + ".json"), R"({"objects": [)" + c.objects + "]}");
  testing_support::ContentSwap swap(content.path());
  for (const Case& c : cases) {
    log().Clear();
    EXPECT_FALSE(world().LoadSceneNow(c.name));
    std::string errors;
    for (const engine::LogLine& line : log().Lines())
      if (line.level == engine::LogLevel::Error) errors += line.text.substr(0, 300) + "\n";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.expected)) << c.name << ": " << errors;
  }

  // Asked for in a frame, a scene that is there but does not read stops the run; a missing one
  // is only an error.
  world().LoadScene("Nowhere");
  RunFrames(1);
  EXPECT_EQ(world().failure(), "");
  world().LoadScene("Layer");
  RunFrames(1);
  EXPECT_NE(world().failure().find("\"Layer\" could not be loaded"), std::string::npos) << world().failure();
  EXPECT_TRUE(world().quitRequested());
}

TEST_F(ObjectsTest, FrameRunsItsPhasesInOrder) {
  world().AddSystem<PhaseSystem>();
  SceneObject& o = world().CreateObject("Phases");
  auto* late5 = o.AddComponent<PhaseProbe>();
  late5->priority = 5;
  o.AddComponent<PhaseProbe>()->priority = -1;
  engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
  Journal::Clear();
  RunFrames(1);
  std::vector<std::string> expected = {"input", "physics", "physics", "world-step", "start", "start", "frame",
                                       "frame", "late-1", "late5", "draw", "gui", "gui", "present", "end"};
  EXPECT_EQ(Journal::lines(), expected);

  // At time scale 0 no physics step runs; frames still do.
  engine::Time::SetTimeScale(0);
  Journal::Clear();
  RunFrames(3);
  EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "physics"), 0);
  EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "frame"), 6);
}

// Late hooks run by priority and, within one, in the order their components were listed: enough
// of them, with their priorities spread, that a sort not keeping ties would tell.
TEST_F(ObjectsTest, LateHooksOfEqualPriorityRunInListedOrder) {
  SceneObject& o = world().CreateObject("Late");
  std::vector<PhaseProbe*> probes;
  for (int i = 0; i < 64; ++i) {
    probes.push_back(o.AddComponent<PhaseProbe>());
    probes.back()->priority = (i * 7) % 3;
  }
  RunFrames(1);
  Journal::Clear();
  std::vector<std::string> expected;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 64; ++i)
      if (probes[static_cast<size_t>(i)]->priority == p) {
        probes[static_cast<size_t>(i)]->name = "probe" + std::to_string(i);
        expected.push_back("late" + std::to_string(p) + " " + probes[static_cast<size_t>(i)]->name);
      }
  RunFrames(1);
  std::vector<std::string> late;
  for (const std::string& line : Journal::lines())
    if (line.starts_with("late")) late.push_back(line);
  EXPECT_EQ(late, expected);
}

// A component starts once, in the first frame it runs at the start phase, in the order components
// were registered: one woken ahead of the place the phase has reached starts in the same frame,
// one woken behind it or added during the phase in the next; one that sleeps through its frame
// waits, however long, for the frame after it wakes.
TEST_F(ObjectsTest, ComponentsStartOnceInTheirOrderWhenTheyFirstRun) {
  std::vector<SceneObject*> objects;
  std::vector<Starter*> starters;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    SceneObject& o = world().CreateObject(name);
    Starter* s = o.AddComponent<Starter>();
    s->label = name;
    objects.push_back(&o);
    starters.push_back(s);
  }
  auto object = [&](char name) -> SceneObject& { return *objects[static_cast<size_t>(name - 'a')]; };
  for (SceneObject* o : objects) o->SetActive(false);
  RunFrames(1);  // a frame asleep
  for (char woken : {'a', 'c', 'g', 'h'}) object(woken).SetActive(true);
  // a wakes e (ahead: this frame); c wakes b (behind: next frame) and adds x to a (next frame,
  // after b); e destroys c (behind, started) and g (ahead, not started: it never starts) at once,
  // and h still starts in this frame; h wakes f and puts it back to sleep (no start).
  starters[0]->then = [&] { object('e').SetActive(true); };
  starters[2]->then = [&] {
    object('b').SetActive(true);
    object('a').AddComponent<Starter>()->label = "x";
  };
  starters[4]->then = [&] {
    world().DestroyImmediate(object('c'));
    world().DestroyImmediate(object('g'));
  };
  starters[7]->then = [&] {
    object('f').SetActive(true);
    object('f').SetActive(false);
  };
  const long long first = engine::Time::frameCount() + 1;
  auto at = [&](std::initializer_list<const char*> labels, long long frame) {
    std::vector<std::string> lines;
    for (const char* label : labels) lines.push_back(std::string(label) + "@" + std::to_string(frame));
    return lines;
  };
  Journal::Clear();
  RunFrames(1);
  EXPECT_EQ(Journal::lines(), at({"a", "c", "e", "h"}, first));
  Journal::Clear();
  RunFrames(1);
  EXPECT_EQ(Journal::lines(), at({"b", "x"}, first + 1));
  // Woken and put back between frames: no start. Asleep for frames, then woken: it starts, once.
  object('d').SetActive(true);
  object('d').SetActive(false);
  Journal::Clear();
  RunFrames(5);
  EXPECT_TRUE(Journal::lines().empty()) << Journal::lines().front();
  object('f').SetActive(true);
  object('d').SetActive(true);
  RunFrames(1);
  object('d').SetActive(false);
  object('d').SetActive(true);
  object('f').SetActive(false);
  object('f').SetActive(true);
  RunFrames(2);
  EXPECT_EQ(Journal::lines(), at({"d", "f"}, first + 7));
}

TEST_F(ObjectsTest, ActivationDrivesEnableAndDisable) {
  SceneObject& parent = world().CreateObject("P");
  SceneObject& child = world().CreateObject("C", &parent.transform());
  parent.SetActive(false);
  Probe* p = child.AddComponent<Probe>();
  p->label = "c";
  EXPECT_TRUE(Journal::lines().empty()) << "nothing runs on an inactive object";
  parent.SetActive(true);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"c.create", "c.enable"}));
  p->SetEnabled(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(Journal::lines().back(), "c.disable") << "a disabled component stays quiet";
  EXPECT_EQ(world().FindObjectOfType<Probe>(), p);
  parent.SetActive(false);
  EXPECT_EQ(world().FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(world().FindObjectOfType<Probe>(true), p);
}

// Look-ups by type give what a dynamic cast gives, whatever the same classes were asked on before:
// by class and base class, by an interface beside the component, on this thread and another.
TEST_F(ObjectsTest, ComponentLookUpsFindWhatEachObjectHoldsByClassAndInterface) {
  SceneObject& car = world().CreateObject("Car");
  SceneObject& bare = world().CreateObject("Bare");
  EXPECT_EQ(car.GetComponent<Part>(), nullptr);
  EXPECT_EQ(car.GetComponent<Listening>(), nullptr);

  Part* part = car.AddComponent<Part>();
  Wheel* wheel = car.AddComponent<Wheel>();
  Horn* horn = car.AddComponent<Horn>();
  auto lookUps = [&] {
    EXPECT_EQ(car.GetComponent<Part>(), part);
    EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{part, wheel}));
    EXPECT_EQ(car.GetComponent<Wheel>(), wheel);
    EXPECT_EQ(car.GetComponent<Listening>(), static_cast<Listening*>(horn));
    EXPECT_EQ(car.GetComponent<Horn>(), horn);
    EXPECT_EQ(car.GetComponent<engine::Transform>(), &car.transform());
    EXPECT_EQ(bare.GetComponent<Part>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Listening>(), nullptr);
  };
  lookUps();
  std::thread other(lookUps);
  other.join();
  car.GetComponent<Listening>()->heard = 1;
  EXPECT_EQ(horn->heard, 1);

  // Added later, found; destroyed, gone (the object's other components stay found).
  Wheel* spare = bare.AddComponent<Wheel>();
  EXPECT_EQ(bare.GetComponent<Part>(), spare);
  engine::Destroy(part);
  RunFrames(1);
  EXPECT_EQ(car.GetComponent<Part>(), wheel);
  EXPECT_EQ(car.GetComponent<Wheel>(), wheel);

  // A transform of a derived kind is found as that kind; a plain one is not.
  SceneObject& widget = world().CreateObject("Widget");
  widget.ReplaceTransform(std::make_unique<WideTransform>());
  EXPECT_EQ(widget.GetComponent<WideTransform>(), &widget.transform());
  EXPECT_EQ(car.GetComponent<WideTransform>(), nullptr);
}

// Systems are found by their type and by the base they were registered under, in their own world.
TEST_F(ObjectsTest, SystemsAreFoundInTheWorldThatHoldsThem) {
  struct Base : engine::System {};
  struct Derived : Base {};
  struct Absent : engine::System {};
  engine::World other;
  EXPECT_EQ(other.GetSystem<Derived>(), nullptr);
  Derived& made = other.AddSystem<Derived>();
  EXPECT_EQ(other.GetSystem<Derived>(), &made);
  EXPECT_EQ(other.GetSystem<Base>(), nullptr);
  other.RegisterSystemAs<Base>(made);
  EXPECT_EQ(other.GetSystem<Base>(), &made);
  EXPECT_EQ(other.GetSystem<Absent>(), nullptr);
  EXPECT_EQ(world().GetSystem<Derived>(), nullptr);
  EXPECT_EQ(world().GetSystem<Base>(), nullptr);
}
