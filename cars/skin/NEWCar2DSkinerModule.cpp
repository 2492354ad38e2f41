/*
 * Turns upgrade numbers and health into a car's look, mostly by cutting a fixed tail off a part's
 * current sprite name and appending new digits, so names must keep their shape. Init dresses the
 * car through the base's shared Dress and then sets the weapon. Afterwards the body's damage check
 * rewrites the last digit or, at zero health, may detach the body. The Rendering methods keep no
 * state and work on whatever object they are given.
 */
#include "cars/skin/NEWCar2DSkinerModule.h"

#include <algorithm>

#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DSkinerModule);

namespace {

// The sprites of the object and its active descendants.
std::vector<engine::CollectionSprite*> SpritesUnder(engine::SceneObject& root) {
  return root.GetComponentsInChildren<engine::CollectionSprite>(false);
}

// The cut has to equal the tail's length, or the name changes length with every call. With cut 3
// and tail "4.0", "stem2.0" becomes "stem4.0"; a two-digit type would add four characters, and the
// next cut of three would leave its first digit behind. An empty reference is skipped.
void RenameTail(const NEWCar2DSkinerModuleBase::SpriteRef& ref, size_t cut, const std::string& tail) {
  if (engine::CollectionSprite* sprite = ref.get()) sprite->SetSprite(NEWCar2DSkinerModuleBase::Renamed(sprite->spriteName(), cut, tail));
}

}  // namespace

// ---------------------------------------------------------------- the base's parts

void NEWCar2DSkinerModuleBase::Wheels::SetSprite(int wheelstype) {
  // The tail ends in blur digit 0, so choosing a wheel type also resets its blur.
  for (const auto& wheel : WheelsSprites) RenameTail(wheel, 3, std::to_string(wheelstype) + ".0");
}

void NEWCar2DSkinerModuleBase::Turbo::SetSprite(int turbotype) { RenameTail(TurboSprite, 1, std::to_string(turbotype)); }

void NEWCar2DSkinerModuleBase::Engine::SetSprite(int enginestype) { RenameTail(EngineSprite, 1, std::to_string(enginestype)); }

void NEWCar2DSkinerModuleBase::Body::SetSprite(int bodytipe) {
  if (BodySprites.empty() || bodytipe < 0 || static_cast<size_t>(bodytipe) >= BodySprites.size()) return;
  // Layers are stacked: type 2 shows layers 0, 1 and 2. Hiding all of them first lets a lower type
  // take the upper ones off again.
  for (const auto& layer : BodySprites)
    if (layer) layer->Hide();
  for (int i = 0; i <= bodytipe; ++i)
    if (BodySprites[i]) BodySprites[i]->Show();
}

void NEWCar2DSkinerModuleBase::Body::SetBodyColor(engine::Color color) {
  for (const auto& layer : BodySprites)
    if (layer) layer->material().SetColor("_Color", color);
}

void NEWCar2DSkinerModuleBase::Body::CheckBodyDetail(uint8_t bodyIndex, uint8_t rate) {
  engine::CollectionSprite* layer = bodyIndex < BodySprites.size() ? BodySprites[bodyIndex].get() : nullptr;
  // Rate 0 detaches the layer instead of showing digit 2. Above that, 29 gives digit 2, 30 gives 1
  // and 60 gives 0. A missing layer is logged only on the detaching path.
  if (rate == 0) {
    if (!layer) {
      engine::Log::Info("Car2DSkinerModule: The object Body[" + std::to_string(bodyIndex) +
                        "] has been destroyed but you are still trying to access it.");
      return;
    }
    DestroyElement(&layer->object());
    return;
  }
  if (layer) layer->SetSprite(Renamed(layer->spriteName(), 1, std::to_string(GetDegreeDamage(rate))));
}

void NEWCar2DSkinerModuleBase::Body::DestroyElement(engine::SceneObject* destrobj) {
  if (!destrobj) return;
  if (auto* box = destrobj->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  engine::SceneObject& debris = engine::World::Current().CreateObject("DestroyedComponent");
  debris.transform().SetPosition(destrobj->transform().position());
  destrobj->GetOrAddComponent<engine::Rigidbody2D>();
  destrobj->transform().SetParent(&debris.transform());
}

void NEWCar2DSkinerModuleBase::Rendering::GhostAlpha(engine::SceneObject* root) {
  if (!root) return;
  for (engine::CollectionSprite* sprite : SpritesUnder(*root)) {
    // Tuning::CheckBodyDetail recognises a ghost by an alpha other than exactly 1, so this value
    // also keeps ram colliders off when the rams are dressed later.
    sprite->SetColor({1, 1, 1, 0.5f});
    sprite->SetSortingOrder(sprite->sortingOrder() - 20);
  }
  if (auto* own = root->GetComponent<engine::Rigidbody2D>()) engine::World::Current().Destroy(*own);
  for (auto* body : root->GetComponentsInChildren<engine::Rigidbody2D>(true)) body->SetIsKinematic(true);
  for (auto* collider : root->GetComponentsInChildren<engine::Collider2D>(true)) collider->SetEnabled(false);
}

void NEWCar2DSkinerModuleBase::Rendering::SetSortingLayer(engine::SceneObject* root, const std::string& sort) {
  if (!root) return;
  for (auto* renderer : root->GetComponentsInChildren<engine::Renderer>(false)) renderer->SetSortingLayerName(sort);
}

void NEWCar2DSkinerModuleBase::Rendering::SetLayerDepth(engine::SceneObject* root, int sort) {
  if (!root) return;
  // The shift is relative, so calls add up: 5 and then -5 brings back the original order.
  for (engine::CollectionSprite* sprite : SpritesUnder(*root)) sprite->SetSortingOrder(sprite->sortingOrder() + sort);
}

void NEWCar2DSkinerModuleBase::Rendering::ChangeDefoultSprite(engine::CollectionSprite* sprite, int num) {
  if (!sprite) return;
  const std::string& current = sprite->spriteName();
  std::string candidate = Renamed(current, 1, std::to_string(num));
  if (candidate != current && Has(*sprite, candidate)) sprite->SetSprite(candidate);
}

// ---------------------------------------------------------------- the player car's parts

void NEWCar2DSkinerModule::BodyNEW::SetSprite(int bodytipe) { RenameTail(BodySprites, 3, std::to_string(bodytipe) + ".0"); }

void NEWCar2DSkinerModule::BodyNEW::SetBodyColor(int color) {
  static constexpr int kColors[8][3] = {{255, 195, 0},  {255, 120, 35},  {110, 190, 0},  {87, 127, 221},
                                        {251, 87, 162}, {100, 200, 255}, {255, 214, 139}, {103, 103, 103}};
  engine::CollectionSprite* body = BodySprites.get();
  if (!body || color < 0 || color > 7) return;
  // The alpha stays, as a byte cut toward zero.
  int alpha = static_cast<int>(body->color().a * 255.0f);
  body->SetColor(engine::Color::FromBytes(kColors[color][0], kColors[color][1], kColors[color][2], alpha));
}

void NEWCar2DSkinerModule::BodyNEW::CheckBodyDetail(float rate) {
  engine::CollectionSprite* body = BodySprites.get();
  if (!body) return;
  std::string digit = std::to_string(GetDegreeDamage(rate));
  std::string candidate = Renamed(body->spriteName(), 1, digit);
  // The body decides for the whole set: if its collection lacks the new digit, the sprites below
  // it stay unchanged as well.
  if (!Has(*body, candidate)) return;
  body->SetSprite(candidate);
  // The list includes the body itself; renaming it a second time is harmless, since the same digit
  // is cut off and put back.
  for (engine::CollectionSprite* sprite : SpritesUnder(body->object()))
    sprite->SetSprite(Renamed(sprite->spriteName(), 1, digit));
}

// `bodyIndex` serves only the log text, as there is a single body sprite. At zero health the
// damage digit is not refreshed, so the one last set stays.
void NEWCar2DSkinerModule::BodyNEW::CheckBodyDetail(uint8_t bodyIndex, float rate) {
  if (rate > 0) {
    CheckBodyDetail(rate);
    return;
  }
  engine::CollectionSprite* body = BodySprites.get();
  if (!body) {
    engine::Log::Info("Car2DSkinerModule: The object Body[" + std::to_string(bodyIndex) +
                      "] has been destroyed but you are still trying to access it.");
    return;
  }
  // Before the revive is used up, a part at zero health stays on the car.
  RaceManager* race = RaceManager::instance();
  if (race && race->TakeRevive) DestroyElement(&body->object());
}

// Unlike the base's version, this one puts the rigid body on the new debris parent, not on the
// part. The grey goes to BodySprites whatever `destrobj` is, so the two should be the same object,
// as CheckBodyDetail passes them.
void NEWCar2DSkinerModule::BodyNEW::DestroyElement(engine::SceneObject* destrobj) {
  if (!destrobj) return;
  destrobj->SetLayer(GameLayers::Index(GameLayers::kDeadCar));
  if (!destrobj->GetComponent<engine::Collider2D>()) destrobj->AddComponent<engine::BoxCollider2D>();
  if (engine::CollectionSprite* body = BodySprites.get()) body->SetColor(engine::Color::FromBytes(100, 100, 100, 255));
  engine::SceneObject& debris = engine::World::Current().CreateObject("DestroyedComponent");
  debris.transform().SetPosition(destrobj->transform().position());
  destrobj->transform().SetParent(&debris.transform());
  debris.AddComponent<engine::Rigidbody2D>()->SetMass(10000);
}

// Engine sprites are alternatives, not layers: one at most is shown, and a type out of range
// leaves all of them hidden.
void NEWCar2DSkinerModule::EngineSkin::SetSprite(int EngineType) {
  for (const auto& sprite : EngineSprites)
    if (sprite) sprite->Hide();
  if (EngineType >= 0 && static_cast<size_t>(EngineType) < EngineSprites.size() && EngineSprites[EngineType])
    EngineSprites[EngineType]->Show();
}

void NEWCar2DSkinerModule::Tuning::SetSprite(const std::vector<int>& Tuningtipe) {
  for (const auto& sprite : TuningSprites)
    if (sprite) sprite->Hide();
  // Each entry is the level of the ram part at the same index. {1, -1, 2} shows part 0 with tail
  // "010" and part 2 with "220"; part 1 and any part past the end of the list stay hidden.
  for (size_t i = 0; i < Tuningtipe.size() && i < TuningSprites.size(); ++i) {
    int level = Tuningtipe[i];
    if (level < 0 || !TuningSprites[i]) continue;
    TuningSprites[i]->Show();
    CheckBodyDetail(static_cast<uint8_t>(i), static_cast<uint8_t>(level));
  }
}

// Index and level must each be one digit for the cut of three to fit. The appended 0 also resets
// the part's damage digit.
void NEWCar2DSkinerModule::Tuning::CheckBodyDetail(uint8_t index, uint8_t newTuningIndex) {
  if (index >= TuningSprites.size()) return;
  engine::CollectionSprite* sprite = TuningSprites[index].get();
  if (!sprite) return;
  sprite->SetSprite(Renamed(sprite->spriteName(), 3, std::to_string(index) + std::to_string(newTuningIndex) + "0"));
  // A ghost's ram parts (half alpha) keep their colliders off.
  if (auto* collider = sprite->object().GetComponent<engine::Collider2D>(); collider && sprite->color().a == 1.0f)
    collider->SetEnabled(true);
}

// Body types 1 to 4 share decal class 1, and 5 upward take class 2. Body 3 with paint 7 clamps the
// paint to 3 and asks for the tail "1.3.0", falling back to "0.3.0".
void NEWCar2DSkinerModule::Paints::SetSprite(int Paintstipe, int bodytype) {
  engine::CollectionSprite* decal = PaintsSprites.get();
  if (!decal) return;
  int p = std::clamp(Paintstipe, 0, 3);
  int bodyClass = bodytype >= 5 ? 2 : bodytype >= 2 ? 1 : bodytype;
  decal->Show();
  std::string stem = Renamed(decal->spriteName(), 5, "");
  std::string wanted = stem + std::to_string(bodyClass) + "." + std::to_string(p) + ".0";
  // The fallback is set without a lookup, so the collection needs a class 0 sprite for every
  // decal.
  decal->SetSprite(Has(*decal, wanted) ? wanted : stem + "0." + std::to_string(p) + ".0");
}

void NEWCar2DSkinerModule::Absorses::SetSprite(int Absorsestype) { RenameTail(AbsorsesSprites, 1, std::to_string(Absorsestype)); }

void NEWCar2DSkinerModule::Rocket::SetSpriteWeapon(int RocketType) { RenameTail(WeaponSprite, 1, std::to_string(RocketType)); }

// Takes a complete sprite name, with no cutting.
void NEWCar2DSkinerModule::Rocket::SetSprite(const std::string& RocketName, engine::CollectionSprite* RocketSprite) {
  if (RocketSprite) RocketSprite->SetSprite(RocketName);
}

void NEWCar2DSkinerModule::Init(int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType,
                                const std::vector<int>* TuningType, int PaintType, int color, int weapon) {
  Dress(*this, BodyType, WheelsType, TurboType, EngineType, AbsorsType, TuningType, PaintType, color, TuningLines::Written);
  // The weapon is set here because Dress covers only the parts common to all car skins. It has no
  // "keep" value as paint and colour do: whatever number comes in is written into the name.
  RocketSkin.SetSpriteWeapon(weapon);
}
