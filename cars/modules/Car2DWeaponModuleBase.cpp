/*
 * Keeps a fixed stock of rockets and launches them in volleys. The start values must be set before
 * Init or InitAI, because these fill Storage, giving each rocket its speed, turning, flight time
 * and damage. Fire then starts two routines: FireIEnum sends idle rockets out one at a time, while
 * FirePause holds canShoot down. A player's weapon also runs LabelIEnum for the target marker, and
 * an opponent's runs AI, which calls Fire. The routines get a weak token and test it after a wait,
 * before they touch self again.
 */
#include "cars/modules/Car2DWeaponModuleBase.h"

#include <algorithm>
#include <cmath>

#include "cars/ModuleRules.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

void Car2DWeaponModuleBase::SetStartValues(const CarsValues::Rockets& values) {
  barrel.MaxValue = values.MaxValue;
  barrel.Value = values.Value;
  StartPower = values.StartPower;
  PauseTime = values.PauseTime;
  // Without a rocket record the rocket fields keep the values they had; capacity, push and pause
  // are already taken over.
  if (!values._Rocket) return;
  const CarsValues::Rocket& rocket = *values._Rocket;
  FlyTime = rocket.FlyTime;
  AngularSpeed = rocket.AngularSpeed;
  Speed = rocket.Speed;
  RocketNum = rocket.number;
  SpriteName = rocket.spriteName;
  dmg = rocket.dmg;
}

void Car2DWeaponModuleBase::Init(engine::Transform* body, SkinCallback changeSkin) {
  Body = body;
  ChangeSkin = std::move(changeSkin);
  // Body and ChangeSkin have to be set by now: the stock hangs under Body, and rockets get their
  // skin as they are made. Inited comes before the routine, whose loop ends when it is false.
  AddItemToStorage(0);
  Inited = true;
  StartCourotine(LabelIEnum(this, life.watch()));
}

void Car2DWeaponModuleBase::InitAI(engine::Transform* body, int rocketType, float range, engine::Transform* quarry,
                                   SkinCallback changeSkin) {
  // A negative type means no weapon: the barrel is emptied, Inited is not set and no routine
  // starts, so Fire and Increase return at once.
  if (rocketType < 0) {
    barrel.Value = 0;
    return;
  }
  Radius = range;
  Body = body;
  RocketTipe = rocketType;
  ChangeSkin = std::move(changeSkin);
  AddItemToStorage(0);
  AddTarget(quarry);
  MainCar = quarry;
  isAI = true;
  barrel.Start();
  Inited = true;
  StartCourotine(AI(this, life.watch()));
}

void Car2DWeaponModuleBase::AddItemToStorage(int count) {
  if (!Body || Whizbang.empty()) return;
  engine::World& world = engine::World::Current();
  engine::SceneObject& holder = world.CreateObject("Storage", Body.get());
  // A count of 0 fills the stock to the barrel's capacity. The loop compares as float, so a
  // capacity of 2.5 makes three rockets.
  float number = count > 0 ? static_cast<float>(count) : barrel.MaxValue;
  for (int i = 0; static_cast<float>(i) < number; ++i) {
    engine::SceneObject* rocket = world.Instantiate(Whizbang);
    if (!rocket) break;
    IItemBase* item = nullptr;
    engine::Component* owner = nullptr;
    for (const auto& c : rocket->components())
      if ((item = dynamic_cast<IItemBase*>(c.get()))) {
        owner = c.get();
        break;
      }
    if (!item) {
      engine::Log::Error("Car2DWeaponModuleBase: the rocket \"" + Whizbang + "\" has no rocket component");
      world.Destroy(*rocket);
      // Further copies of the same template would lack the component too, so the filling ends
      // here.
      break;
    }
    Storage.push_back({owner, item});
    rocket->transform().SetParent(&holder.transform());
    item->SetAngularSpeed(AngularSpeed);
    item->SetSpeed(Speed);
    item->SetFlyTime(FlyTime);
    item->Set_damage(dmg);
    if (ChangeSkin) ChangeSkin(SpriteName, rocket->GetComponentInChildren<engine::CollectionSprite>(true));
    else engine::Log::Info("Cant change skin of rocket");
  }
}

// Passes on only damage and skin. Changes to Speed, AngularSpeed or FlyTime do not reach rockets
// already in Storage.
void Car2DWeaponModuleBase::UpdateModuleValues() {
  for (const Item& rocket : Storage) {
    if (!rocket.alive()) continue;
    rocket.item->Set_damage(dmg);
    if (ChangeSkin) ChangeSkin(SpriteName, rocket.object().GetComponentInChildren<engine::CollectionSprite>(true));
  }
}

std::optional<engine::Vector2> Car2DWeaponModuleBase::AimFrom() {
  if (!Body) return std::nullopt;
  return Body->position().xy();
}

void Car2DWeaponModuleBase::Fire() {
  if (!Inited || !Enabled) return;
  // Only a volley that this call started and that launched draws ammunition: a press during the
  // pause, or with every rocket in flight, costs nothing.
  bool launched = false;
  if (canShoot) {
    fired = false;
    // FireIEnum runs up to its first wait inside this call, so fired already tells whether the
    // first rocket left. A wait placed before the launch would make every volley look failed and
    // cost nothing.
    StartCourotine(FireIEnum(this, life.watch()));
    launched = fired;
  }
  if (launched) {
    barrel.Use();
    // The pause runs alongside the volley, not after it: with RocketNum 3 and PauseTime 1 the
    // rockets leave at about 0, 0.2 and 0.4 s, and the next volley can start at about 1 s.
    StartCourotine(FirePause(this, life.watch()));
  }
  Increase(0, false);
}

void Car2DWeaponModuleBase::Increase(float num, bool ignoreDisabled) {
  if (!Inited) return;
  if (ignoreDisabled || Enabled) barrel.Increase(num * 4);
}

engine::Routine Car2DWeaponModuleBase::FireIEnum(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive) {
  if (!(self->barrel.Value > 0)) co_return;
  for (int i = 0; static_cast<float>(i) < self->RocketNum; ++i) {
    if (alive.expired() || !self->Body) co_return;
    self->fired = false;
    for (const Item& rocket : self->Storage) {
      // An active rocket counts as in flight; the first inactive one is used, and one step
      // launches at most one.
      if (!rocket.alive() || rocket.object().activeSelf()) continue;
      engine::Vector2 start = self->Body->position().xy() + engine::Vector2{0, 2};
      rocket.item->Go(start, self->Target(), self->isAI);
      if (self->StartPower > 0) {
        if (auto* body = rocket.object().GetComponent<engine::Rigidbody2D>()) {
          engine::Vector2 spread{self->Randomize(-10, 10), self->Randomize(-10, 10)};
          // Scaling by mass gives light and heavy rockets the same kick. With StartPower 10, mass
          // 2 and a spread of (3, -4) the force is (60, -60), so the spread can outweigh the
          // upward part.
          body->AddForce((engine::Vector2{0, 1} + spread) * self->StartPower * body->mass());
        }
      }
      self->fired = true;
      break;
    }
    co_await engine::WaitSeconds{0.2f};
  }
}

engine::Routine Car2DWeaponModuleBase::FirePause(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive) {
  self->canShoot = false;
  float countdown = self->PauseTime;
  while (countdown > 0) {
    co_await engine::NextFrame{};
    if (alive.expired()) co_return;
    countdown -= engine::Time::deltaTime();
  }
  self->canShoot = true;
}

engine::Routine Car2DWeaponModuleBase::LabelIEnum(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive) {
  while (!alive.expired() && self->Inited && self->Body) {
    if (!self->Enabled) {
      co_await engine::NextFrame{};
      continue;
    }
    if (!TargetEvent.empty()) {
      engine::Transform* target = self->Target();
      engine::Camera* camera = engine::Camera::main();
      if (target && camera && self->barrel.Value > 0) {
        engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
        TargetEvent.Raise({screen.x, screen.y});
      } else {
        TargetEvent.Raise({0, 0});
      }
    }
    // Stands outside the test for listeners, so the loop gives up the frame even when nobody
    // listens.
    co_await engine::EndOfFrame{};
  }
}

engine::Routine Car2DWeaponModuleBase::AI(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive) {
  while (!alive.expired() && self->Body) {
    engine::Transform* quarry = self->MainCar.get();
    // Asks for a whole unit of ammunition, where FireIEnum accepts anything above 0. The condition
    // can hold for many frames in a row; canShoot in Fire spaces the volleys.
    if (quarry && self->Enabled && self->barrel.Value >= 1 &&
        engine::Vector2::Distance(self->Body->position().xy(), quarry->position().xy()) <= self->Radius &&
        self->Body->position().x < quarry->position().x)
      self->Fire();
    co_await engine::NextFrame{};
  }
}
