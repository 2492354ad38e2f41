/*
 * Moves a stock of shadow wrappers between a free stack and a list of pairs. CastShadow takes a
 * wrapper off the stack for an owner, OnFrame gives it back once the owner is gone or switched
 * off, and Lay places the others from two ray hits. Owners do not report leaving; the pool notices
 * by checking them each frame. Pairing works before StartShadows, but laying and giving back begin
 * with it.
 */
#include "race/terrain/ShadowPool.h"

#include <algorithm>
#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(ShadowPool);

namespace {
NamedInstance<ShadowPool> thePool{"ShadowPool"};
}

void ShadowPool::ShadowObject::SetTransform(engine::Transform* owner) {
  _transform = owner;
  gameObject = owner ? &owner->object() : nullptr;
}

void ShadowPool::ShadowObject::Enable() {
  if (engine::Transform* t = shadow.get()) {
    t->object().SetActive(true);
    t->SetLocalScale({_size, _size, 0});
  }
  active = true;
}

void ShadowPool::ShadowObject::Disable() {
  if (engine::Transform* t = shadow.get()) t->object().SetActive(false);
  active = false;
}

namespace {
constexpr const char* kShadowTemplate = "Shadow";
}

ShadowPool& ShadowPool::instance() {
  if (ShadowPool* live = thePool.live()) return *live;
  ShadowPool& pool = thePool.get();
  // The root doubles as the sign of a stocked pool, so one that already has it is not filled
  // again.
  if (!pool.poolObject) {
    pool.CreatePool(pool.object());
    pool.Init(kShadows);
  }
  return pool;
}

void ShadowPool::SetInstance(ShadowPool* pool) { thePool.Set(pool); }

void ShadowPool::Init(int count) {
  layerCast = GameLayers::Mask(GameLayers::kGround);
  Add(kShadowTemplate, count);
  // Each copy taken is switched on while it is wrapped, so the next take finds another; all go
  // onto the stack switched off.
  std::vector<ShadowObject> taken;
  for (int i = 0; i < count; ++i) {
    engine::Transform* copy = GetShadow();
    if (!copy) break;  // the template is missing (logged): no shadows
    ShadowObject shadow;
    shadow.shadow = copy;
    shadow.sprite = copy->object().GetComponentInChildren<engine::CollectionSprite>(true);
    copy->object().SetActive(true);
    taken.push_back(std::move(shadow));
  }
  for (ShadowObject& shadow : taken) {
    shadow.Disable();
    shadowStack.push_back(std::move(shadow));
  }
}

engine::Transform* ShadowPool::GetShadow() {
  engine::SceneObject* copy = GetObject(kShadowTemplate);
  return copy ? &copy->transform() : nullptr;
}

// Nothing new is made here: once the stack is empty an owner gets nullptr. The wrapper comes off
// the stack inactive, and Lay switches it on.
engine::Transform* ShadowPool::CastShadow(engine::Transform& owner, float size) {
  if (shadowStack.empty()) return nullptr;
  ShadowObject shadow = std::move(shadowStack.back());
  shadowStack.pop_back();
  shadow.SetTransform(&owner);
  shadow.SetSize(size);
  engine::Transform* t = shadow.shadow.get();
  objectsWithShadow.push_back(std::move(shadow));
  return t;
}

Shadow* ShadowPool::Add(engine::Transform& t, float size) {
  ShadowPool& pool = instance();
  // The component starts with size 0, so its own routine asks for the shadow once the size below
  // is in.
  Shadow* shadow = t.object().AddComponent<Shadow>();
  shadow->size = size;
  pool.allObjects.emplace_back(shadow);
  return shadow;
}

void ShadowPool::StartShadows() { instance().isStarted = true; }

void ShadowPool::Remove(Shadow& shadow) {
  world().Destroy(shadow);
}

// Casts one ray down from where each owner stands now, so owners must be in place first. With
// maxHeight 10, an owner 12 above the ground loses its Shadow component and one 8 above keeps it.
void ShadowPool::DisableHighObjects(float maxHeight) {
  ShadowPool& pool = instance();
  std::erase_if(pool.allObjects, [&](engine::Ref<Shadow>& ref) {
    Shadow* shadow = ref.get();
    if (!shadow) return true;
    Vector2 at = shadow->transform().position().xy();
    if (engine::Physics2D::Raycast(at, {0, -1}, maxHeight, pool.layerCast)) return false;
    pool.Remove(*shadow);
    return true;
  });
}

void ShadowPool::DisableSizeLess(float minSize) {
  ShadowPool& pool = instance();
  std::erase_if(pool.allObjects, [&](engine::Ref<Shadow>& ref) {
    Shadow* shadow = ref.get();
    if (!shadow) return true;
    if (shadow->size > minSize) return false;
    pool.Remove(*shadow);
    return true;
  });
}

// With hits at (0, 0) and (2, 2) the angle is 45, and an owner at (1, 4) gets height 1 and alpha
// 0.6 - 3 / 15 = 0.4. The alpha reaches 0 at 9 units above the ground. For a falling slope, 45
// becomes 315, whose tangent is -1, so the height drops to the right.
ShadowPool::Placement ShadowPool::Place(Vector2 owner, Vector2 leftHit, Vector2 rightHit) {
  Vector2 v = rightHit - leftHit;
  float length = v.Length();
  // The clamp keeps a rounding error just past 1 from making acos return NaN; coinciding hits
  // count as level.
  float a = length > 0 ? std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * engine::kRad2Deg : 0;
  if (v.y < 0) a = 360 - a;
  Placement p;
  p.angle = a;
  p.y = (owner.x - leftHit.x) * std::tan(a * engine::kDeg2Rad) + leftHit.y;
  p.alpha = engine::Mathf::Clamp01(kGroundAlpha - (owner.y - p.y) / kFadeHeight);
  return p;
}

void ShadowPool::OnFrame() {
  if (!isStarted) return;
  // The shadows are only seen: in a world without a render pass they are paired and given back
  // as ever, but not laid on the ground (each frame lays them anew from where their owners are).
  // In frames that draw nothing, only a shadow still hidden is laid (it shows the first time it
  // finds ground, which a later frame cannot tell): the others are laid when a frame draws.
  engine::RenderSystem* render = world().GetSystem<engine::RenderSystem>();
  const bool drawn =
      render && render->DrawsOrLater(*this, [](engine::Component& pool) { static_cast<ShadowPool&>(pool).LayShown(); });
  for (size_t i = 0; i < objectsWithShadow.size();) {
    ShadowObject& pair = objectsWithShadow[i];
    engine::SceneObject* ownerObject = pair.ownerObject();
    // A switched-off owner still has its transform, so its object's state is tested too. Its next
    // OnEnable asks for a shadow afresh.
    if (!pair.transform() || !ownerObject || !ownerObject->activeInHierarchy()) {
      ShadowObject released = std::move(pair);
      // The next pair slides into this slot, so i stays as it is after the erase.
      objectsWithShadow.erase(objectsWithShadow.begin() + static_cast<std::ptrdiff_t>(i));
      released.Disable();
      shadowStack.push_back(std::move(released));
      continue;
    }
    if (render && (drawn || !pair.active)) Lay(pair);
    ++i;
  }
}

void ShadowPool::LayShown() {
  for (ShadowObject& pair : objectsWithShadow)
    if (pair.active && pair.transform()) Lay(pair);
}

void ShadowPool::Lay(ShadowObject& pair) {
  Vector3 at = pair.transform()->position();
  hit1 = engine::Physics2D::Raycast({at.x - kRaySide, at.y + kRaySide}, {0, -1}, kRayLength, layerCast, -1, 1);
  hit2 = engine::Physics2D::Raycast({at.x + kRaySide, at.y + kRaySide}, {0, -1}, kRayLength, layerCast, -1, 1);
  engine::CollectionSprite* sprite = pair.sprite.get();
  engine::Transform* shadow = pair.shadow.get();
  if (hit1 && hit2 && shadow) {
    Placement p = Place(at.xy(), hit1.point, hit2.point);
    shadow->SetPosition({at.x, p.y, shadow->position().z});
    shadow->SetRotation(p.angle);
    if (sprite) sprite->SetColor({0, 0, 0, p.alpha});
    // Shown only after place and colour are set, so it does not appear where it last lay.
    if (!pair.active) pair.Enable();
  } else if (sprite) {
    // One missing hit is enough, as at the edge of the ground. The shadow is cleared by alpha and
    // keeps its active state, so it comes back as soon as both rays hit again.
    sprite->SetColor({0, 0, 0, 0});
  }
}

void ShadowPool::OnDestroy() {
  allObjects.clear();
  objectsWithShadow.clear();
  shadowStack.clear();
}
