/*
 * Sorts the measured objects into those left of the window, those inside it and those right of it,
 * and moves records between these sets as the followed transform travels. Collect fills
 * allTransforms; StartActivation then orders the records and deals them out, and from there
 * UpdateObjects runs every frame. StartActivation belongs after the last collection and runs once,
 * since it adds to the stacks without emptying them. Objects reported destroyed wait in
 * objectsToDestroy until the next update drops their records.
 */
#include "race/objects/ObjectsActivator.h"

#include <algorithm>
#include <cctype>

#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(ObjectsActivator);

using engine::SceneObject;
using engine::Transform;

namespace {
constinit SceneInstance<ObjectsActivator> theActivator;

// An object already being destroyed counts as gone even while its transform can still be reached.
bool Gone(const ObjectsActivator::TObject& record) {
  const Transform* t = record.transform.get();
  return !t || t->object().destroying();
}
}  // namespace

ObjectsActivator* ObjectsActivator::Create(Transform* follow, float distance) {
  engine::Camera* camera = engine::Camera::main();
  // With no main camera a plain object hosts the activator; distance() is then 0 and the window
  // shrinks to the followed point.
  SceneObject& host = camera ? camera->object() : engine::World::Current().CreateObject("ObjectsActivator");
  auto* made = host.AddComponent<ObjectsActivator>();
  theActivator.Take(*made);
  made->followTransform = follow;
  made->distanceToActivate = distance;
  made->mainCamera = camera;
  return made;
}

ObjectsActivator* ObjectsActivator::activator() { return theActivator.get(); }

// Passing nullptr releases the current activator, if there is one.
void ObjectsActivator::SetActivator(ObjectsActivator* activator) {
  if (activator) theActivator.Take(*activator);
  else if (ObjectsActivator* current = theActivator.get()) theActivator.Release(*current);
}

float ObjectsActivator::distance() const {
  const engine::Camera* camera = mainCamera.get();
  if (!camera) return 0;
  // Size times aspect is half the view's width. With size 5, aspect 2 and distanceToActivate 0.5
  // the result is 5 * 2 * 1.5 = 15, which reaches 5 beyond the view's edge at 10.
  return camera->orthographicSize() * camera->aspect() * (distanceToActivate + 1);
}

float ObjectsActivator::followX() const {
  const Transform* t = followTransform.get();
  return t ? t->position().x : 0;
}

void ObjectsActivator::Collect(SceneObject& o) {
  // Measured once: the object's own drawn extent, grown by every other active renderer below it.
  engine::Bounds bounds(o.transform().position(), {});
  // An object without a renderer of its own starts from a point at its position, and its children
  // alone give it an extent.
  auto* own = o.GetComponent<engine::Renderer>();
  if (own) bounds = own->bounds();
  for (engine::Renderer* r : o.GetComponentsInChildren<engine::Renderer>())
    if (r != own && r->enabled()) bounds.Encapsulate(r->bounds());
  // The offset is position minus drawn centre. An object at x 10 drawn from 11 to 15 has its
  // centre at 13, so it stores -3 and a half width of 2, and center() later gives 10 + 3 = 13.
  allTransforms.emplace_back(o.transform(), o.transform().position().x - bounds.center.x, bounds.extents.x);
  o.SetActive(false);
}

void ObjectsActivator::SetUntaggedSprites() {
  std::vector<SceneObject*> found;
  for (engine::CollectionSprite* sprite : world().FindObjectsOfType<engine::CollectionSprite>()) {
    SceneObject& o = sprite->object();
    if (!o.CompareTag("Untagged")) continue;
    const Transform* parent = o.transform().parent();
    if (parent) {
      std::string name = parent->object().name();
      // Lower-cased so that parents named "LevelObjects" and "objects_2" both match.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name.find("objects") == std::string::npos) continue;
    }
    // An object carrying several sprites must still end up with a single record.
    if (std::find(found.begin(), found.end(), &o) == found.end()) found.push_back(&o);
  }
  for (SceneObject* o : found) Collect(*o);
}

void ObjectsActivator::DeactivateObjectsWithTag(std::string_view tag) {
  for (SceneObject* o : world().FindObjectsWithTag(tag)) o->SetActive(false);
}

void ObjectsActivator::StartActivation() {
  const float x = followX(), d = distance();
  // Has to come before the sort, because the comparer reads each record's transform.
  std::erase_if(allTransforms, Gone);
  std::stable_sort(allTransforms.begin(), allTransforms.end(), positionComparer);
  // Walked from the right end, so the leftmost record finishes on top of rightStack and the loops
  // below meet the records from left to right.
  for (auto it = allTransforms.rbegin(); it != allTransforms.rend(); ++it) {
    it->transform->object().SetActive(false);
    rightStack.push_back(*it);
  }
  // With x 100 and d 15, records ending at or before 85 go to leftStack; the next loop then
  // activates those beginning at or before 115, and the rest stay on rightStack.
  while (!rightStack.empty() && rightStack.back().rightX() <= x - d) {
    leftStack.push_back(rightStack.back());
    rightStack.pop_back();
  }
  while (!rightStack.empty() && rightStack.back().leftX() <= x + d) {
    activeTrans.push_back(rightStack.back());
    rightStack.pop_back();
    activeTrans.back().transform->object().SetActive(true);
  }
  _isStart = true;
}

void ObjectsActivator::DestroyedTransform(Transform* t) {
  if (t) objectsToDestroy.emplace_back(t);
}

bool ObjectsActivator::ReportedDestroyed(const Transform* t) const {
  for (const auto& ref : objectsToDestroy)
    if (ref.get() == t) return true;
  return false;
}

void ObjectsActivator::DropGoneTops(std::vector<TObject>& stack) {
  while (!stack.empty() && Gone(stack.back())) stack.pop_back();
}

void ObjectsActivator::UpdateObjects() {
  // The window is read again only where it may have moved: after an object switched on or off
  // (its hooks ran); an object already as asked runs none.
  float x = followX(), d = distance();
  auto setActive = [&](SceneObject& o, bool active) {
    const bool before = o.activeInHierarchy();
    o.SetActive(active);
    if (o.activeInHierarchy() != before) {
      x = followX();
      d = distance();
    }
  };
  // Compacts the list in place. If the second of three records leaves, the third is copied to
  // index 1, kept ends at 2 and the tail is cut off after the loop.
  size_t kept = 0;
  for (size_t i = 0; i < activeTrans.size(); ++i) {
    TObject& record = activeTrans[i];
    if (Gone(record)) continue;
    SceneObject& o = record.transform->object();
    const float centre = record.center();
    if (ReportedDestroyed(record.transform.get())) {
      setActive(o, false);
    } else if (centre + record.size() < x - d) {
      setActive(o, false);
      leftStack.push_back(record);
    } else if (centre - record.size() > x + d) {
      setActive(o, false);
      rightStack.push_back(record);
    } else {
      // Every frame, so an object that switched itself off comes back while it is in the window.
      setActive(o, true);
      if (kept != i) activeTrans[kept] = record;
      ++kept;
    }
  }
  activeTrans.erase(activeTrans.begin() + static_cast<std::ptrdiff_t>(kept), activeTrans.end());
  objectsToDestroy.clear();
  // Gone tops are dropped before each test because leftX() and rightX() read the transform. A
  // record taken in here is only listed; the loop above switches its object on in the next update.
  for (DropGoneTops(rightStack); !rightStack.empty() && rightStack.back().leftX() <= followX() + distance();
       DropGoneTops(rightStack)) {
    activeTrans.push_back(rightStack.back());
    rightStack.pop_back();
  }
  for (DropGoneTops(leftStack); !leftStack.empty() && leftStack.back().rightX() >= followX() - distance();
       DropGoneTops(leftStack)) {
    activeTrans.push_back(leftStack.back());
    leftStack.pop_back();
  }
}

void ObjectsActivator::OnFrame() {
  if (_isStart) UpdateObjects();
}
