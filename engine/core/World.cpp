#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/LogListeners.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/TypeNumbers.h"

namespace engine {
namespace {

World* g_current = nullptr;

// How many rounds the loops below run before they give up on work that keeps asking for more.
constexpr int kTeardownPasses = 4;
constexpr int kLoadRounds = 16;
constexpr int kDestroyRounds = 8;

}  // namespace

size_t World::SystemSlotOf(const std::type_info& type) { return TypeNumber(TypeFamily::System, type); }

World::World() : routines_(std::make_unique<RoutineScheduler>(*this)) {
  previousWorld_ = g_current;
  g_current = this;
  scenes_[kKeptScene] = "DontDestroyOnLoad";
  activeSceneId_ = CreateSceneId("");
}

World::~World() {
  // Components may reach the world (and create objects) while they are torn down; a few passes
  // catch whatever their OnDestroy made.
  for (int pass = 0; pass < kTeardownPasses && !objects_.empty(); ++pass) {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
      if (o && !o->transform().parent()) roots.push_back(o.get());
    {
      DestroyScope scope(*this);
      for (SceneObject* root : roots)
        if (!root->destroyed_) DestroyImmediate(*root);
    }
    std::erase_if(objects_, [](const auto& o) { return !o; });
  }
  if (!objects_.empty())
    Log::Warning(std::to_string(objects_.size()) + " objects made while the world was torn down are still there after " +
                 std::to_string(kTeardownPasses) + " passes; they go without their OnDestroy");
  routines_->StopAll();
  objects_.clear();
  while (!systems_.empty()) systems_.pop_back();
  g_current = previousWorld_;
}

World& World::Current() {
  assert(g_current && "no engine world exists");
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

namespace {

// One of the scheduler's passes, which goes through its list by place: what a routine (or a
// wait's condition) destroys at once must leave that list as it stands until the pass ends (the
// end of the frame compacts it).
template <class Pass>
void RoutinePass(int& passes, Pass&& pass) {
  struct Held {
    int& passes;
    ~Held() { --passes; }
  } held{++passes};
  pass();
}

}  // namespace

// ---------------------------------------------------------------- the frame

void World::RunFrame(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  float clamped = std::min(unscaledDelta, time_.maximumDeltaTime);
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.deltaTime = clamped * time_.timeScale;
  time_.unscaledTime += unscaledDelta;
  time_.realtimeSinceStartup += unscaledDelta;
  time_.time += time_.deltaTime;

  LogListeners::DeliverPending();                        // log lines of every thread, on this one
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnInput();        // 1
  PhysicsSteps();                               // 2
  StartAndFrame();                              // 3
  RoutinePass(routinePasses_, [this] { routines_->ResumeFrameWaits(); });  // 4
  LateFrame();                                  // 5
  Draw();                                       // 6
  RoutinePass(routinePasses_, [this] { routines_->ResumeKind(detail::WaitKind::EndOfFrame); });  // 7
  EndOfFrameWork();                             // 8
}

void World::PhysicsSteps() {
  if (time_.timeScale <= 0) return;
  time_.physicsAccumulator += time_.deltaTime;
  const float dt = time_.fixedDeltaTime;
  // Never run away: at most the steps that the maximum frame delta allows.
  int maxSteps = std::max(1, static_cast<int>(time_.maximumDeltaTime * std::max(1.0f, time_.timeScale) / dt) + 1);
  int steps = 0;
  while (time_.physicsAccumulator + 1e-9 >= dt && steps < maxSteps) {
    time_.physicsAccumulator -= dt;
    ++steps;
    time_.inPhysicsStep = true;
    time_.fixedTime += dt;
    {
      DestroyScope scope(*this);
      for (size_t i = 0; i < physicsList_.size(); ++i) {
        Component* c = physicsList_[i];
        if (c && c->running_ && !c->destroyed_) c->OnPhysicsStep();
      }
    }
    RoutinePass(routinePasses_, [this] { routines_->ResumeKind(detail::WaitKind::PhysicsStep); });
    // By index: a system made during the phase (the first sound of a contact) joins the list.
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnPhysicsStep(dt);
    time_.inPhysicsStep = false;
  }
  if (steps == maxSteps && time_.physicsAccumulator > dt) time_.physicsAccumulator = 0;
}

void World::StartAndFrame() {
  // What a hook destroys at once is freed when the phase ends: the lists stay as they are under
  // the loops (a component after it still hears this frame's hook).
  DestroyScope scope(*this);
  // Each component registered before this phase is looked at once, in the order of registration:
  // one registered during it, or enabled behind the place reached, starts in the next frame. The
  // place is kept by order, not index, since a start may enable, add or destroy components.
  const uint64_t registered = nextStartOrder_;
  for (auto it = startList_.begin(); it != startList_.end() && (*it)->startOrder_ < registered;) {
    Component* c = *it;
    if (c->destroyed_ || c->started_ || !c->running_) {
      ++it;
      continue;
    }
    c->started_ = true;
    const uint64_t order = c->startOrder_;
    c->OnStart();
    it = StartPlaceAfter(order);
  }
  std::erase_if(startList_, [](Component* c) {
    const bool waits = !c->destroyed_ && !c->started_ && c->running_;
    c->startQueued_ = waits;
    return !waits;
  });
  for (size_t i = 0; i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (c && c->running_ && c->started_ && !c->destroyed_) c->OnFrame();
  }
}

void World::LateFrame() {
  DestroyScope scope(*this);  // the priorities' list holds the components until the phase ends
  // Each priority asked once, not at every comparison; the storage is taken over (a late hook
  // that runs a frame of its own gets fresh storage) and handed back. Equal priorities run in
  // listed order: with the place in the list as the second key no two entries tie, so a sort in
  // place gives that order without the buffer a stable sort takes anew each frame.
  std::vector<LateEntry> late = std::move(lateOrder_);
  late.clear();
  for (Component* c : lateList_)
    if (c && c->running_ && c->started_ && !c->destroyed_)
      late.push_back({c->LateFramePriority(), static_cast<uint32_t>(late.size()), c});
  auto before = [](const LateEntry& a, const LateEntry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.listed < b.listed;
  };
  if (!std::is_sorted(late.begin(), late.end(), before)) std::sort(late.begin(), late.end(), before);
  for (const LateEntry& e : late)
    if (e.component->running_ && !e.component->destroyed_) e.component->OnLateFrame();
  lateOrder_ = std::move(late);
}

void World::Draw() {
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnDraw();
  {
    DestroyScope scope(*this);
    for (size_t i = 0; i < guiList_.size(); ++i) {
      Component* c = guiList_[i];
      if (c && c->running_ && !c->destroyed_) c->OnGui();
    }
  }
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnPresent();
}

void World::EndOfFrameWork() {
  // Delayed destroys that are due join the queue.
  for (auto& [ref, at] : delayedDestroys_) {
    if (ref && time_.time >= at) {
      Destroy(*ref);
      ref.Reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const auto& d) { return !d.first; });
  RunDestroys();
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnEndFrame();
  // Scene loads asked for during this frame, in order; a load may ask for another.
  for (int round = 0; round < kLoadRounds && !pendingLoads_.empty(); ++round) {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
      if (load.unload) {
        for (auto& [id, name] : scenes_)
          if (name == load.name && id != kKeptScene) {
            DoUnload(id);
            break;
          }
      } else if (!DoLoad(load.name, load.mode) && SceneBuilder::SceneExists(load.name)) {
        // The scene is there but does not read: waiting for it would leave the game on the
        // scene before it for ever.
        Fail("the scene \"" + load.name + "\" could not be loaded (see the errors above)");
      }
    }
    RunDestroys();
  }
  if (!pendingLoads_.empty()) {
    std::string names;
    for (const PendingLoad& load : pendingLoads_) names += (names.empty() ? "\"" : ", \"") + load.name + "\"";
    Log::Warning("scene loads kept asking for more loads for " + std::to_string(kLoadRounds) + " rounds in one frame; " +
                 names + " waits for the next frame");
  }
  routines_->Compact();
}

// ---------------------------------------------------------------- objects

SceneObject& World::AdoptObject(std::unique_ptr<SceneObject> object) {
  object->sceneId_ = activeSceneId_;
  objects_.push_back(std::move(object));
  ++contentsChanged_;
  SceneObject& added = *objects_.back();
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnObjectAdded(added);
  return added;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  SceneObject& o = AdoptObject(std::make_unique<SceneObject>(*this, std::move(name)));
  Register(o.transform());
  if (parent) o.transform().SetParent(parent, false);
  o.awake_ = true;
  o.transform().created_ = true;
  o.transform().running_ = o.activeInHierarchy_;
  o.transform().started_ = true;
  return o;
}

void World::Register(Component& c) {
  ++contentsChanged_;
  if (c.object_->awake_)
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnComponentAttached(c);
  if (c.hooks_ & Component::kFrame) frameList_.push_back(&c);
  if (c.hooks_ & Component::kPhysicsStep) physicsList_.push_back(&c);
  if (c.hooks_ & Component::kLateFrame) lateList_.push_back(&c);
  if (c.hooks_ & Component::kGui) guiList_.push_back(&c);
  if (!dynamic_cast<Transform*>(&c)) {
    c.startOrder_ = nextStartOrder_++;
    c.startQueued_ = true;
    startList_.push_back(&c);
  }
}

void World::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_ || c.startOrder_ == 0) return;
  c.startQueued_ = true;
  startList_.insert(StartPlaceAfter(c.startOrder_), &c);
}

std::vector<Component*>::iterator World::StartPlaceAfter(uint64_t order) {
  return std::upper_bound(startList_.begin(), startList_.end(), order,
                          [](uint64_t o, const Component* c) { return o < c->startOrder_; });
}

void World::CallEnable(Component& c) {
  if (c.destroyed_ || c.running_ || !c.enabled_) return;
  c.running_ = true;
  QueueStart(c);
  c.OnEnable();
}

void World::CallDisable(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  c.OnDisable();
}

void World::Awaken(SceneObject& root) {
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
  }
  for (SceneObject* o : order) o->awake_ = true;
  for (SceneObject* o : order) {
    if (!o->activeInHierarchy_ || o->destroying_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_ || !o->activeInHierarchy_) continue;
      if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
      }
      if (o->activeInHierarchy_) CallEnable(*c);
    }
  }
}

void World::TellFlagsChanged(SceneObject& object) {
  for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnFlagsChanged(object);
}

void World::OnActiveChanged(SceneObject& o, bool active) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyed_) continue;
    if (active) {
      if (!o.activeInHierarchy_) return;
      if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
      }
      if (o.activeInHierarchy_) CallEnable(*c);
    } else {
      routines_->StopOwner(*c);
      CallDisable(*c);
    }
  }
}

void World::OnEnabledChanged(Component& c, bool enabled) {
  if (!c.object_->activeInHierarchy_) return;
  if (enabled) {
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    CallEnable(c);
  } else {
    CallDisable(c);
  }
}

void World::Destroy(SceneObject& object, float delay) {
  if (object.destroying_) return;
  if (delay > 0) {
    delayedDestroys_.emplace_back(Ref<SceneObject>(&object), time_.time + delay);
    return;
  }
  object.destroying_ = true;
  object.FlagsChanged();
  destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component, float delay) {
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("Destroy: a transform goes only with its object");
    return;
  }
  if (component.destroying_) return;
  component.destroying_ = delay <= 0;
  component.object().FlagsChanged();
  componentDestroyQueue_.emplace_back(&component, delay > 0 ? static_cast<float>(time_.time + delay) : 0.0f);
}

void World::DestroyImmediate(SceneObject& object) {
  object.destroying_ = true;
  object.FlagsChanged();
  DestroyScope scope(*this);
  DestroyTree(object);
}

World::DestroyScope::~DestroyScope() {
  if (--world.destroyDepth_ == 0) world.FreeDestroyed();
}

void World::FreeDestroyed() {
  if (destroyDepth_ > 0 || !listsDirty_) return;
  CompactLists();
  ForgetQueuedDestroys();
  for (SceneObject* o : ownersToTrim_)
    if (!o->destroyed_) o->RemoveDestroyedComponents();  // a hook may have taken the object too
  ownersToTrim_.clear();
  std::erase_if(objects_, [](const auto& o) { return o && o->destroyed_; });
  listsDirty_ = false;
  ++contentsChanged_;
}

void World::DestroyTree(SceneObject& root) {
  // Children first out of the hierarchy's hooks order: disable everything, then destroy.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    order.push_back(o);
    for (Transform* child : o->transform().children()) stack.push_back(&child->object());
  }
  for (SceneObject* o : order) {
    o->destroying_ = true;
    o->FlagsChanged();
    for (auto& c : o->components_) {
      routines_->StopOwner(*c);
      if (o->awake_) CallDisable(*c);
    }
  }
  for (SceneObject* o : order) {
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->created_) c->OnDestroy();
    }
  }
  for (SceneObject* o : order)
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnObjectDestroyed(*o);
  if (root.transform().parent()) {
    root.transform().LeaveParent();
    root.transform().PoseChanged();
  }
  // Gone from here on, though freed only when the destroy under way ends: references read as
  // empty at once.
  for (SceneObject* o : order) {
    o->destroyed_ = true;
    o->Forget();
    for (auto& c : o->components_) c->Forget();
  }
  // A hook may have put one of them under a live object: it leaves it, as it is freed.
  for (SceneObject* o : order) {
    Transform* parent = o->transform().parent();
    if (parent && !parent->object().destroyed_) {
      o->transform().LeaveParent();
      o->transform().PoseChanged();
    }
  }
  // A hook may have put a live object under one of them: it goes with them.
  std::vector<SceneObject*> adopted;
  for (SceneObject* o : order)
    for (Transform* child : o->transform().children())
      if (!child->object().destroyed_) adopted.push_back(&child->object());
  for (SceneObject* o : adopted)
    if (!o->destroyed_) DestroyTree(*o);
  listsDirty_ = true;
}

void World::RunDestroys() {
  DestroyScope scope(*this);
  // Components destroyed on their own.
  if (!componentDestroyQueue_.empty()) {
    std::vector<std::pair<Component*, float>> later;
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& [c, at] : queue) {
      if (at > 0 && time_.time < at) {
        later.emplace_back(c, at);
        continue;
      }
      if (c->destroyed_ || c->object_->destroying_) continue;
      routines_->StopOwner(*c);
      if (c->object_->awake_) CallDisable(*c);
      c->destroyed_ = true;
      if (c->created_) c->OnDestroy();
      c->Forget();
      // Freed with what this destroy frees: a phase under way (a hook that loads a scene at once)
      // still holds it in its lists.
      ownersToTrim_.push_back(c->object_);
      listsDirty_ = true;
    }
    componentDestroyQueue_.insert(componentDestroyQueue_.end(), later.begin(), later.end());
  }
  // Objects; destroying one may queue more.
  for (int round = 0; round < kDestroyRounds && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (SceneObject* o : queue)
      if (!o->destroyed_) DestroyTree(*o);
  }
  if (!destroyQueue_.empty())
    Log::Warning("destroyed objects still queue more after " + std::to_string(kDestroyRounds) + " rounds; " +
                 std::to_string(destroyQueue_.size()) + " wait for the next frame");
}

void World::ForgetQueuedDestroys() {
  // What waited to be destroyed may have gone with its tree: the queues would reach it once freed.
  std::erase_if(destroyQueue_, [](const SceneObject* o) { return o->destroyed_; });
  std::erase_if(componentDestroyQueue_, [](const auto& queued) { return queued.first->destroyed_; });
}

void World::CompactLists() {
  auto gone = [](Component* c) { return c->destroyed_; };
  std::erase_if(frameList_, gone);
  std::erase_if(physicsList_, gone);
  std::erase_if(lateList_, gone);
  std::erase_if(guiList_, gone);
  std::erase_if(startList_, gone);
  if (routinePasses_ == 0) routines_->Compact();
}

void World::DontDestroyOnLoad(SceneObject& object) {
  Transform& root = object.transform().root();
  root.object().sceneId_ = kKeptScene;
}

bool World::IsKept(const SceneObject& object) const { return object.sceneId() == kKeptScene; }

SceneObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->awake_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->awake_ && o->activeInHierarchy_ && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->awake_ && o->activeInHierarchy_ && o->tag() == tag) out.push_back(o.get());
  return out;
}

void World::BroadcastAppPause(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (!o || o->destroying_ || !o->activeInHierarchy_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k)
      if (o->components_[k]->running_) o->components_[k]->OnAppPause(paused);
  }
}

void World::BroadcastAppFocus(bool focused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (!o || o->destroying_ || !o->activeInHierarchy_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k)
      if (o->components_[k]->running_) o->components_[k]->OnAppFocus(focused);
  }
}

// ---------------------------------------------------------------- templates, clones

SceneObject* World::Arrive(SceneObject* made, const Pose* pose) {
  if (!made) return nullptr;
  if (pose) {
    made->transform().SetPosition(pose->position);
    made->transform().SetRotation(pose->rotation);
  }
  Awaken(*made);
  return made;
}

SceneObject* World::Instantiate(std::string_view templateName, Vector3 position, float rotation, Transform* parent) {
  const Pose pose{position, rotation};
  return Arrive(SceneBuilder(*this).BuildTemplate(std::string(templateName), parent), &pose);
}

SceneObject* World::Clone(const SceneObject& original, Transform* parent) {
  return Arrive(SceneBuilder(*this).CloneTree(original, parent), nullptr);
}

SceneObject* World::Clone(const SceneObject& original, Vector3 position, float rotation, Transform* parent) {
  const Pose pose{position, rotation};
  return Arrive(SceneBuilder(*this).CloneTree(original, parent), &pose);
}

// ---------------------------------------------------------------- scenes

int World::CreateSceneId(const std::string& name) {
  int id = nextSceneId_++;
  scenes_[id] = name;
  return id;
}

void World::LoadScene(std::string name, LoadSceneMode mode) { pendingLoads_.push_back({std::move(name), mode}); }

void World::UnloadScene(std::string name) { pendingLoads_.push_back({std::move(name), LoadSceneMode::Additive, true}); }

bool World::CanLoadScene(std::string_view name) const { return SceneBuilder::SceneExists(name); }

std::vector<std::string> World::loadedScenes() const {
  std::vector<std::string> out;
  for (const auto& [id, name] : scenes_)
    if (id != kKeptScene && !name.empty()) out.push_back(name);
  return out;
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  bool ok = DoLoad(name, mode);
  RunDestroys();
  return ok;
}

void World::DoUnload(int sceneId) {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->transform().parent() && o->sceneId_ == sceneId) roots.push_back(o.get());
  // One scope for the trees and what their hooks queued: everything is freed once, at its end.
  DestroyScope scope(*this);
  for (SceneObject* root : roots) DestroyTree(*root);
  scenes_.erase(sceneId);
  listsDirty_ = true;
  RunDestroys();
}

bool World::DoLoad(const std::string& name, LoadSceneMode mode) {
  SceneBuilder builder(*this);
  auto parsed = builder.ParseScene(name);
  if (!parsed) return false;
  if (mode == LoadSceneMode::Single) {
    std::vector<int> ids;
    for (auto& [id, n] : scenes_)
      if (id != kKeptScene) ids.push_back(id);
    for (int id : ids) DoUnload(id);
  }
  int previousActive = activeSceneId_;
  int id = CreateSceneId(name);
  activeSceneId_ = id;
  std::vector<SceneObject*> roots;
  if (!builder.BuildScene(*parsed, id, roots)) {
    DoUnload(id);
    activeSceneId_ = mode == LoadSceneMode::Single ? CreateSceneId("") : previousActive;
    return false;
  }
  if (mode == LoadSceneMode::Single) activeSceneName_ = name;
  else activeSceneId_ = previousActive;
  for (SceneObject* root : roots) Awaken(*root);
  Log::Info("scene loaded: " + name);
  sceneLoaded.Raise(name, mode);
  std::vector<Ref<Component>> kept;
  for (auto& o : objects_)
    if (o && !o->destroying_ && o->sceneId() == kKeptScene)
      for (auto& c : o->components_) kept.emplace_back(c.get());
  for (auto& c : kept)
    if (c && c->running_) c->OnSceneLoaded(name);
  return true;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) { return routines_->Start(owner, std::move(routine)); }

void World::StopRoutinesOf(const Component& owner) { routines_->StopOwner(owner); }

void Destroy(SceneObject* object, float delay) {
  if (object) object->world().Destroy(*object, delay);
}

void Destroy(Component* component, float delay) {
  if (component) component->world().Destroy(*component, delay);
}

}  // namespace engine
