/*
 * Builds a car's wheel suspension out of joints, tunes it, and turns the body on request. Init and
 * InitAI have AddHubs make the joints and then mark the module inited, which UpdateSettings
 * requires. Rotate and the AISuspension routine both write direction, and OnPhysicsStep turns it
 * into angular velocity. Shake bobs the springs in a routine of its own, started by Init.
 */
#include "cars/component/NEWCar2DSuspensionModuleBase.h"

#include <cmath>

#include "cars/ModuleRules.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DSuspensionModuleBase);

void NEWCar2DSuspensionModuleBase::Init(engine::Rigidbody2D* body, const RigidbodyList& wheels) {
  // UpdateSettings gives the springs MaxFriquency, not Frequency, so the tuned value has to be
  // copied before it runs.
  MaxFriquency = Frequency;
  Body = body;
  Wheels = wheels;
  if (body) AddHubs(wheels, *body);
  SetModuleInited(true);
  // Lasts only if UpdateSettings returns early, for instance with an inactive body; otherwise
  // WheelsFriction replaces it.
  SetFrictionCoeficient(1, 0.5f);
  UpdateSettings();
  StartRoutine(Shake());
}

void NEWCar2DSuspensionModuleBase::InitAI(engine::Rigidbody2D* body, const RigidbodyList& wheels, int dif) {
  isAI = true;
  Body = body;
  Wheels = wheels;
  ModuleRules::RearAndFront(wheels, rearwheel, frontwheel);
  if (body) AddHubs(wheels, *body);
  SetModuleInited(true);
  SetFrictionCoeficient(WheelsFriction, 0.5f);
  UpdateSettings();
  Difficult = dif;
  // Starts the opponent routine even if the module was enabled before isAI was set. Difficult
  // comes first because the routine reads it at its start.
  onModuleEnable();
}

void NEWCar2DSuspensionModuleBase::AddHubs(const RigidbodyList& wheels, engine::Rigidbody2D& body) {
  engine::World& world = engine::World::Current();
  // SpringMass is the total for the car: 4 over two wheels gives each hub 2.
  float share = wheels.empty() ? 0.0f : SpringMass / static_cast<float>(wheels.size());
  for (size_t i = 0; i < wheels.size(); ++i) {
    engine::Rigidbody2D* wheel = wheels[i].get();
    if (!wheel) continue;
    if (i >= Hubs.size() || !Hubs[i]) {
      engine::SceneObject& hub = world.CreateObject("Hub", &body.transform());
      hub.transform().SetPosition(wheel->transform().position());
      hub.AddComponent<engine::Rigidbody2D>()->SetMass(share);
      hub.AddComponent<engine::HingeJoint2D>();
      auto* spring = hub.AddComponent<engine::SpringJoint2D>();
      spring->SetConnectedBody(&body);
      Springs.push_back(spring);
      hub.AddComponent<engine::SliderJoint2D>()->SetConnectedBody(&body);
      if (i < Hubs.size()) Hubs[i] = &hub;
      else Hubs.push_back(&hub);
    }
    engine::SceneObject& hub = *Hubs[i];
    hub.transform().SetPosition(wheel->transform().position());
    // The hub is a child of the body, so after the move its local position is the wheel's place in
    // the body's space. Both joints connect to the body and take it as their anchor; a reused hub
    // must therefore be moved before this is read.
    engine::Vector2 rest = hub.transform().localPosition().xy();
    if (auto* hinge = hub.GetComponent<engine::HingeJoint2D>()) hinge->SetConnectedBody(wheel);
    if (auto* spring = hub.GetComponent<engine::SpringJoint2D>()) {
      spring->SetAutoConfigureConnectedAnchor(false);
      spring->SetConnectedAnchor(rest);
    }
    if (auto* slider = hub.GetComponent<engine::SliderJoint2D>()) {
      slider->SetAutoConfigureConnectedAnchor(false);
      slider->SetConnectedAnchor(rest);
      slider->SetAutoConfigureAngle(false);
      slider->SetAngle(-90);
      slider->SetUseLimits(true);
      slider->SetLimits({-Distance, 0});
    }
  }
}

void NEWCar2DSuspensionModuleBase::UpdateSettings() {
  if (!moduleInited() || !Body || !Body->object().activeInHierarchy()) return;
  for (const auto& ref : Springs) {
    engine::SpringJoint2D* spring = ref.get();
    // One lost or inactive spring makes the whole list stale. It is gathered again from the body's
    // children and the pass starts over. The return must follow directly, since clearing Springs
    // has invalidated this loop's iterators.
    if (!spring || !spring->object().activeInHierarchy()) {
      Springs.clear();
      for (auto* found : Body->object().GetComponentsInChildren<engine::SpringJoint2D>()) Springs.push_back(found);
      UpdateSettings();
      return;
    }
    spring->SetDampingRatio(Damping);
    spring->SetFrequency(MaxFriquency);
    spring->SetDistance(0.005f);
  }
  // WheelMass is likewise a total: 20 over two wheels sets 10 on each.
  float share = Wheels.empty() ? 0.0f : WheelMass / static_cast<float>(Wheels.size());
  for (const auto& wheel : Wheels)
    if (wheel) wheel->SetMass(share);
  Body->SetMass(BodyMass);
  SetFrictionCoeficient(WheelsFriction, 0.5f);
}

void NEWCar2DSuspensionModuleBase::SetFrictionCoeficient(float _friction, float _bouncines) {
  // Each call makes a new material, shared by the colliders it reaches; material_ keeps the latest
  // for wheelMaterial().
  material_ = engine::PhysicsMaterial2D::Create("InstanceWheelMaterilal", _friction, _bouncines);
  for (const auto& wheel : Wheels) {
    if (!wheel) continue;
    if (!wheel->object().activeInHierarchy()) return;
    for (auto* collider : wheel->object().GetComponentsInChildren<engine::Collider2D>(true)) {
      collider->SetSharedMaterial(material_);
      // Switching the trigger flag on and off makes the physics take the new material at once.
      collider->SetIsTrigger(true);
      collider->SetIsTrigger(false);
    }
  }
}

void NEWCar2DSuspensionModuleBase::ChangeDifficult(int dif) {
  // Multiplies in place, so repeated calls add up: a factor of 1.2 applied twice gives 1.44.
  RotationAcceleration *= ModuleRules::DifficultyFactor(dif);
  IsConfigured = true;
}

void NEWCar2DSuspensionModuleBase::OnPhysicsStep() {
  // Sets the velocity outright instead of adding to it: direction -1 with an acceleration of 300
  // gives -300 degrees per second. At direction 0 the body is left to the physics.
  if (moduleInited() && moduleEnabled() && direction != 0 && Body) Body->SetAngularVelocity(direction * RotationAcceleration);
}

void NEWCar2DSuspensionModuleBase::onModuleEnable() {
  if (!isAI || !isActiveAndEnabled()) return;
  ai_.Stop();
  ai_ = StartRoutine(AISuspension());
}

engine::Routine NEWCar2DSuspensionModuleBase::Shake() {
  // A second Init starts this routine again; the flag ends the newcomer at once, so the springs
  // are not bobbed twice in a step.
  if (shaking) co_return;
  while (moduleInited()) {
    shaking = true;
    if (moduleEnabled()) {
      dist = _monoBehavior::instance().random().Range(0.15f, 0.3f);
      ModuleRules::BobSprings(Springs, dist, up);
    }
    co_await engine::NextPhysicsStep{};
  }
  shaking = false;
}

engine::Routine NEWCar2DSuspensionModuleBase::AISuspension() {
  if (!IsConfigured) ChangeDifficult(Difficult);
  while (moduleEnabled()) {
    if (Body) {
      // z of the body's rotation as a unit quaternion: the sine of half the tilt, the tilt taken
      // within -180 .. 180 so that 350 degrees counts as 10 clockwise.
      float tilt = std::remainder(Body->transform().rotation(), 360.0f);
      float z = std::sin(tilt * engine::kDeg2Rad * 0.5f);
      // A tilt of 60 degrees gives z = 0.5 and direction -1; 300 degrees counts as -60 and gives
      // +1; 50 degrees gives about 0.42 and no turn.
      direction = z > 0.45f ? -1.0f : z < -0.45f ? 1.0f : 0.0f;
    }
    co_await engine::NextFrame{};
  }
}
