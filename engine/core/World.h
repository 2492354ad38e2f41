#pragma once
// The world: every live scene object, the time, the routines, the loaded scenes and the engine's
// systems (physics, drawing, input, sound), and the frame loop that runs them.
//
// One frame, in this order:
//  1. input and app events (systems' OnInput);
//  2. physics steps for the scaled time that has passed (none while the time scale is 0): for each
//     step, components' OnPhysicsStep, routines waiting for a step, then the systems' physics step
//     (the world steps, bodies write their poses, contacts and triggers are dispatched);
//  3. OnStart for components that have not started, then OnFrame;
//  4. routines waiting for a frame, frames, seconds or a condition;
//  5. OnLateFrame by priority;
//  6. drawing (systems' OnDraw), then OnGui, then the systems' OnPresent;
//  7. routines waiting for the end of the frame;
//  8. deferred destroys, then scene loads.
// Within a phase the systems run in the order they were added; a run of the app adds them in the
// order of its layers (engine/app/Layers.cpp), so input comes before the widgets that read it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// An engine service that takes part in the frame (physics, drawing, input, sound).
class System {
 public:
  virtual ~System() = default;
  /// Phase 1: read input and app events.
  virtual void OnInput() {}
  /// Phase 2, once per physics step of `dt` seconds, after components and routines.
  virtual void OnPhysicsStep(float /*dt*/) {}
  /// Phase 6: draw the frame (before OnGui).
  virtual void OnDraw() {}
  /// Phase 6: after OnGui (show the frame).
  virtual void OnPresent() {}
  /// Phase 8, after deferred destroys.
  virtual void OnEndFrame() {}
  /// A scene object is about to be destroyed (its components already had OnDestroy).
  virtual void OnObjectDestroyed(SceneObject&) {}
  /// A scene object joined the world, at the end of its list of objects (one being built from a
  /// scene or a template gets its components after this, before the phase that made it ends).
  virtual void OnObjectAdded(SceneObject&) {}
  /// A component was attached to an object already built.
  virtual void OnComponentAttached(Component&) {}
  /// Something that decides whether the object's components run or are drawn changed (already
  /// set): its activeInHierarchy or layer, its destroying mark, or a component's enabled flag or
  /// destroying mark.
  virtual void OnFlagsChanged(SceneObject&) {}
};

enum class LoadSceneMode { Single, Additive };

struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;           // scaled, of this frame (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  double physicsAccumulator = 0;
  long long frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
  /// The frames a second a window's frames are due at: the target, or 60 when none is set.
  int framesPerSecond() const { return targetFrameRate > 0 ? targetFrameRate : 60; }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the game's static accessors reach. The newest live world is current.
  static World& Current();
  static World* CurrentOrNull();

  // --- The frame ---
  /// Runs one frame with this much real time elapsed since the previous one.
  void RunFrame(float unscaledDelta);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // --- Objects ---
  /// A new empty object in the active scene (awake at once).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Destroys at the end of the frame, or `delay` seconds of scaled time later. Children go too.
  void Destroy(SceneObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  /// Destroys now (tests and scene unloads); never from inside a component's own hook.
  void DestroyImmediate(SceneObject& object);
  /// Keeps a root object (and its children) across single scene loads.
  void DontDestroyOnLoad(SceneObject& object);
  bool IsKept(const SceneObject& object) const;

  /// Live objects in creation order (destroyed ones are skipped).
  template <class F>
  void ForEachObject(F&& f, bool includeInactive = false) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
      SceneObject* o = objects_[i].get();
      if (o && !o->destroying_ && (includeInactive || o->activeInHierarchy_)) f(*o);
    }
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    for (const auto& o : objects_) {
      if (!o || o->destroying_ || !o->awake_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if ((found = o->GetComponent<T>())) break;
    }
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o || o->destroying_ || !o->awake_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  /// Counts the changes to the objects the world holds and the components they carry (an object
  /// added or freed, a component attached or freed): a list of components taken from the objects
  /// holds, up to their flags, while this stays.
  uint64_t contentsChanged() const { return contentsChanged_; }
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

  // --- Templates and clones ---
  /// Makes a template from content/templates by name; nullptr (and an error in the log) when it
  /// cannot be made.
  SceneObject* Instantiate(std::string_view templateName, Vector3 position = {}, float rotation = 0,
                           Transform* parent = nullptr);
  /// Copies a live object with its children and components (field values through Fields);
  /// references inside the copied tree point into the copy.
  SceneObject* Clone(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Clone(const SceneObject& original, Vector3 position, float rotation, Transform* parent = nullptr);

  // --- Scenes ---
  /// Loads a scene at the end of the frame. Single replaces every scene but the kept objects.
  void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
  bool CanLoadScene(std::string_view name) const;
  const std::string& activeSceneName() const { return activeSceneName_; }
  std::vector<std::string> loadedScenes() const;
  /// Unloads an additively loaded scene at the end of the frame.
  void UnloadScene(std::string name);
  /// Raised after a scene has loaded (name, mode).
  Event<const std::string&, LoadSceneMode> sceneLoaded;
  /// Loads a scene now (the app's first scene, tests). Returns false when it failed.
  bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  // --- Systems ---
  template <class S, class... A>
  S& AddSystem(A&&... args) {
    auto system = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *system;
    SetSystemSlot(SystemSlot<S>(), system.get());
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    const size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
  }
  template <class S>
  S& GetOrAddSystem() {
    if (S* s = GetSystem<S>()) return *s;
    return AddSystem<S>();
  }
  /// Registers a system under a base type as well (e.g. a backend under its interface).
  template <class Base, class S>
  void RegisterSystemAs(S& system) {
    SetSystemSlot(SystemSlot<Base>(), &system);
  }

  // --- App events ---
  void BroadcastAppPause(bool paused);
  void BroadcastAppFocus(bool focused);

  // --- Routines (used by Component and Routine) ---
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutinesOf(const Component& owner);

  /// Asks the app to stop after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Stops the app after this frame because the game cannot go on (a scene of the content that
  /// does not read); the run ends with the reason and a failure exit.
  void Fail(std::string reason) {
    if (failure_.empty()) failure_ = std::move(reason);
    quitRequested_ = true;
  }
  /// Empty unless Fail was called.
  const std::string& failure() const { return failure_; }

  // Internal: the component lifecycle, called by SceneObject and the content loader.
  void Register(Component& component);
  void Awaken(SceneObject& root);
  void OnActiveChanged(SceneObject& object, bool active);
  void OnEnabledChanged(Component& component, bool enabled);
  void TellFlagsChanged(SceneObject& object);
  SceneObject& AdoptObject(std::unique_ptr<SceneObject> object);
  int activeSceneId() const { return activeSceneId_; }
  int keptSceneId() const { return kKeptScene; }
  int CreateSceneId(const std::string& name);

 private:
  /// The number of a system type: one per type for the whole program, given on first use.
  static size_t SystemSlotOf(const std::type_info& type);
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = SystemSlotOf(typeid(S));
    return slot;
  }
  void SetSystemSlot(size_t slot, System* system) {
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = system;
  }

  struct Pose {
    Vector3 position;
    float rotation;
  };
  /// A tree just built from a template or a copy: takes the pose when one is given and wakes.
  SceneObject* Arrive(SceneObject* made, const Pose* pose);

  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    bool unload = false;
  };
  struct RoutineScheduler;
  static constexpr int kKeptScene = 1;

  void PhysicsSteps();
  void StartAndFrame();
  void LateFrame();
  void Draw();
  void EndOfFrameWork();
  void RunDestroys();
  void DestroyTree(SceneObject& object);
  // Held while a destroy works through objects it listed: a hook's DestroyImmediate then leaves
  // the freeing to the outermost one, which frees what was destroyed when it ends.
  struct DestroyScope {
    explicit DestroyScope(World& world) : world(world) { ++world.destroyDepth_; }
    ~DestroyScope();
    DestroyScope(const DestroyScope&) = delete;
    DestroyScope& operator=(const DestroyScope&) = delete;
    World& world;
  };
  /// Frees what has been destroyed, unless a destroy is under way (its scope frees it then).
  void FreeDestroyed();
  void CallEnable(Component& c);
  void QueueStart(Component& c);
  /// The first place in startList_ after every component registered at or before `order`.
  std::vector<Component*>::iterator StartPlaceAfter(uint64_t order);
  void CallDisable(Component& c);
  void CompactLists();
  /// Drops from the destroy queues what has been destroyed already (before it is freed).
  void ForgetQueuedDestroys();
  bool DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(int sceneId);

  TimeState time_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> frameList_, physicsList_, lateList_, guiList_;
  // The components that have not started and were running when last looked at, in the order they
  // were registered (startOrder_). One that was not running leaves it, and comes back when it is
  // enabled: a level keeps hundreds of components on inactive objects that never start.
  std::vector<Component*> startList_;
  uint64_t nextStartOrder_ = 1;
  // The late frame's running order (priority, component), kept between frames for its storage.
  struct LateEntry {
    int priority;
    uint32_t listed;  // its place among the late frame's components
    Component* component;
  };
  std::vector<LateEntry> lateOrder_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<std::pair<Component*, float>> componentDestroyQueue_;
  // The objects of components destroyed on their own, which lose them when the destroy under way
  // frees what it destroyed.
  std::vector<SceneObject*> ownersToTrim_;
  std::vector<std::pair<Ref<SceneObject>, double>> delayedDestroys_;
  std::vector<std::unique_ptr<System>> systems_;
  // Systems by a number for each system type (the frame path asks for them often: a look-up by
  // type would compare type names).
  std::vector<System*> systemSlots_;
  std::vector<PendingLoad> pendingLoads_;
  std::map<int, std::string> scenes_;  // loaded scenes by id
  std::string activeSceneName_;
  int activeSceneId_ = 0;
  int nextSceneId_ = 2;
  bool listsDirty_ = false;
  int destroyDepth_ = 0;
  int routinePasses_ = 0;  // the scheduler's passes under way (see CompactLists)
  uint64_t contentsChanged_ = 0;
  bool quitRequested_ = false;
  std::string failure_;
  std::unique_ptr<RoutineScheduler> routines_;
  World* previousWorld_ = nullptr;
};

/// Destroys at the end of the frame (a convenience over World::Destroy).
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);

}  // namespace engine
