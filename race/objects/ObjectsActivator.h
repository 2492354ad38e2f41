#pragma once
// Keeps exactly the level objects near the camera active. The race set-up collects the level's
// objects once (each collection deactivates what it collects, so later ones see only what is
// left), then starts the activation: from then on, each frame, an object whose horizontal extent
// overlaps the window x ± distance around the followed transform is active, and every other one
// is inactive. Two stacks sorted by left edge hold everything outside the window and only their
// tops are tested, so a frame costs what is near the window, not what is in the level.
//
//   auto& a = *ObjectsActivator::Create(&camera.transform(), 3);
//   a.SetObjects<ObjectActor>();  a.SetObjects<Boosts>();  a.SetUntaggedSprites();
//   a.StartActivation();
//
// An object reported destroyed (broken, taken) while in the window is deactivated and dropped for
// good; one whose object no longer exists is dropped wherever it is. Main thread only.
#include <list>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
class Camera;
}

class ObjectsActivator : public engine::Component {
 public:
  /// One collected object, measured once: its drawn extent's half width and its offset from it.
  struct TObject {
    TObject(engine::Transform& t, float ds_, float size_) : transform(&t), ds(ds_), _size(size_) {}
    engine::Ref<engine::Transform> transform;
    float ds = 0;
    float _size = 0;
    float size() const { return _size; }
    /// Follow the object when it moves; only for records whose object exists.
    float center() const { return transform->position().x - ds; }
    float leftX() const { return center() - _size; }
    float rightX() const { return center() + _size; }
  };

  struct PositionComparer {
    bool operator()(const TObject& a, const TObject& b) const { return a.leftX() < b.leftX(); }
  };

  /// Adds an activator to the main camera's object and makes it the current one.
  static ObjectsActivator* Create(engine::Transform* follow, float distance);
  static ObjectsActivator* activator();
  static void SetActivator(ObjectsActivator* activator);

  /// Half the view's width × (distanceToActivate + 1).
  float distance() const;

  /// Collects (and deactivates) every active object carrying a T.
  template <class T>
  void SetObjects() {
    std::vector<engine::SceneObject*> found;
    world().ForEachObject([&](engine::SceneObject& o) {
      if (o.GetComponent<T>()) found.push_back(&o);
    });
    for (engine::SceneObject* o : found) Collect(*o);
  }
  /// Collects loose decoration sprites: untagged, at the top or under an "...objects..." parent.
  void SetUntaggedSprites();
  void DeactivateObjectsWithTag(std::string_view tag);
  void StartActivation();
  void DestroyedObject(engine::SceneObject& obj) { DestroyedTransform(&obj.transform()); }
  void DestroyedTransform(engine::Transform* t);
  void UpdateObjects();

  void OnFrame() override;

  float distanceToActivate = 0.5f;
  engine::Ref<engine::Transform> followTransform;
  engine::Ref<engine::Camera> mainCamera;
  std::vector<TObject> leftStack;   // back() is the top
  std::vector<TObject> rightStack;  // back() is the top
  std::vector<TObject> activeTrans;
  std::vector<engine::Ref<engine::Transform>> objectsToDestroy;
  std::vector<TObject> allTransforms;
  /// The order of the collected objects: by left edge.
  PositionComparer positionComparer;
  /// A place in a linked list of records; nothing uses it.
  std::list<TObject>::iterator node;
  bool _isStart = false;

 private:
  void Collect(engine::SceneObject& o);
  bool ReportedDestroyed(const engine::Transform* t) const;
  /// Drops stack tops whose objects are gone.
  static void DropGoneTops(std::vector<TObject>& stack);
  float followX() const;
};
