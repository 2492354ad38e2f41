/*
 * Runs one opponent by wiring its modules to each other and to the race. Init comes first: it ties
 * the damage look, the health bar and Death to the health module, and Difficuld then rescales what
 * Init set up. Each frame rewrites the engine's top speed from basicSpeed and refreshes the wheels
 * and the bar. Damage sent as a ChangeHealth message goes to the health module, whose death event
 * leads through Death to TakeApart.
 */
#include "cars/ai/Car2DAIController.h"

#include <cmath>

#include "cars/CarBodies.h"
#include "cars/CarEffects.h"
#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(Car2DAIController);

// ---------------------------------------------------------------- parts of the car

void Car2DAIController::SetEnabled(bool value) {
  _enabled = value;
  Turbo.Enabled = value;
  HealthModule.Enabled = value;
  EngineModule.Enabled = value;
  SuspensionModule.Enabled = value;
  WeaponModule.Enabled = value;
}

std::vector<engine::SceneObject*> Car2DAIController::BodyObjects() {
  return CarParts::DamageParts(SkinerModule.BodySkin.BodySprites.get(), object());
}

// A null result is not kept, so a call made before the race has a player car looks again next
// time; until then OnFrame skips the speed and wheel work.
engine::Transform* Car2DAIController::CarMain() {
  if (_carMain) return _carMain.get();
  RaceManager* race = RaceManager::instance();
  if (!race) return nullptr;
  // The set-up makes the opponents before the ranking takes the player car as `car`.
  if (Car2DController* player = race->carController.get()) _carMain = &player->transform();
  else if (race->car) _carMain = &race->car->transform();
  return _carMain.get();
}

// ---------------------------------------------------------------- set-up

void Car2DAIController::Init() {
  SkinerModule.Init(0, 0, 0, 0, 0, nullptr, -1, -1);
  SuspensionModule.InitAI(GetComponent<engine::Rigidbody2D>(), WheelsRigitbodies(), 1);
  // The engine's routine takes its first step (the difficulty) at once.
  EngineModule.InitAI(WheelsRigitbodies(), 1);
  // Read after InitAI because the difficulty step may already have changed MaxSpeed. OnFrame
  // writes MaxSpeed back from this copy, so an earlier reading would undo the difficulty.
  basicSpeed = EngineModule.MaxSpeed;

  Car2DSkinerModule::BodyNEW& body = SkinerModule.BodySkin;
  HealthModule.Init([&body](uint8_t index, float rate) { body.CheckBodyDetail(index, rate); }, BodyObjects(), 1);
  HealthModule.OnDieEvent.Add([this] { Death(); });
  HealthModule.OnHealthChangeEvent.Add([this] { ChangeLabelValue(); });

  Turbo.InitAI(BodyRegitBodyes(), 1);
  WeaponModule.InitAI(&transform(), 0, Radius, CarMain(), &Car2DSkinerModule::Rocket::SetSprite);
  FindTurbo();

  CarParts::TrackWheels(WheelsRigitbodies(), Wheels);
  if (engine::Transform* pilot = Player()) pilot->object().SetActive(false);
}

// Health grows by addition: with Engine 2 a maximum of 100 becomes 106, and the car is refilled to
// it. basicSpeed is read again after the engine's change, or OnFrame would bring back the old top
// speed.
void Car2DAIController::Difficuld(int Engine, int Susp, int Power) {
  EngineModule.ChangeDifficult(Engine);
  basicSpeed = EngineModule.MaxSpeed;
  SuspensionModule.ChangeDifficult(Susp);
  Turbo.ChangeDifficult(Power);
  HealthModule.MaxValue += 3.0f * static_cast<float>(Engine);
  HealthModule.Value = HealthModule.MaxValue;
  HealthModule.UpdateModuleValue(HealthModule.MaxValue);
}

void Car2DAIController::FindTurbo() { Turbo.TurboTransform = &CarParts::TurboPoint(transform(), WheelsRigitbodies()); }

// ---------------------------------------------------------------- the health bar

engine::Transform* Car2DAIController::HealthLabel() {
  if (_healthLabel) return _healthLabel.get();
  engine::CollectionSprite* body = SkinerModule.BodySkin.BodySprites.get();
  float h = body ? body->bounds().size().y : 0.0f;
  engine::SceneObject* bar = world().Instantiate("AIHealthBar", {0, h, 0}, 0);
  if (!bar) return nullptr;
  yOffset = {0, h, 0};
  // The bar's sprites keep their names but are drawn from the body's own collection; without a
  // body sprite or collection they stay as instantiated.
  if (body)
    if (const engine::SpriteCollection* own = body->collection())
      for (engine::CollectionSprite* sprite : bar->GetComponentsInChildren<engine::CollectionSprite>(true))
        sprite->SetSprite(own, sprite->spriteName());
  bar->transform().SetParent(&transform());
  _healthLabel = &bar->transform();
  return _healthLabel.get();
}

engine::Transform* Car2DAIController::HealthLine() {
  if (!_healthLine) {
    engine::Transform* bar = HealthLabel();
    if (bar && !bar->children().empty()) _healthLine = bar->children().front();
  }
  return _healthLine.get();
}

// Going through HealthLine makes the bar if there is none yet. Health 53 of 106 scales the line to
// 0.5, and a maximum of 0 gives 0 instead of a division by zero.
void Car2DAIController::ChangeLabelValue() {
  engine::Transform* line = HealthLine();
  if (!line) return;
  float share = HealthModule.MaxValue > 0 ? HealthModule.Value / HealthModule.MaxValue : 0.0f;
  line->SetLocalScale({share, 1, 0});
}

// ---------------------------------------------------------------- each frame

void Car2DAIController::OnFrame() {
  if (engine::Time::timeScale() == 0) return;
  if (_healthLabel) {
    // As a child of the car the bar would tilt with it, so its position and rotation are set again
    // each frame to keep it upright above the car.
    _healthLabel->SetPosition(transform().position() + yOffset);
    _healthLabel->SetRotation(0);
  }
  if (engine::Transform* quarry = CarMain()) {
    // Worked out from basicSpeed, not from the current MaxSpeed, so the boost cannot compound:
    // 1000 becomes 1150 while behind and 1000 again once level or ahead.
    EngineModule.MaxSpeed = transform().position().x < quarry->position().x ? basicSpeed * 1.15f : basicSpeed;
    for (Wheel& wheel : Wheels) {
      wheel.Grip(EngineModule.Speed, EngineModule.MaxSpeed);
      SkinerModule.Render.ChangeDefoultSprite(wheel.WheelSprite(), wheel.WheelSpeedType);
      if (wheel.CollNum > 0) WheelDust(wheel);
    }
  }
  bodies.CapSpeed(object(), maxVelocityX, currentVelocity);
}

void Car2DAIController::WheelDust(const Wheel& wheel) {
  if (!wheel._wheel) return;
  RaceManager* race = RaceManager::instance();
  if (!race || !race->isStarted) return;
  const engine::Vector2 v = wheel._wheel->velocity();
  const float speed = v.Length();
  if (speed <= 0) return;
  // A wheel rolling forward spins clockwise (a negative spin): the share is of the spin's size.
  const float ratio = std::clamp(wheel.AngularVel() / speed / 100.0f, 0.0f, 1.0f);
  // A spin of 1400 at speed 20 gives 0.7 and is kept; 1000 at that speed gives 0.5 and is dropped.
  // The wheels share angle and power, so the last one to pass in a frame wins.
  if (ratio < 0.6f) return;
  angle = std::atan2(v.y, v.x) * engine::kRad2Deg;
  power = ratio;
}

engine::Routine Car2DAIController::ParticleEffect() { co_return; }

void Car2DAIController::OnContactBegin(const engine::Collision2D& collision) {
  if (collision.relativeVelocity.Length() <= 10) return;
  CarEffects::Sparks(collision, transform().rotation(), 10, EngineModule);
}

// The cast needs an exact float: an int or double argument changes no health, yet the message
// still counts as handled.
bool Car2DAIController::OnMessage(std::string_view message, const std::any& argument) {
  if (message != "ChangeHealth") return false;
  if (const float* dmg = std::any_cast<float>(&argument)) ChangeHealth(*dmg);
  return true;
}

// ---------------------------------------------------------------- turbo

void Car2DAIController::Car2DTurboModule::UsePowerImmediately() {
  Car2DPowerModuleBase::UsePowerImmediately();
  if (engine::Transform* point = TurboTransform.get()) CarEffects::Flame(*point, turboScrap, point->rotation(), 1, *this);
}

// ---------------------------------------------------------------- death

void Car2DAIController::Death() {
  if (RaceManager* race = RaceManager::instance()) {
    if (isBoss) race->OnBossKilled();
    else race->OnEnemyKill();
    race->OnAIDie(&transform());
  }
  TakeApart();
}

void Car2DAIController::DeathEffect() { TakeApart(); }

// The effects come first because they use the car's position, wheels and pilot; the object is
// deactivated last.
void Car2DAIController::TakeApart() {
  Pool::Animate(Pool::Explosion::exp1, transform().position());
  Pool::Animate(Pool::Explosion::skull, transform().position());
  Audio::PlayAsync("game_catapult");
  Audio::PlayAsync(EngineModule.Randomize(0, 1) < 0.5f ? "game_pilot0" : "game_pilot1");
  CarEffects::ThrowWheels(WheelsRigitbodies(), EngineModule, true);
  CarEffects::ThrowPilot(Player(), {1000, 1000}, EngineModule);
  SetEnabled(false);
  engine::Component::SetEnabled(false);
  object().SetActive(false);
}
