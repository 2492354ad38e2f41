#pragma once
// A pool of inactive copies of templates, handed out again and again so that nothing is made or
// destroyed while a race runs. A copy is free while inactive and in use while active: the pool
// hands out the first inactive copy of a key, and grows by one copy (beside the first) when every
// copy is in use. Copies bear exactly their template's name, and the name is the key.
//
//   pool.CreatePool(root);            // once
//   pool.Add("Spark", 20);            // prewarm
//   pool.spawnAtPoint("Spark", {x, y, 0});
//
// Scenes store a pool's contents as `ClassObjects` (key and copies placed in the scene); LoadPool
// turns them into the map. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PoolBase : public engine::Component {
 public:
  /// One key of a stored pool and its copies.
  struct PoollClass {
    PoollClass() = default;
    PoollClass(std::string key, std::vector<engine::Ref<engine::SceneObject>> value)
        : Key(std::move(key)), Value(std::move(value)) {}
    std::string Key;
    std::vector<engine::Ref<engine::SceneObject>> Value;

    template <class V>
    void Fields(V& v) {
      v("Key", Key);
      v("Value", Value);
    }
  };
  using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

  /// The pool's root (groups of prewarmed copies go under it) and an empty map. Once, before Add.
  void CreatePool(engine::SceneObject& root);
  /// Prewarms `count` copies of the template `name` under a new group "_" + name.
  void Add(const std::string& name, int count);
  /// One registered, inactive copy of the template `name` under `parent`; nullptr (and "Error
  /// loading " + name in the log) when the template cannot be made.
  engine::SceneObject* LoadObject(const std::string& name, engine::Transform* parent);
  /// One registered, inactive copy of a live object under `parent`; nullptr for nullptr.
  engine::SceneObject* LoadObject(const engine::SceneObject* original, engine::Transform* parent);
  /// An inactive copy for the key (made when all are in use; the caller activates it); nullptr
  /// when the key is unknown.
  engine::SceneObject* GetObject(const std::string& name);
  engine::SceneObject* GetObject(const engine::SceneObject* original);
  /// The key's list itself (nullptr for an unknown key).
  const ObjectList* allObjectsWithName(const std::string& name) const;

  /// A copy placed at a world point and activated; nullptr passes through.
  virtual engine::SceneObject* spawnAtPoint(const std::string& name, engine::Vector3 position);
  virtual engine::SceneObject* spawnAtPoint(engine::SceneObject* obj, engine::Vector3 position);
  /// A copy activated on `follow`, which it keeps following each frame while it stays active.
  virtual engine::SceneObject* spawnAtPoint(const std::string& name, engine::Transform* follow);
  virtual engine::SceneObject* spawnAtPoint(engine::SceneObject* obj, engine::Transform* follow);

  /// Adds every stored entry to the map.
  void LoadPool();
  /// Appends the map to the stored form (content tools), without clearing it first.
  void SavePool();
  const std::vector<PoollClass>& GetClassObjects() const { return ClassObjects; }

  template <class V>
  void Fields(V& v) {
    v("poolObject", poolObject);
    v("ClassObjects", ClassObjects);
  }

  engine::Ref<engine::SceneObject> poolObject;
  std::map<std::string, ObjectList> objects;
  std::vector<PoollClass> ClassObjects;

 protected:
  PoolBase() = default;
};

/// Takes the engine's clone mark "(Clone)" out of a name, everywhere it occurs.
std::string WithoutCloneMark(std::string name);
/// Makes a pooled object fit to be handed out again: no velocity left from its last use.
void ResetPooledMotion(engine::SceneObject& object);
