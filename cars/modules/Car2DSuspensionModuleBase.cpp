/*
 * Hangs the wheels on the body by joints and controls the body's spin. Both set-ups store the body
 * and wheels, build a hub for each wheel and set Inited before they call UpdateSettings, which
 * returns early without it. Spring values and masses are plain fields that reach the physics
 * bodies when UpdateSettings writes them. After that, Init leaves turning to calls of Rotate and
 * may start Shake, while InitAI starts AISuspension, which counters tipping by itself.
 */
#include "cars/modules/Car2DSuspensionModuleBase.h"

#include "cars/ModuleRules.h"

#include "engine/core/World.h"

void Car2DSuspensionModuleBase::Init(engine::Rigidbody2D* body, const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels) {
  Body = body;
  Wheels = wheels;
  // UpdateSettings gives the springs MaxFriquency, not Frequency, so this copy has to be made
  // before it runs.
  MaxFriquency = Frequency;
  if (body) AddHubs(wheels, *body);
  Inited = true;
  SetFrictionCoeficient(WheelsFriction, 0.5f);
  UpdateSettings();
  if (engine::World::Current().activeSceneName() != "ShopNew 2") StartCourotine(Shake(this, life.watch()));
}

void Car2DSuspensionModuleBase::InitAI(engine::Rigidbody2D* body, const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels,
                                       int dif) {
  Body = body;
  Wheels = wheels;
  ModuleRules::RearAndFront(wheels, rearwheel, frontwheel);
  // Measured at set-up as the reference for a level car; AISuspension compares the later gap
  // between the wheels with it.
  if (rearwheel && frontwheel) StartDistance = frontwheel->transform().position().x - rearwheel->transform().position().x;
  if (body) AddHubs(wheels, *body);
  Inited = true;
  SetFrictionCoeficient(WheelsFriction, 0.5f);
  UpdateSettings();
  Difficult = dif;
  StartCourotine(AISuspension(this, life.watch()));
}

// The hub is a small body between car and wheel: spring and slider tie it to the car, and the
// hinge lets the wheel turn on it. Each call adds new hubs, so it must run once per car.
void Car2DSuspensionModuleBase::AddHubs(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, engine::Rigidbody2D& body) {
  engine::World& world = engine::World::Current();
  for (const auto& ref : wheels) {
    engine::Rigidbody2D* wheel = ref.get();
    if (!wheel) continue;
    engine::SceneObject& hub = world.CreateObject("Hub", &body.transform());
    hub.transform().SetPosition(wheel->transform().position());
    hub.AddComponent<engine::Rigidbody2D>();
    // Read after SetPosition: as the hub is a child of the body, its local position is the wheel's
    // place in the body's space, which both anchors need.
    engine::Vector2 rest = hub.transform().localPosition().xy();

    auto* spring = hub.AddComponent<engine::SpringJoint2D>();
    spring->SetConnectedBody(&body);
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(rest);
    spring->SetAutoConfigureDistance(false);
    Springs.push_back(spring);

    auto* slider = hub.AddComponent<engine::SliderJoint2D>();
    slider->SetConnectedBody(&body);
    slider->SetAutoConfigureConnectedAnchor(false);
    slider->SetConnectedAnchor(rest);
    slider->SetAutoConfigureAngle(false);
    slider->SetAngle(90);
    slider->SetUseLimits(true);
    // Splits the travel evenly about the rest point: a Distance of 0.4 allows -0.2 to 0.2.
    // Distance is read only here, so changing it later does not move the limits of existing hubs.
    slider->SetLimits({-Distance * 0.5f, Distance * 0.5f});

    auto* hinge = hub.AddComponent<engine::HingeJoint2D>();
    hinge->SetConnectedBody(wheel);
    hinge->SetAutoConfigureConnectedAnchor(false);
  }
}

void Car2DSuspensionModuleBase::UpdateSettings() {
  if (!Inited || !Body || !Body->object().activeInHierarchy()) return;
  for (const auto& ref : Springs) {
    engine::SpringJoint2D* spring = ref.get();
    if (!spring || !spring->object().activeInHierarchy()) {
      // FindSprings clears and refills the list this loop walks and then calls UpdateSettings
      // itself, so the loop must not go on after it.
      FindSprings();
      return;
    }
    spring->SetDampingRatio(Damping);
    spring->SetFrequency(MaxFriquency);
    // A rest length of almost nothing makes the spring pull the hub back to its anchor.
    spring->SetDistance(0.001f);
    if (auto* hub = spring->object().GetComponent<engine::Rigidbody2D>()) hub->SetMass(SpringMass);
  }
  for (const auto& wheel : Wheels)
    if (wheel) wheel->SetMass(WheelMass);
  Body->SetMass(BodyMass);
}

void Car2DSuspensionModuleBase::FindSprings() {
  Springs.clear();
  if (Body)
    for (auto* spring : Body->object().GetComponentsInChildren<engine::SpringJoint2D>()) Springs.push_back(spring);
  UpdateSettings();
}

// One new material is shared by the colliders of all the wheels, so a repeated call replaces
// friction and bounce together.
void Car2DSuspensionModuleBase::SetFrictionCoeficient(float _friction, float _bouncines) {
  material_ = engine::PhysicsMaterial2D::Create("InstanceWheelMaterilal", _friction, _bouncines);
  for (const auto& wheel : Wheels) {
    if (!wheel) continue;
    for (auto* collider : wheel->object().GetComponents<engine::Collider2D>()) collider->SetSharedMaterial(material_);
  }
}

void Car2DSuspensionModuleBase::ChangeDifficult(int dif) {
  RotationAcceleration *= ModuleRules::DifficultyFactor(dif);
}

void Car2DSuspensionModuleBase::Rotate(float direction) {
  // Sets the spin instead of adding to it, so a direction of 0 stops the rotation at once.
  if (Inited && Enabled && Body) Body->SetAngularVelocity(RotationAcceleration * direction);
}

float Car2DSuspensionModuleBase::RotationSpeed() const { return Body ? Body->angularVelocity() : 0.0f; }

void Car2DSuspensionModuleBase::SetRotationSpeed(float degreesPerSecond) {
  if (Body) Body->SetAngularVelocity(degreesPerSecond);
}

engine::Routine Car2DSuspensionModuleBase::Shake(Car2DSuspensionModuleBase* self, std::weak_ptr<void> alive) {
  while (!alive.expired() && self->Inited) {
    if (!self->isShake) {
      co_await engine::NextFrame{};
      // Goes back to the loop condition, so the token is tested before self is read after the
      // wait.
      continue;
    }
    self->dist = self->Randomize(0.15f, 0.3f);
    ModuleRules::BobSprings(self->Springs, self->dist, self->up);
    co_await engine::NextPhysicsStep{};
  }
}

engine::Routine Car2DSuspensionModuleBase::AISuspension(Car2DSuspensionModuleBase* self, std::weak_ptr<void> alive) {
  self->ChangeDifficult(self->Difficult);
  if (alive.expired() || !self->Body) co_return;
  if (!self->Enabled) co_await engine::NextFrame{};
  while (true) {
    // Amounts to a gap below half of StartDistance. With 2 at the start, a gap of 0.9 gives 1.9 <
    // 2 and counts as tipped, while 1.5 gives 2.5 and does not. On its roof the car has a negative
    // gap, which also counts.
    bool tipped = self->frontwheel && self->rearwheel &&
                  (self->frontwheel->transform().position().x - self->rearwheel->transform().position().x) +
                          self->StartDistance * 0.5f <
                      self->StartDistance;
    if (tipped) {
      if (self->Inited && self->Enabled) self->Body->SetAngularVelocity(-self->RotationAcceleration);
      co_await engine::NextFrame{};
      if (alive.expired() || !self->Body) co_return;
    }
    // Runs on each pass while enabled, so the correcting spin lasts for one frame's wait and a
    // level car keeps no spin from one step to the next.
    if (self->Inited && self->Enabled) self->Body->SetAngularVelocity(0);
    co_await engine::NextPhysicsStep{};
    if (alive.expired() || !self->Body) co_return;
    if (!self->Enabled) co_await engine::NextFrame{};
    // Both waits above can outlast the module or its body, so each is followed by this test before
    // self is used again.
    if (alive.expired() || !self->Body) co_return;
  }
}
