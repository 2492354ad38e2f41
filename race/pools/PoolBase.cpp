/*
 * Keeps lists of reusable scene objects by name and hands out one that is not in use. An object's
 * active flag is the only record of use: inactive means free, and switching it off gives it back.
 * Lists are filled by LoadPool from copies stored in the scene, or by CreatePool followed by Add,
 * and GetObject clones another copy when all are busy. The spawnAtPoint overloads build on
 * GetObject to place, still and activate an object, optionally starting a routine that makes it
 * follow a transform.
 */
#include "race/pools/PoolBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

std::string WithoutCloneMark(std::string name) {
  static constexpr std::string_view kMark = "(Clone)";
  // The search resumes at the erased position, so repeated marks go too: "Box(Clone)(Clone)"
  // becomes "Box".
  for (size_t at = name.find(kMark); at != std::string::npos; at = name.find(kMark, at)) name.erase(at, kMark.size());
  return name;
}

void ResetPooledMotion(SceneObject& object) {
  if (auto* body = object.GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}

void PoolBase::CreatePool(SceneObject& root) {
  poolObject = &root;
  // Only the lists are emptied; the objects they referred to are not destroyed here.
  objects.clear();
}

void PoolBase::Add(const std::string& name, int count) {
  SceneObject* root = poolObject.get();
  if (!root) {
    engine::Log::Info("Create Pool before adding objects to it.");
    return;
  }
  SceneObject& group = world().CreateObject("_" + name);
  // Copies of one name share a group under the root, and GetObject later puts extra clones beside
  // them.
  group.transform().SetParent(&root->transform(), true);
  for (int i = 0; i < count; ++i) LoadObject(name, &group.transform());
}

SceneObject* PoolBase::LoadObject(const std::string& name, Transform* parent) {
  SceneObject* copy = world().Instantiate(name);
  if (!copy) {
    engine::Log::Error("Error loading " + name);
    return nullptr;
  }
  // The made object is the copy itself: register it as algorithm 2 registers a clone.
  copy->SetName(WithoutCloneMark(copy->name()));
  if (parent) copy->transform().SetParent(parent, true);
  objects[copy->name()].emplace_back(copy);
  // A new copy starts out free, so a caller of GetObject must activate it.
  copy->SetActive(false);
  return copy;
}

SceneObject* PoolBase::LoadObject(const SceneObject* original, Transform* parent) {
  if (!original) return nullptr;
  SceneObject* copy = world().Clone(*original);
  if (!copy) return nullptr;
  copy->SetName(WithoutCloneMark(copy->name()));
  if (parent) copy->transform().SetParent(parent, true);
  // Filed under the original's name, so a clone made by GetObject joins the list its original is
  // looked up in.
  objects[original->name()].emplace_back(copy);
  copy->SetActive(false);
  return copy;
}

SceneObject* PoolBase::GetObject(const std::string& name) {
  auto it = objects.find(name);
  if (it == objects.end()) return nullptr;
  ObjectList& list = it->second;
  SceneObject* first = nullptr;
  for (const Ref<SceneObject>& ref : list) {
    SceneObject* o = ref.get();
    // Destroyed entries stay in the list and are skipped, so its length may exceed the number of
    // usable copies.
    if (!o || o->destroying()) continue;
    if (!first) first = o;
    if (!o->activeSelf()) return o;
  }
  if (!first) return nullptr;
  // Every live copy is in use, so the first serves as the template for one more. With no live copy
  // there is nothing to clone, and the result is null.
  return LoadObject(first, first->transform().parent());
}

SceneObject* PoolBase::GetObject(const SceneObject* original) {
  return original ? GetObject(original->name()) : nullptr;
}

const PoolBase::ObjectList* PoolBase::allObjectsWithName(const std::string& name) const {
  auto it = objects.find(name);
  return it == objects.end() ? nullptr : &it->second;
}

SceneObject* PoolBase::spawnAtPoint(const std::string& name, Vector3 position) {
  return spawnAtPoint(GetObject(name), position);
}

SceneObject* PoolBase::spawnAtPoint(SceneObject* obj, Vector3 position) {
  if (!obj) return nullptr;
  // Position and motion are set while a pooled object is still inactive, so it does not appear
  // where it was last used.
  obj->transform().SetPosition(position);
  ResetPooledMotion(*obj);
  obj->SetActive(true);
  return obj;
}

SceneObject* PoolBase::spawnAtPoint(const std::string& name, Transform* follow) {
  return spawnAtPoint(GetObject(name), follow);
}

namespace {

engine::Routine Follow(Ref<SceneObject> obj, Ref<Transform> follow) {
  for (;;) {
    co_await engine::NextFrame{};
    SceneObject* o = obj.get();
    Transform* target = follow.get();
    // Ends once the object is switched off or either side is gone; the object then stays at its
    // last position.
    if (!o || !o->activeSelf() || !target) co_return;
    o->transform().SetPosition(target->position());
  }
}

}  // namespace

SceneObject* PoolBase::spawnAtPoint(SceneObject* obj, Transform* follow) {
  if (!obj) return nullptr;
  // Placed at once because Follow first moves it on the next frame. Without a transform to follow,
  // the object is shown where it already is.
  if (follow) obj->transform().SetPosition(follow->position());
  ResetPooledMotion(*obj);
  obj->SetActive(true);
  if (follow) StartRoutine(Follow(obj, follow));
  return obj;
}

void PoolBase::LoadPool() {
  for (const PoollClass& entry : ClassObjects) {
    ObjectList& list = objects[entry.Key];
    // Appends, so stored entries that share a key merge into one list.
    list.insert(list.end(), entry.Value.begin(), entry.Value.end());
  }
}

void PoolBase::SavePool() {
  for (const auto& [key, list] : objects) ClassObjects.emplace_back(key, list);
}
