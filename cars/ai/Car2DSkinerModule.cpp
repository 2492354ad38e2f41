/*
 * Changes an opponent's look as it takes damage and fades a car into a ghost. The health callback
 * enters through the two-argument CheckBodyDetail, which either redraws the body with a new damage
 * digit or hands it to DestroyElement. Init leaves the dressing to the player skin's shared
 * routine.
 */
#include "cars/ai/Car2DSkinerModule.h"

#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "core/effects/DisableOnInvisible.h"

// Sprites turn half transparent and drop 20 sorting steps, so order 5 becomes -15; a second call
// would lower them again. Kinematic bodies and disabled colliders keep the ghost from being pushed
// or hit.
void Car2DSkinerModuleBase::Rendering::GhostAlpha(engine::SceneObject* root) {
  if (!root) return;
  for (engine::CollectionSprite* sprite : root->GetComponentsInChildren<engine::CollectionSprite>(false)) {
    sprite->SetColor({1, 1, 1, 0.5f});
    sprite->SetSortingOrder(sprite->sortingOrder() - 20);
  }
  for (auto* body : root->GetComponentsInChildren<engine::Rigidbody2D>(true)) body->SetIsKinematic(true);
  for (auto* collider : root->GetComponentsInChildren<engine::Collider2D>(true)) collider->SetEnabled(false);
}

// The rate is turned into a damage degree, whose digit replaces one part of each sprite name. The
// body is renamed first and skipped in the loop, which also finds it.
void Car2DSkinerModule::BodyNEW::CheckBodyDetail(float rate) {
  engine::CollectionSprite* body = BodySprites.get();
  if (!body) return;
  std::string digit = std::to_string(GetDegreeDamage(rate));
  body->SetSprite(NEWCar2DSkinerModuleBase::Renamed(body->spriteName(), 1, digit));
  for (engine::CollectionSprite* sprite : body->object().GetComponentsInChildren<engine::CollectionSprite>(false))
    if (sprite != body) sprite->SetSprite(NEWCar2DSkinerModuleBase::Renamed(sprite->spriteName(), 1, digit));
}

// A rate of 0.4 only redraws the body, while 0 breaks it away. The index does not choose a part;
// it only appears in the log line written when the body sprite is gone.
void Car2DSkinerModule::BodyNEW::CheckBodyDetail(uint8_t bodyIndex, float rate) {
  if (rate > 0) {
    CheckBodyDetail(rate);
    return;
  }
  if (engine::CollectionSprite* body = BodySprites.get()) {
    DestroyElement(&body->object());
    return;
  }
  engine::Log::Info("Car2DSkinerModule: The object Body[" + std::to_string(bodyIndex) +
                    "] has been destroyed but you are still trying to access it.");
}

void Car2DSkinerModule::BodyNEW::DestroyElement(engine::SceneObject* destrobj) {
  if (!destrobj) return;
  destrobj->SetLayer(GameLayers::Index(GameLayers::kDeadCar));
  if (auto* collider = destrobj->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  if (engine::CollectionSprite* body = BodySprites.get()) body->SetColor(engine::Color::FromBytes(100, 100, 100, 255));
  // The debris object takes the part's position before adopting it, so its new rigid body starts
  // where the part broke off and carries the part along.
  engine::SceneObject& debris = engine::World::Current().CreateObject("DestroyedComponent");
  debris.transform().SetPosition(destrobj->transform().position());
  destrobj->transform().SetParent(&debris.transform());
  debris.AddComponent<engine::Rigidbody2D>()->SetMass(10000);
  debris.AddComponent<DisableOnInvisible>();
}

void Car2DSkinerModule::Init(int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType,
                             const std::vector<int>* TuningType, int PaintType, int color) {
  NEWCar2DSkinerModuleBase::Dress(*this, BodyType, WheelsType, TurboType, EngineType, AbsorsType, TuningType, PaintType,
                                  color, NEWCar2DSkinerModuleBase::TuningLines::None);
}
