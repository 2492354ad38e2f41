#pragma once
// A driver that plays a race as a player does: through the keys the car reads (the turn keys,
// left shift for the nitro, space for a rocket volley), never by moving a body. In the tutorial
// race it answers each lesson as the overlay asks: a tap on the button it points at, or nothing
// while the tilt picture goes by itself. The car drives
// itself forward; the driver turns it so that it flies level with the ground it will land on
// and lands on both wheels, holds the nitro on climbs (and on flat ground when the level is
// timed), fires at an opponent ahead, and turns back flips in long jumps while the level's flips
// are still to do.
#include <cmath>
#include <set>

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "race/RaceManager.h"
#include "race/objects/ObjectActor.h"
#include "screens/tutorial/TutorialInterface.h"

namespace testing_support {

class LevelDriver {
 public:
  struct Plan {
    int flips = 0;         // flips the level asks for
    bool hurry = false;    // a timed level: nitro wherever it is not needed on a climb
  };

  LevelDriver(engine::World& world, Plan plan) : input_(engine::InputSystem::Of(world)), world_(world), plan_(plan) {
    engine::UiSystem::Of(world);  // taps reach the widgets after the input system
  }
  ~LevelDriver() { ReleaseAll(); }

  /// Before each frame of the race.
  void Drive(RaceManager& race) {
    if (AnswerLesson()) {
      ReleaseAll();
      return;
    }
    Car2DController* car = race.carController.get();
    if (!car || !car->object().activeInHierarchy() || !race.isStarted) {
      ReleaseAll();
      return;
    }
    engine::Transform& t = car->transform();
    const engine::Vector2 at = t.position().xy();
    const float angle = engine::Mathf::WrapAngle(t.rotation());
    engine::Rigidbody2D* body = car->rigidbody.get();
    const engine::Vector2 v = body ? body->velocity() : engine::Vector2{};

    bool grounded = false;
    for (const auto& wheel : car->Wheels) grounded = grounded || wheel.CollNum > 0;
    airFrames_ = grounded ? 0 : airFrames_ + 1;

    // The ground the car will meet: under it on the ground, where it flies to in the air.
    const float lead = grounded ? 2.5f : engine::Mathf::Clamp(v.x * 0.35f, 2.0f, 14.0f);
    const float slopeHere = SlopeAt(at.x + lead);
    const float height = at.y - GroundAt(at.x);

    int turn = 0;  // +1 nose up (left key), -1 nose down (right key)
    if (grounded) {
      flipping_ = false;
      // On the wheels: only keep it from rearing up or tipping forward over a crest.
      float off = engine::Mathf::DeltaAngle(slopeHere, angle);
      if (off > 18) turn = -1;
      else if (off < -22) turn = 1;
    } else {
      const float fall = FallTime(height, v.y);
      if (!flipping_ && race.flipsCount < plan_.flips && airFrames_ > 4 && fall > 1.25f && height > 2.5f) {
        flipping_ = true;
        lastAngle_ = angle;
      }
      if (flipping_) {
        float d = engine::Mathf::DeltaAngle(lastAngle_, angle);
        flipTurn_ += d;
        lastAngle_ = angle;
        if (std::fabs(flipTurn_) < 300) {
          turn = 1;
        } else {
          flipping_ = false;
          flipTurn_ = 0;
        }
      }
      if (!flipping_) {
        float off = engine::Mathf::DeltaAngle(slopeHere, angle);
        if (off > 6) turn = -1;
        else if (off < -6) turn = 1;
      }
    }
    Hold(engine::KeyCode::LeftArrow, turn > 0);
    Hold(engine::KeyCode::RightArrow, turn < 0);

    // Nitro on the climbs and into breakables ahead (and on level ground in a timed race while
    // slow), never in the air.
    const float climb = SlopeAt(at.x + 6);
    bool nitro = grounded && v.x < 30 &&
                 (climb > 10 || (v.x < 22 && BreakableAhead(at)) || (plan_.hurry && v.x < 16 && std::fabs(angle - climb) < 20));
    nitro = nitro && car->TurboModule.barrel.Value >= 1;
    Hold(engine::KeyCode::LeftShift, nitro);

    // A rocket volley at an opponent ahead.
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ == 0 && car->WeaponModule.barrel.Value >= 1 && OpponentAhead(at)) {
      input_.PressKey(engine::KeyCode::Space);
      cooldown_ = 45;
    }
  }

  void ReleaseAll() {
    for (engine::KeyCode key : std::set<engine::KeyCode>(held_)) Hold(key, false);
  }

 private:
  /// A tutorial lesson holds the race: taps the button it shows, once, and waits for it to go.
  bool AnswerLesson() {
    TutorialInterface* lesson = nullptr;
    for (TutorialInterface* t : world_.FindObjectsOfType<TutorialInterface>())
      if (t->transperent && t->transperent->activeInHierarchy()) lesson = t;
    if (!lesson) {
      tapWait_ = 0;
      return false;
    }
    if (tapWait_ > 0) {
      --tapWait_;
      return true;
    }
    for (const auto& button : lesson->buttons) {
      if (!button || !button->object().activeInHierarchy()) continue;
      engine::Transform& t = button->transform();
      if (engine::Canvas* canvas = engine::Canvas::Find(t)) {
        input_.Tap(canvas->WorldToScreen(t.position()));
        tapWait_ = 10;  // a tap lands in the next frame and lifts in the one after
      }
      break;
    }
    return true;
  }

  void Hold(engine::KeyCode key, bool down) {
    bool held = held_.count(key) > 0;
    if (down == held) return;
    if (down) {
      input_.KeyDown(key);
      held_.insert(key);
    } else {
      input_.KeyUp(key);
      held_.erase(key);
    }
  }

  static float GroundAt(float x) {
    static const uint32_t ground = engine::Physics2D::kDefaultRaycastLayers & (1u << engine::Layers::NameToLayer("Ground"));
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({x, 200}, {0, -1}, 400, ground);
    return hit.collider ? hit.point.y : -100;
  }

  /// The ground's angle in degrees at x.
  static float SlopeAt(float x) {
    float a = GroundAt(x - 1.5f), b = GroundAt(x + 1.5f);
    return std::atan2(b - a, 3.0f) * 57.29578f;
  }

  static float FallTime(float height, float vy) {
    const float g = 9.81f;
    return (vy + std::sqrt(std::max(0.0f, vy * vy + 2 * g * std::max(0.0f, height)))) / g;
  }

  bool BreakableAhead(engine::Vector2 at) {
    for (ObjectActor* actor : world_.FindObjectsOfType<ObjectActor>()) {
      if (!actor->isCrushCheck) continue;
      engine::Vector2 p = actor->transform().position().xy();
      if (p.x > at.x + 1 && p.x < at.x + 10 && std::fabs(p.y - at.y) < 3) return true;
    }
    return false;
  }

  bool OpponentAhead(engine::Vector2 at) {
    for (Car2DAIController* opponent : world_.FindObjectsOfType<Car2DAIController>()) {
      if (!opponent->object().activeInHierarchy()) continue;
      engine::Vector2 p = opponent->transform().position().xy();
      if (p.x > at.x + 2 && p.x < at.x + 35 && std::fabs(p.y - at.y) < 12) return true;
    }
    return false;
  }

  engine::InputSystem& input_;
  engine::World& world_;
  Plan plan_;
  std::set<engine::KeyCode> held_;
  int airFrames_ = 0;
  int cooldown_ = 0;
  int tapWait_ = 0;
  bool flipping_ = false;
  float flipTurn_ = 0;
  float lastAngle_ = 0;
};

}  // namespace testing_support
