/*
 * Helpers for a car's bodies, wheels and springs, working on references that may have died, which
 * the loops skip. Wheels finds the wheel bodies and TrackWheels makes a record for each; ground
 * contacts then refill a record's CollNum through SetPoint, while Grip drains it and rewrites the
 * wheel material's friction. CapSpeedX and PushDirection measure the first body of the list, so
 * the order from All matters. AutoTurbo and BobSprings keep their state in a flag the caller owns
 * and must pass again at the next step.
 */
#include "cars/modules/CarParts.h"

#include <cmath>

#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "core/GameLayers.h"
#include "engine/core/World.h"
#include "race/objects/ObjectActor.h"
#include "race/pools/Pool.h"

namespace CarParts {

float Wheel::AngularVel() const { return _wheel ? std::fabs(_wheel->angularVelocity()) : 0.0f; }

engine::CollectionSprite* Wheel::WheelSprite() {
  if (!_sprite && _wheel) _sprite = _wheel->object().GetComponent<engine::CollectionSprite>();
  return _sprite.get();
}

void Wheel::SetPoint(const engine::Collision2D& collision, bool) {
  static const int ground = GameLayers::Index(GameLayers::kGround);
  if (collision.collider && collision.object().layer() == ground && !collision.contacts.empty()) {
    Point = collision.contacts.front().point;
    CollNum = 3;
  } else {
    // A contact with something other than ground clears the point but leaves CollNum, so the wheel
    // still counts as grounded until the frames run out.
    Point = {};
  }
}

// Half the top speed gives half the grip: MaxFriction 0.8, speed 35 and maxSpeed 70 make 0.4.
// CollNum has no floor and keeps falling below 0 in the air until a contact sets it again. The
// blur state turns 1 at a spin of 1200 and 2 at 1900.
float Wheel::Grip(float speed, float maxSpeed) {
  CollNum -= 1;
  // A car with no top speed has no grip rather than a grip of NaN.
  float friction = maxSpeed > 0 ? MaxFriction * speed / maxSpeed : 0.0f;
  if (material) material->SetFriction(friction);
  float spin = AngularVel();
  WheelSpeedType = spin < 1200 ? 0 : spin < 1900 ? 1 : 2;
  return friction;
}

void TrackWheels(const Bodies& wheels, std::vector<Wheel>& records) {
  records.clear();
  for (const auto& wheelBody : wheels) {
    if (!wheelBody) continue;
    Wheel record(wheelBody.get());
    // MaxFriction is read from the material before Grip begins to overwrite that same friction.
    record.material = Material(*wheelBody, record.MaxFriction);
    records.push_back(std::move(record));
  }
  for (size_t i = 0; i < records.size(); ++i) {
    auto* reporter = records[i]._wheel->object().GetOrAddComponent<WheelComponent>();
    // The listener holds the vector and an index, not a pointer to the record, so a rebuilt list
    // still works and a shorter one is caught by the bounds test. The vector itself must outlive
    // the listener and stay at its address.
    reporter->WheelCollisEvent.Add([&records, i](const engine::Collision2D& collision, bool wheel) {
      if (i < records.size()) records[i].SetPoint(collision, wheel);
    });
  }
}

Bodies Wheels(engine::SceneObject& car) {
  Bodies wheels;
  for (auto* collider : car.GetComponentsInChildren<engine::CircleCollider2D>(true)) {
    if (collider->isTrigger() || &collider->object() == &car) continue;
    if (auto* body = collider->object().GetComponent<engine::Rigidbody2D>()) wheels.push_back(body);
  }
  return wheels;
}

std::vector<engine::Ref<engine::Transform>> Transforms(const Bodies& bodies) {
  std::vector<engine::Ref<engine::Transform>> out;
  for (const auto& body : bodies)
    if (body) out.push_back(&body->transform());
  return out;
}

Bodies All(engine::SceneObject& car) {
  Bodies bodies;
  for (auto* body : car.GetComponentsInChildren<engine::Rigidbody2D>()) bodies.push_back(body);
  return bodies;
}

std::vector<engine::SceneObject*> DamageParts(engine::CollectionSprite* body, engine::SceneObject& car) {
  std::vector<engine::SceneObject*> parts;
  // Without a body sprite the hull's object moves up to index 0.
  if (body) parts.push_back(&body->object());
  if (auto* hull = car.GetComponentInChildren<engine::PolygonCollider2D>(true)) parts.push_back(&hull->object());
  return parts;
}

engine::Transform& TurboPoint(engine::Transform& car, const Bodies& wheels) {
  if (engine::Transform* point = car.Find("turboTransform")) return *point;
  engine::SceneObject& point = engine::World::Current().CreateObject("turboTransform");
  for (const auto& wheel : wheels) {
    if (!wheel || wheel->object().name() != "RearWheel") continue;
    auto* collider = wheel->object().GetComponent<engine::CircleCollider2D>();
    if (!collider || collider->isTrigger()) continue;
    point.transform().SetParent(&car);
    engine::Vector3 at = wheel->transform().position();
    // A wheel centred at y 1.5 with radius 0.5 puts the point at y 2.
    point.transform().SetPosition({at.x, at.y + collider->radius(), at.z});
  }
  return point.transform();
}

std::shared_ptr<engine::PhysicsMaterial2D> Material(engine::Rigidbody2D& wheel, float& friction) {
  std::shared_ptr<engine::PhysicsMaterial2D> material;
  if (auto* collider = wheel.object().GetComponent<engine::CircleCollider2D>()) material = collider->sharedMaterial();
  friction = material ? material->friction() : engine::PhysicsMaterial2D::kDefaultFriction;
  return material;
}

void CapSpeedX(const Bodies& bodies, float max) {
  engine::Rigidbody2D* own = bodies.empty() ? nullptr : bodies.front().get();
  if (!own || std::fabs(own->velocity().x) <= max) return;
  for (const auto& ref : bodies) {
    engine::Rigidbody2D* body = ref.get();
    if (!body) continue;
    engine::Vector2 v = body->velocity();
    // The x share of the direction is scaled, not x itself: with max 70 a velocity of (80, 60) has
    // direction x 0.8 and becomes (56, 60). The vertical speed is kept, so falls and jumps are not
    // slowed.
    body->SetVelocity({v.Normalized().x * max, v.y});
  }
}

void Sparks(const engine::Collision2D& collision, float carAngle, int perContact, Car2DModuleBase& dice) {
  // Whole degrees from −30 to 29, as the sparks' fan.
  auto spread = [&dice] { return std::floor(dice.Randomize(-30, 30)); };
  for (const engine::ContactPoint2D& contact : collision.contacts) {
    for (int i = 0; i < perContact; ++i) {
      float force = std::floor(dice.Randomize(1, 5));
      engine::SceneObject* spark =
          Pool::Scrap(Pool::Scraps::scrap3, contact.point, carAngle + spread(), force, dice.Randomize(0.01f, 0.6f), true, 0.5f);
      // No spark means the pool has run out, so the remaining contacts are dropped too.
      if (!spark) return;
      // A second draw, apart from the throwing angle: the spark is turned to between 60 and 119
      // degrees whichever way it flies.
      spark->transform().SetRotation(90 + spread());
    }
  }
}

void Flame(const engine::Transform& point, Pool::Scraps scrap, float angle, float force, Car2DModuleBase& dice) {
  engine::Vector2 at = point.position().xy() + engine::Vector2{dice.Randomize(-0.3f, 0.3f), dice.Randomize(-0.3f, 0.3f)};
  if (engine::SceneObject* flame = Pool::Scrap(scrap, at, angle, force, 0.1f, false, 0)) flame->transform().SetRotation(point.rotation());
}

void ThrowWheels(const Bodies& wheels, Car2DModuleBase& dice, bool carLayer) {
  static const int car = GameLayers::Index(GameLayers::kCar);
  for (const auto& ref : wheels) {
    engine::Rigidbody2D* wheel = ref.get();
    if (!wheel) continue;
    wheel->transform().SetParent(nullptr);
    auto* actor = wheel->object().AddComponent<ObjectActor>();
    actor->Health = 5;
    actor->scrap = Pool::Scraps::w1_wheel;
    // The force grows with mass, so wheels of any weight leave equally fast: mass 2 and a draw of
    // 0.5 give (1000, 2000).
    wheel->AddForce(engine::Vector2{dice.Randomize(-1, 1), 1} * 1000.0f * wheel->mass());
    if (carLayer && wheel->object().GetComponent<engine::Collider2D>()) wheel->object().SetLayer(car);
  }
}

void ThrowPilot(engine::Transform* pilot, engine::Vector2 force, Car2DModuleBase& module) {
  if (!pilot) return;
  pilot->object().SetActive(true);
  // Detached before rotation and scale are set, so that both hold in the world and not relative to
  // the wrecked car.
  pilot->SetParent(nullptr);
  auto* body = pilot->object().GetOrAddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->AddForce(force);
  pilot->SetRotation(0);
  pilot->SetLocalScale({2, 2, 0});
  module.Disable(&pilot->object(), 4);
}

// Live references passed in compete with the wheels, so pass empty ones for a fresh result. Wheels
// at x 3, 1 and 5 give rear 1 and front 5; a single wheel becomes both.
void RearAndFront(const Bodies& wheels, engine::Ref<engine::Rigidbody2D>& rear, engine::Ref<engine::Rigidbody2D>& front) {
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
    // best means nothing until a first target is held, hence the null test before the comparison.
    if (!nearest || distance < best) {
      nearest = t;
      best = distance;
    }
  }
  return nearest;
}

// Driving with a positive direction spins the wheels negatively. With direction 1 and maxSpeed
// 1000, a wheel at -1000 gets no torque, while one at -900 or at +500 gets all of it. Direction 0
// applies none. The returned spin is read before the torque is added.
float Drive(const Bodies& wheels, float direction, float torque, float maxSpeed) {
  if (wheels.empty()) return 0;
  float speed = wheels.front() ? std::fabs(wheels.front()->angularVelocity()) : 0.0f;
  for (const auto& ref : wheels) {
    engine::Rigidbody2D* wheel = ref.get();
    if (!wheel) continue;
    float omega = wheel->angularVelocity();
    // The limit holds in the wanted direction only: a wheel spinning the wrong way gets it all.
    if ((direction < 0 && omega < maxSpeed) || (direction > 0 && omega > -maxSpeed))
      wheel->AddTorque(-direction * torque * 100.0f, engine::ForceMode2D::Force);
  }
  return speed;
}

float DifficultyFactor(int dif) { return dif == 1 ? 1.1f : dif == 2 ? 1.2f : 1.0f; }

// Two thresholds keep the turbo from flickering. With max 100 and usage 10 it starts at 100, stays
// on down to just above 10, is left as it is at exactly 10, and goes off below that. While it
// refills, a value of 50 changes nothing, because boosting is false until the tank is full.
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

engine::Vector2 PushDirection(const Bodies& bodies, float degrees) {
  if (bodies.empty() || !bodies.front()) return {};
  // For degrees 90 on a body rotated by 30, a is 60 and the push (0.87, 0.5), so it turns with the
  // car.
  float a = (degrees - bodies.front()->transform().rotation()) * engine::kDeg2Rad;
  return engine::Vector2{std::sin(a), std::cos(a)}.Normalized();
}

// With height 0.03 a lone spring's anchor goes 0, 0.015, 0.03, 0.015, 0, then rests one step while
// up flips back. The second test runs right after the first, so a spring that reached the top
// sinks in the same step that clears up. The flag is shared: one spring's turn also turns those
// after it.
void BobSprings(const std::vector<engine::Ref<engine::SpringJoint2D>>& springs, float height, bool& up) {
  for (const auto& ref : springs) {
    engine::SpringJoint2D* spring = ref.get();
    if (spring && spring->anchor().y < height && up) spring->SetAnchor({0, spring->anchor().y + 0.015f});
    else up = false;
    if (spring && spring->anchor().y > 0 && !up) spring->SetAnchor({0, spring->anchor().y - 0.015f});
    else up = true;
  }
}

}  // namespace CarParts
