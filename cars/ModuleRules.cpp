#include "cars/ModuleRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace ModuleRules {

void RearAndFront(const CarParts::Bodies& wheels, engine::Ref<engine::Rigidbody2D>& rear, engine::Ref<engine::Rigidbody2D>& front) {
  for (const auto& wheel : wheels) {
    if (!wheel) continue;
    float x = wheel->transform().position().x;
    if (!rear || x < rear->transform().position().x) rear = wheel;
    if (!front || x > front->transform().position().x) front = wheel;
  }
}

engine::Transform* Nearest(const std::vector<engine::Ref<engine::Transform>>& targets, engine::Vector2 from) {
  engine::Transform* nearest = nullptr;
  float best = 0;
  for (const auto& ref : targets) {
    engine::Transform* t = ref.get();
    if (!t) continue;
    float distance = engine::Vector2::Distance(t->position().xy(), from);
    if (!nearest || distance < best) {
      nearest = t;
      best = distance;
    }
  }
  return nearest;
}

float Drive(const CarParts::Bodies& wheels, float direction, float torque, float maxSpeed) {
  if (wheels.empty()) return 0;
  float speed = wheels.front() ? std::fabs(wheels.front()->angularVelocity()) : 0.0f;
  for (const auto& ref : wheels) {
    engine::Rigidbody2D* wheel = ref.get();
    if (!wheel) continue;
    float omega = wheel->angularVelocity();
    // The limit holds in the wanted direction only: a wheel spinning the wrong way gets it all.
    if ((direction < 0 && omega < maxSpeed) || (direction > 0 && omega > -maxSpeed))
      wheel->AddTorque(SpinCapped(*wheel, -direction * torque * 100.0f), engine::ForceMode2D::Force);
  }
  return speed;
}

float SpinCapped(const engine::Rigidbody2D& wheel, float torque) {
  // Over one step the drive torque would spin a wheel many times past the fastest the physics lets
  // a body turn; the step ends with the wheel at that ceiling anyway, but inside it the surplus
  // spin reaches through friction whatever presses hard on the wheel, and a wheel wedged against
  // another car flings both. The torque is cut to what brings the wheel to the ceiling.
  float dt = engine::Time::fixedDeltaTime();
  float inertia = wheel.inertia();
  if (torque == 0 || !(dt > 0) || !(inertia > 0)) return torque;
  float along = torque > 0 ? wheel.angularVelocity() : -wheel.angularVelocity();
  float room = std::max(0.0f, engine::Physics2D::maxAngularSpeed() - along) * engine::kDeg2Rad;
  float most = room * inertia / dt;
  return std::clamp(torque, -most, most);
}

float DifficultyFactor(int dif) { return dif == 1 ? 1.1f : dif == 2 ? 1.2f : 1.0f; }

std::optional<bool> AutoTurbo(float value, float max, float usage, bool& boosting) {
  if (value >= max && !boosting) {
    boosting = true;
    return true;
  }
  if (value > usage && boosting) return true;
  if (value < usage) {
    boosting = false;
    return false;
  }
  return std::nullopt;
}

engine::Vector2 PushDirection(const CarParts::Bodies& bodies, float degrees) {
  if (bodies.empty() || !bodies.front()) return {};
  float a = (degrees - bodies.front()->transform().rotation()) * engine::kDeg2Rad;
  return engine::Vector2{std::sin(a), std::cos(a)}.Normalized();
}

void BobSprings(const std::vector<engine::Ref<engine::SpringJoint2D>>& springs, float height, bool& up) {
  for (const auto& ref : springs) {
    engine::SpringJoint2D* spring = ref.get();
    if (spring && spring->anchor().y < height && up) spring->SetAnchor({0, spring->anchor().y + 0.015f});
    else up = false;
    if (spring && spring->anchor().y > 0 && !up) spring->SetAnchor({0, spring->anchor().y - 0.015f});
    else up = true;
  }
}

}  // namespace ModuleRules
