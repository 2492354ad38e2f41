/*
 * Collects a car's wheels, bodies, damage parts and flame point from its object tree, and keeps a
 * grip record for each wheel. TrackWheels builds the records and hooks them to the wheels'
 * collision reporters; after that, contacts come in through SetPoint and Grip counts them down
 * while it sets the friction. CarBodies keeps the wheels, pilot and body list it has found, so
 * parts added to the car later are not picked up.
 */
#include "cars/CarBodies.h"

#include <cmath>

#include "cars/modules/WheelComponent.h"
#include "core/GameLayers.h"
#include "engine/core/World.h"

namespace CarParts {

float Wheel::AngularVel() const { return _wheel ? std::fabs(_wheel->angularVelocity()) : 0.0f; }

// The sprite is looked up on first use and kept; while none is found, each call searches again and
// returns null.
engine::CollectionSprite* Wheel::WheelSprite() {
  if (!_sprite && _wheel) _sprite = _wheel->object().GetComponent<engine::CollectionSprite>();
  return _sprite.get();
}

// Only a touch on the ground layer refills CollNum. Any other contact clears Point but leaves the
// count alone, so it does not keep the wheel grounded.
void Wheel::SetPoint(const engine::Collision2D& collision, bool) {
  static const int ground = GameLayers::Index(GameLayers::kGround);
  if (collision.collider && collision.object().layer() == ground && !collision.contacts.empty()) {
    Point = collision.contacts.front().point;
    CollNum = 3;
  } else {
    Point = {};
  }
}

// Grip grows in proportion to speed: with MaxFriction 0.8, speed 50 of 200 gives 0.2. Speed is not
// clamped here, so a value above maxSpeed gives more than MaxFriction. CollNum keeps falling below
// zero while the wheel is off the ground.
float Wheel::Grip(float speed, float maxSpeed) {
  CollNum -= 1;
  // A car with no top speed has no grip rather than a grip of NaN.
  float friction = maxSpeed > 0 ? MaxFriction * speed / maxSpeed : 0.0f;
  // This overwrites the friction that TrackWheels read as MaxFriction, so that reading has to come
  // before the first call.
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
    record.material = Material(*wheelBody, record.MaxFriction);
    records.push_back(std::move(record));
  }
  // The hooks hold the vector by reference plus an index, so the vector must stay at its address
  // for as long as the wheels report. The index counts records, not wheels, because null wheels
  // were skipped above. The bounds check covers a list that has since become shorter.
  for (size_t i = 0; i < records.size(); ++i) {
    auto* reporter = records[i]._wheel->object().GetOrAddComponent<WheelComponent>();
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

// The order matters: CapSpeed and CapSpeedX take the front entry as the car's own body.
Bodies All(engine::SceneObject& car) {
  Bodies bodies;
  for (auto* body : car.GetComponentsInChildren<engine::Rigidbody2D>()) bodies.push_back(body);
  return bodies;
}

// The list holds from zero to two entries, and the same object twice if it carries both the sprite
// and the polygon.
std::vector<engine::SceneObject*> DamageParts(engine::CollectionSprite* body, engine::SceneObject& car) {
  std::vector<engine::SceneObject*> parts;
  if (body) parts.push_back(&body->object());
  if (auto* hull = car.GetComponentInChildren<engine::PolygonCollider2D>(true)) parts.push_back(&hull->object());
  return parts;
}

engine::Transform& TurboPoint(engine::Transform& car, const Bodies& wheels) {
  if (engine::Transform* point = car.Find("turboTransform")) return *point;
  engine::SceneObject& point = engine::World::Current().CreateObject("turboTransform");
  // The loop does not stop at a match, so with several such wheels the last one sets the place. A
  // wheel centred at y 1 with radius 0.4 puts the point at y 1.4.
  for (const auto& wheel : wheels) {
    if (!wheel || wheel->object().name() != "RearWheel") continue;
    auto* collider = wheel->object().GetComponent<engine::CircleCollider2D>();
    if (!collider || collider->isTrigger()) continue;
    point.transform().SetParent(&car);
    engine::Vector3 at = wheel->transform().position();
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

// Only the first body's speed decides whether the cap applies, but then all bodies are changed.
// With max 20, a body at (40, 30) has direction x 0.8 and ends at (16, 30).
void CapSpeedX(const Bodies& bodies, float max) {
  engine::Rigidbody2D* own = bodies.empty() ? nullptr : bodies.front().get();
  if (!own || std::fabs(own->velocity().x) <= max) return;
  for (const auto& ref : bodies) {
    engine::Rigidbody2D* body = ref.get();
    if (!body) continue;
    engine::Vector2 v = body->velocity();
    body->SetVelocity({v.Normalized().x * max, v.y});
  }
}

}  // namespace CarParts

const CarParts::Bodies& CarBodies::WheelsRigitbodies(engine::SceneObject& car) {
  // A flag, not an empty list, marks the search as done, so a car without wheels is searched only
  // once.
  if (!wheelsFound_) {
    wheelsFound_ = true;
    wheelsrigitbodyes = CarParts::Wheels(car);
  }
  return wheelsrigitbodyes;
}

engine::Transform* CarBodies::Player(engine::Transform& car) {
  if (!playerFound_) {
    playerFound_ = true;
    player = car.Find("Player");
  }
  return player.get();
}

// `velocity` receives the speed from before the cap, so it can exceed `max`, and it is left
// untouched without a body. An empty body list is collected again on the next call.
void CarBodies::CapSpeed(engine::SceneObject& car, float max, engine::Vector2& velocity) {
  if (allBodies.empty()) allBodies = CarParts::All(car);
  engine::Rigidbody2D* own = allBodies.empty() ? nullptr : allBodies.front().get();
  if (!own) return;
  velocity = own->velocity();
  CarParts::CapSpeedX(allBodies, max);
}
