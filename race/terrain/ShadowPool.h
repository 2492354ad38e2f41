#pragma once
// Soft shadows on the ground under cars, pick-ups and level objects. The pool makes a fixed stock
// of 100 shadow sprites (the template "Shadow") up front; an owner carrying a Shadow component
// takes one when it is switched on and gives it back when it is switched off or goes. Each frame
// after StartShadows, every paired shadow is laid on the ground under its owner, turned with the
// slope found by two short rays and fading as the owner rises; with no ground near it is clear.
// A world without a render pass sees no shadow: there they are paired but not laid; a render pass
// that draws no frame sees them only in the frames it draws, where they are laid.
#include <vector>

#include "core/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/pools/PoolBase.h"
#include "race/terrain/Shadow.h"

class ShadowPool : public PoolBase {
 public:
  static constexpr int kShadows = 100;
  /// The rays: length, and origins this far left and right of the owner and above it.
  static constexpr float kRayLength = 20;
  static constexpr float kRaySide = 1;
  /// Alpha at ground level, and its fall per unit of height.
  static constexpr float kGroundAlpha = 0.6f;
  static constexpr float kFadeHeight = 15;

  class ShadowObject {
   public:
    /// The owner; setting it also keeps the owner's object.
    engine::Transform* transform() const { return _transform.get(); }
    void SetTransform(engine::Transform* owner);
    engine::SceneObject* ownerObject() const { return gameObject.get(); }
    float size() const { return _size; }
    void SetSize(float size) { _size = size; }

    /// Shows the shadow at its size.
    void Enable();
    void Disable();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::SceneObject> gameObject;
    engine::Ref<engine::Transform> shadow;
    bool active = false;
    float _size = 1;
    engine::Ref<engine::CollectionSprite> sprite;
  };

  std::vector<engine::Ref<Shadow>> allObjects;
  std::vector<ShadowObject> objectsWithShadow;
  std::vector<ShadowObject> shadowStack;
  bool isStarted = false;
  engine::RaycastHit2D hit1, hit2;
  uint32_t layerCast = 0;

  /// The scene's pool, made with its stock on first use.
  static ShadowPool& instance();
  static void SetInstance(ShadowPool* pool);

  /// Makes `count` shadows from the template "Shadow" (under "_Shadow"), all free. The pool's root
  /// is set first (CreatePool).
  void Init(int count);
  /// The pool's next free copy of "Shadow"; nullptr when the template could not be made.
  engine::Transform* GetShadow();
  /// A free shadow paired with `owner` (hidden until it first finds ground); none when all are taken.
  engine::Transform* CastShadow(engine::Transform& owner, float size);

  /// Gives `t`'s object a Shadow of this size (it asks for its shadow a physics step later).
  static Shadow* Add(engine::Transform& t, float size);
  /// The pool's own Add: prewarms copies of a template.
  using PoolBase::Add;
  /// Starts placing the shadows each frame.
  static void StartShadows();
  /// Drops for good the shadows of owners with no ground within `maxHeight` below them.
  static void DisableHighObjects(float maxHeight);
  /// Drops for good the shadows of owners of size `minSize` or less.
  static void DisableSizeLess(float minSize);

  /// Where a shadow lies between two ground hits under an owner at x: its height, turn and alpha.
  struct Placement {
    float y = 0;
    float angle = 0;
    float alpha = 0;
  };
  static Placement Place(engine::Vector2 owner, engine::Vector2 leftHit, engine::Vector2 rightHit);

  void OnFrame() override;
  void OnDestroy() override;

 private:
  /// Lays a paired shadow under its owner (the owner is there).
  void Lay(ShadowObject& pair);
  /// Lays the shadows already shown, for a frame that comes to draw after its OnFrame.
  void LayShown();
  void Remove(Shadow& shadow);
};
