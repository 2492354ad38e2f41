/*
 * Switches opponents between full physics near the followed object and a cheap slide along x while
 * they are out of range. OnStart sets the range and starts waitForCar, which fills the list and
 * the target hooks; OnFrame does nothing until that has finished. Each frame then compares
 * distances, shows or hides cars through OnVisible and OnInvisible, handles the race start once,
 * and moves the hidden cars with InvisibleMove.
 */
#include "cars/ai/AIMove.h"

#include <algorithm>
#include <cmath>

#include "cars/ai/Car2DAIController.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(AIMove);

AIMove::AiVisibility::AiVisibility(engine::Transform* transform_, Car2DAIController* ai_, bool visible_)
    : transform(transform_), ai(ai_), visible(visible_) {
  for (auto* collider : transform_->object().GetComponentsInChildren<engine::CircleCollider2D>(true))
    if (!collider->isTrigger() && collider->object().GetComponent<engine::Rigidbody2D>())
      wheels.push_back(&collider->object().transform());
  // OnVisible needs the left wheel first for its slope formula; only the first two wheels are
  // compared.
  if (wheels.size() >= 2 && wheels[0]->position().x > wheels[1]->position().x) std::reverse(wheels.begin(), wheels.end());
  ai_->SetEnabled(visible_);
  transform_->object().SetActive(visible_);
}

// The third character decides: '4' to '9' is a bonus scene, while a lower digit, another character
// or a shorter name is not.
bool AIMove::IsBonusScene(const std::string& sceneName) {
  int digit = sceneName.size() > 2 && sceneName[2] >= '0' && sceneName[2] <= '9' ? sceneName[2] - '0' : 0;
  return digit > 3;
}

void AIMove::OnStart() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  // With size 10 and aspect 1.6 the range is 40. Without a camera the field keeps its earlier
  // value.
  if (camera) distanceToActivate = camera->orthographicSize() * 2.5f * camera->aspect();
  StartRoutine(waitForCar());
}

engine::Routine AIMove::waitForCar() {
  // The player car is the race's reference: the ghost carries the player's tag too.
  while (!RaceManager::instance() || !RaceManager::instance()->car) co_await engine::NextFrame{};
  // Distances are measured from the object this component sits on; the race's car is only waited
  // for.
  mainCar = &object();
  followerPosition = transform().position();
  isBonusLevel = IsBonusScene(world().activeSceneName());
  // Building an entry with false switches the car's controller and object off at once.
  for (engine::SceneObject* car : world().FindObjectsWithTag("CarEnemy"))
    if (auto* ai = car->GetComponent<Car2DAIController>()) aiCars.emplace_back(&car->transform(), ai, false);
  raceMgr = RaceManager::instance();
  if (Car2DController* player = raceMgr->carController.get()) {
    // The hooks hold a Ref and test it on each call, since the player's car may be gone before an
    // opponent is shown or hidden.
    engine::Ref<Car2DController> weapon = player;
    ExitTarget = [weapon](engine::Transform* t) {
      if (weapon) weapon->WeaponModule.RemoveTarget(t);
    };
    EnterTarget = [weapon](engine::Transform* t) {
      if (weapon) weapon->WeaponModule.AddTarget(t);
    };
  }
  inited = true;
}

// On a bonus level a car not yet shown comes into range only after the followed object has passed
// it by more than D: with D 40, a car at x 100 waits until c exceeds 140. Once shown, it follows
// the two-sided test of other levels.
bool AIMove::InRange(const AiVisibility& entry, float c) const {
  float x = entry.transform->position().x;
  float D = distanceToActivate;
  if (!isBonusLevel) return std::fabs(x - c) < D;
  return entry.actived ? std::fabs(x - c) < D : c - x > D;
}

void AIMove::OnFrame() {
  if (!inited || engine::Time::timeScale() == 0) return;
  if (mainCar) followerPosition = mainCar->transform().position();
  float c = followerPosition.x;
  float D = distanceToActivate;

  for (auto it = aiCars.begin(); it != aiCars.end();) {
    if (!it->transform || !it->ai) {
      it = aiCars.erase(it);
    } else if (!it->ai->enabled()) {
      OnInvisible(*it);
      it = aiCars.erase(it);
    } else {
      ++it;
    }
  }

  for (AiVisibility& entry : aiCars) {
    float x = entry.transform->position().x;
    if (InRange(entry, c)) {
      // OnVisible can fail for lack of ground; the car then stays hidden and is tried again next
      // frame.
      if (!entry.visible) entry.visible = OnVisible(entry);
    } else if (entry.visible && std::fabs(x - c) > D + 10) {
      entry.visible = false;
      OnInvisible(entry);
    }
  }

  // Until the race starts, the return below also keeps hidden cars from advancing. Cars that
  // appear later get their controller and brake state from OnVisible, which reads raceIsStarted.
  if (!raceIsStarted) {
    if (!raceMgr || !raceMgr->isStarted) return;
    raceIsStarted = true;
    for (AiVisibility& entry : aiCars) {
      if (!entry.visible) continue;
      entry.ai->SetEnabled(true);
      entry.ai->EngineModule.Break(false, &entry.transform->object());
    }
  }

  for (AiVisibility& entry : aiCars) {
    if (entry.visible) continue;
    float x = entry.transform->position().x;
    // On a bonus level a car never shown stays in its place until it has been passed by more than
    // D + 10.
    if (!isBonusLevel || c - x > D + 10 || entry.actived) InvisibleMove(entry);
  }
}

// The car keeps its x and z, so InvisibleMove carries on from where it vanished. It is also taken
// off the player's weapon targets, so that nothing aims at a hidden car.
void AIMove::OnInvisible(AiVisibility& entry) {
  SetCarPhysics(entry, false);
  entry.ai->SetEnabled(false);
  engine::Transform& car = *entry.transform;
  car.object().SetActive(false);
  car.SetPosition({car.position().x, 100, car.position().z});
  car.SetRotation(0);
  if (ExitTarget) ExitTarget(&car);
}

// A car behind the followed object moves five times as fast to catch up: MaxSpeed 1000 gives 7
// units per second ahead of it and 35 behind.
void AIMove::InvisibleMove(AiVisibility& entry) {
  engine::Transform& car = *entry.transform;
  float k = mainCar && followerPosition.x > car.position().x ? 5.0f : 1.0f;
  float x = car.position().x + engine::Time::deltaTime() * k * entry.ai->EngineModule.MaxSpeed * 0.007f;
  car.SetPosition({x, 100, car.position().z});
  car.SetRotation(0);
}

bool AIMove::OnVisible(AiVisibility& entry) {
  engine::Transform& car = *entry.transform;
  // Levelled before the rays are cast, because the wheels' positions turn with the car.
  car.SetRotation(0);
  // A ray straight down from 10 below each wheel; one that finds nothing counts as level ground.
  auto ground = [](const engine::Ref<engine::Transform>& wheel) {
    engine::Vector2 from = wheel->position().xy() - engine::Vector2{0, 10};
    return engine::Physics2D::Raycast(from, {0, -1});
  };
  engine::RaycastHit2D A, B;
  if (!entry.wheels.empty()) A = ground(entry.wheels[0]);
  if (entry.wheels.size() > 1) B = ground(entry.wheels[1]);
  if (!A && !B) return false;
  entry.actived = true;
  float angle = 0;
  if (A && B) {
    // The vector runs from the right hit to the left one, hence the added 180: hits at (0, 0) and
    // (2, 2) give -135, so 45 degrees uphill.
    float a = std::atan2(A.point.y - B.point.y, A.point.x - B.point.x);
    // Two hits at one point give no slope: level, not the 237.3 degrees the formula would give.
    angle = a == 0 ? 0.0f : a * 57.29578f + 180.0f;
  }
  // The higher hit counts, so that the car is not set into rising ground; a missed ray enters as
  // minus infinity and loses. Hits at 2 and 5 put the car at 8.75.
  float y = std::max(A ? A.point.y : -engine::Physics2D::kInfinity, B ? B.point.y : -engine::Physics2D::kInfinity);
  car.SetRotation(angle);
  car.SetPosition({car.position().x, y + 3.75f, car.position().z});
  entry.ai->SetEnabled(raceIsStarted);
  entry.ai->EngineModule.Break(!raceIsStarted, &car.object());
  // This has to come before the push below, since a kinematic body does not respond to forces.
  SetCarPhysics(entry, true);
  car.object().SetActive(true);
  if (mainCar && car.position().x < followerPosition.x)
    if (auto* body = car.object().GetComponent<engine::Rigidbody2D>()) body->AddForce({3000 * body->mass(), 0});
  if (EnterTarget) EnterTarget(&car);
  return true;
}

// Only the body on the car's own object is switched; the wheels' bodies are left as they are.
void AIMove::SetCarPhysics(AiVisibility& entry, bool enable) {
  if (auto* body = entry.transform->object().GetComponent<engine::Rigidbody2D>()) body->SetIsKinematic(!enable);
}
