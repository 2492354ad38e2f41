/*
 * Turns physics trigger entries and contacts into effects on the prop itself, on the bodies it
 * refers to, or on the race. Handlers first test the other object's layer or tag and return early
 * on a mismatch, then go through references that may be empty and are checked before use. One-shot
 * props remember their use in a flag, or switch off or destroy their own object. Deblocker and
 * Reverser carry on in OnFrame with an integer countdown, so their timing follows the frame rate.
 */
#include "race/objects/props/HazardProps.h"

#include "core/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/RaceCars.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/props/PropContacts.h"
#include "race/pools/Pool.h"
#include "screens/tutorial/TutorialInterface.h"

ENGINE_REGISTER_COMPONENT(StartBurner);
ENGINE_REGISTER_COMPONENT(Explosion);
ENGINE_REGISTER_COMPONENT(Damager);
ENGINE_REGISTER_COMPONENT(Deblocker);
ENGINE_REGISTER_COMPONENT(Pusher);
ENGINE_REGISTER_COMPONENT(Reverser);
ENGINE_REGISTER_COMPONENT(Deblocker_For_Car);
ENGINE_REGISTER_COMPONENT(Freezer);
ENGINE_REGISTER_COMPONENT(ElevatorObj);
ENGINE_REGISTER_COMPONENT(AwakePhysIfCar);
ENGINE_REGISTER_COMPONENT(Pumper);
ENGINE_REGISTER_COMPONENT(ResetCollider);
ENGINE_REGISTER_COMPONENT(DestroyIfCar);
ENGINE_REGISTER_COMPONENT(CarDestroy);
ENGINE_REGISTER_COMPONENT(VulcanoBang);
ENGINE_REGISTER_COMPONENT(TutorialTrigger);

using engine::Collider2D;
using engine::SceneObject;

// Accepts null, so callers can pass an unset reference straight in and nothing happens.
void MakeDynamic(engine::Rigidbody2D* body) {
  if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void StopColliding(SceneObject& o) { o.SetLayer(GameLayers::Index(GameLayers::kNonCollision)); }

// ---------------------------------------------------------------- burners and blasts

void StartBurner::OnStart() {
  // Only ParticleObj is switched off here. The objects in ParticlesObj keep their scene state, so
  // they must start inactive for the entry to light them.
  if (SceneObject* p = ParticleObj.get()) p->SetActive(false);
}

void StartBurner::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  // `played` is set at every entry but blocks later ones only when Once is set.
  if (Once && played) return;
  if (SceneObject* p = ParticleObj.get()) p->SetActive(true);
  for (const auto& ref : ParticlesObj)
    if (SceneObject* o = ref.get()) o->SetActive(true);
  played = true;
}

void Explosion::OnStart() {
  if (SceneObject* p = ParticleObj.get()) p->SetActive(false);
}

void Explosion::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  if (SceneObject* p = ParticleObj.get()) p->SetActive(true);
}

// ---------------------------------------------------------------- hazards

void Damager::OnContactBegin(const engine::Collision2D& collision) {
  // The health change is signed, so a damage of 10 goes in as -10. Two car parts touching make two
  // calls.
  if (IsPlayerCarPart(collision.object())) RaceCars::ChangePlayerHealth(-static_cast<float>(damage));
}

void ResetCollider::OnContactBegin(const engine::Collision2D& collision) {
  if (!OnLayer(collision.object(), GameLayers::kGround)) return;
  object().SetActive(false);
  engine::Log::Info("ground!");
}

void DestroyIfCar::OnTriggerBegin(Collider2D& other) {
  // Keep the Destroy call last: this component belongs to the object being removed.
  if (IsPlayerCarPart(other.object())) world().Destroy(object());
}

void CarDestroy::OnStart() {
  Body = GetComponent<engine::CollectionSprite>();
  Box = GetComponent<Collider2D>();
}

void CarDestroy::OnContactBegin(const engine::Collision2D& collision) {
  if (!collision.object().CompareTag("CarMainChild")) return;
  // With OnlyCarDestroy unset, a relative speed of exactly 5 is still too slow; with it set, the
  // speed is not looked at.
  if (!OnlyCarDestroy && collision.relativeVelocity.Length() <= 5) return;
  if (isCarDestroyed) return;
  // Set before the effects, so a further contact returns above and they run once.
  isCarDestroyed = true;
  if (engine::CollectionSprite* body = Body.get()) {
    // The broken sprite's name is the current one with its last character replaced by 1: "wreck0"
    // becomes "wreck1". Just one character is dropped, so the intact name must end in a
    // one-character suffix.
    std::string name = body->spriteName();
    if (!name.empty()) name.pop_back();
    body->SetSprite(name + "1");
  }
  if (Collider2D* box = Box.get()) box->SetEnabled(false);
  // The kind of explosion comes from an ObjectActor on the same object; without one there is no
  // animation, but the sound still plays.
  if (auto* actor = GetComponent<ObjectActor>()) Pool::Animate(actor->explosion, transform().position());
  Audio::PlayAsync("crash_car1");
}

void VulcanoBang::OnContactBegin(const engine::Collision2D& collision) {
  const SceneObject& other = collision.object();
  if (!IsPlayerCarPart(other) && !other.CompareTag("CarEnemy")) return;
  // The blast is placed one unit along +x from the parent, or from the prop itself when it has no
  // parent: a parent at (10, 2, 0) gives (11, 2, 0).
  const engine::Transform* parent = transform().parent();
  const engine::Vector3 at = (parent ? parent->position() : transform().position()) + engine::Vector3{1, 0, 0};
  Pool::Animate(Pool::Explosion::vulcano, at);
}

void TutorialTrigger::OnTriggerBegin(Collider2D& other) {
  // Outside the tutorial this returns before isShowed is set, so the trigger is not used up.
  if (!IsPlayerCarPart(other.object()) || isShowed || !TutorialInterface::isTutorial()) return;
  if (RaceManager* race = RaceManager::instance()) race->ShowTutorial(typeTutorialTriger);
  isShowed = true;
  object().SetActive(false);
}

// ---------------------------------------------------------------- releasers

void Deblocker::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  // Uses the `gravity` field, not the body's present scale, so after the release the body has
  // `gravity` whatever it had before.
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(-gravity);
  activate = true;
}

void Deblocker::OnFrame() {
  if (!activate) return;
  timer -= 1;
  // The release comes when the timer drops below 0: from 3 the frames count 2, 1, 0, and the
  // fourth reaches -1. Entries during the countdown do not restart it.
  if (timer >= 0) return;
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(gravity);
  activate = false;
  if (engine::Transform* t = Target.get()) t->object().SetLayer(GameLayers::Index(GameLayers::kDefault));
}

void Reverser::OnStart() { timer = time; }

void Reverser::OnFrame() {
  timer -= 1;
  if (timer >= 0) return;
  // Negates whatever scale the body has now, unlike Deblocker, so changes made elsewhere in
  // between are kept and flipped. With `time` 2 the timer runs 1, 0, -1 and every third frame
  // flips.
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(-body->gravityScale());
  timer = time;
}

bool Deblocker_For_Car::ReactsTo(const SceneObject& other) const { return OnLayer(other, GameLayers::kCar); }

bool Freezer::ReactsTo(const SceneObject& other) const {
  return OnLayer(other, GameLayers::kCar) || OnLayer(other, GameLayers::kEnemyCar);
}

// Shared with Freezer, which changes only ReactsTo.
void Deblocker_For_Car::OnTriggerBegin(Collider2D& other) {
  if (!ReactsTo(other.object())) return;
  engine::Rigidbody2D* body = Body.get();
  MakeDynamic(body);
  // The layer changes on the body's object, not on this trigger. MakeDynamic copes with null, but
  // this line dereferences the body and needs its own check.
  if (DisableLayer && body) StopColliding(body->object());
}

void ElevatorObj::OnStart() {
  const engine::Vector3 at = transform().position();
  startY = posY = at.y;
  posX = at.x;
  valueSpeed = speed;
}

void ElevatorObj::OnTriggerBegin(Collider2D& other) {
  if (OnLayer(other.object(), GameLayers::kCar)) MakeDynamic(rb2d.get());
}

void AwakePhysIfCar::OnTriggerBegin(Collider2D& other) {
  if (!IsPlayerCarPart(other.object())) return;
  for (const auto& ref : KinematicObjects) MakeDynamic(ref.get());
  // Switching the trigger off last makes the release one-shot.
  object().SetActive(false);
}

void Pumper::OnStart() {
  // The body must exist before Push, which does nothing while rb2d is empty.
  rb2d = object().AddComponent<engine::Rigidbody2D>();
  Push();
}

void Pumper::OnTriggerBegin(Collider2D& other) {
  if (OnLayer(other.object(), GameLayers::kWheels)) Push();
}

void Pumper::Push() {
  // The sign is fixed here: a speed of 50 pushes with -50 along x, and a negative speed pushes
  // towards +x.
  if (engine::Rigidbody2D* body = rb2d.get()) body->AddForce({-speed, 0});
}
