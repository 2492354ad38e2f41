#pragma once
// A driver that plays a race as a player does with the phone held in tilt mode: it tilts the
// phone to turn the car and holds and taps the race display's on-screen turbo and rocket buttons,
// never moving a body and never pressing a key. In the tutorial race it answers each lesson as the
// overlay asks: a tap on the button it points at, or nothing while the tilt picture goes by itself.
// The car drives itself forward; the driver turns it so that it flies level with the ground it
// will land on and lands on both wheels, holds the nitro on climbs (and on flat ground when the
// level is timed), fires at an opponent ahead, and turns back flips in long jumps while the
// level's flips are still to do. On a level of kills, rams or the boss it hunts: it fires at the
// opponent the target marker shows once the weapon has reloaded (one behind only with the tank
// full or for a blow that finishes it), lets a field that is all behind it come up instead of
// running away on nitro, and on a ram level leaves the last blow to the ram.
//
// Tilt turns the car by the phone's sideways lean (a lean under the dead zone leaves the car's
// spin alone, a larger one sets it), so to hold the car still the driver picks the lean that
// leaves the spin nearest to none.
//
// With the keyboard's hands it drives the same way through the keys a player presses in a window
// (the turn keys, left Shift held for the nitro, Space for a rocket), each key change queued as the
// line of an input script would queue it and kept, so that a recorder can write them out.
//
// As a newcomer (`AnswerLessonsOnly`) it does only what the tutorial's lessons ask: the lesson's
// key pressed once when the lesson shows, and nothing else all race.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "cars/modules/Car2DWeaponModuleBase.h"
#include "cars/modules/Target.h"
#include "cars/player/Car2DController.h"
#include "core/tables/GameData.h"
#include "engine/app/InputScript.h"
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
#include "screens/hud/ControllsMessenger.h"
#include "screens/hud/IGUIControllsButton.h"
#include "screens/tutorial/TutorialInterface.h"

namespace testing_support {

class LevelDriver {
 public:
  struct Plan {
    int flips = 0;         // flips the level asks for
    bool hurry = false;    // a timed level: nitro wherever it is not needed on a climb
    bool hunt = false;     // a level of kills, rams or the boss: nitro into an opponent just ahead
    bool ram = false;      // a level of ram kills: rockets only wear opponents down, the ram ends them

    /// What a level's mission asks of the driver.
    static Plan For(const SerializableClasses::LevelData& entry) {
      using Mission = SerializableClasses::LevelData::Mission;
      Plan plan;
      if (entry.mission == Mission::Flips) plan.flips = static_cast<int>(entry.target) + 1;
      plan.hurry = entry.mission == Mission::Time;
      plan.hunt = entry.mission == Mission::Kills || entry.mission == Mission::KillBoss || entry.mission == Mission::Ram;
      plan.ram = entry.mission == Mission::Ram;
      return plan;
    }
  };

  /// How the driver works the car: the phone's tilt and the display's buttons, or the keyboard.
  enum class Hands { Tilt, Keys };

  LevelDriver(engine::World& world, Plan plan, Hands hands = Hands::Tilt)
      : input_(engine::InputSystem::Of(world)), world_(world), plan_(plan), hands_(hands) {
    engine::UiSystem::Of(world);  // taps reach the widgets after the input system
  }
  ~LevelDriver() { ReleaseAll(); }

  /// Before each frame of the race.
  void Drive(RaceManager& race) {
    if (spaceDown_) SetKey("space", spaceDown_ = false);  // a rocket's key goes up the frame after
    CheckPresses(race.carController.get());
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

    int turn = 0;  // +1 nose up, -1 nose down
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
    Lean(*car, turn);

    // Nitro on the climbs and into breakables ahead (and on level ground in a timed race while
    // slow), never in the air.
    const float climb = SlopeAt(at.x + 6);
    FindRivals();
    // Hunting with the whole field behind, it saves the nitro for the climbs and lets the field
    // come up to it; with the field all wrecked there is none to wait for.
    const bool waiting = plan_.hunt && OpponentRacing() && !OpponentAhead(at, 80, 30);
    bool nitro = grounded && v.x < 30 &&
                 (climb > 10 || (!waiting && v.x < 22 && BreakableAhead(at)) || (plan_.hurry && v.x < 16 && std::fabs(angle - climb) < 20) ||
                  (plan_.hunt && OpponentAhead(at, plan_.ram ? 9 : 14, 3)));
    nitro = nitro && car->TurboModule.barrel.Value >= 1;
    HoldTurbo(nitro);

    // A rocket volley, a tap on the rocket button while it is lit (or a press of Space): on a hunt
    // at the opponent the target marker sits on, waiting out the reload between taps (a tap before
    // the weapon has reloaded spends a rocket for nothing); elsewhere at an opponent ahead now and
    // then.
    if (cooldown_ > 0) --cooldown_;
    const Car2DAIController* marked = plan_.hunt ? Marked(at) : nullptr;
    const bool aim = plan_.hunt ? marked && WorthARocket(*marked, *car, at) : OpponentAhead(at, 35, 12);
    if (cooldown_ == 0 && car->WeaponModule.barrel.Value >= 1 && aim && FireRocket()) {
      ++rocketTaps_;
      cooldown_ = plan_.hunt ? static_cast<int>(std::ceil(car->WeaponModule.PauseTime * 60)) + 6 : 45;
    }
  }

  void ReleaseAll() {
    HoldTurbo(false);
    SetLean(0);
    if (hands_ != Hands::Keys) return;
    SetTurnKeys(0);
    if (spaceDown_) SetKey("space", spaceDown_ = false);
  }

  /// The keys the keyboard's hands pressed and let go, each with the frame it lands in, in order.
  const std::vector<engine::ScriptedEvent>& keyEvents() const { return keyEvents_; }

  /// What the driver did: turbo presses, rocket taps, leans of the phone, and the presses that
  /// did not take (the button not pressed, or the car not told) in the frame after.
  /// Before each frame of the race, as a newcomer: presses the key of a lesson that shows (a turn
  /// key for the balance), lets it go the frame after, and touches nothing else.
  void AnswerLessonsOnly() {
    if (lessonKey_) SetKey(std::exchange(lessonKey_, nullptr), false);
    FindDisplay();
    const TutorialInterface* lesson = nullptr;
    for (const auto& t : lessons_)
      if (t && t->transperent && t->transperent->activeInHierarchy()) lesson = t.get();
    if (!lesson) {
      lessonAnswered_ = false;
      return;
    }
    if (lessonAnswered_) return;
    auto shown = [](const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); };
    lessonKey_ = shown(lesson->textNitro) ? "left-shift" : shown(lesson->textRocket) ? "space" : balanceKey_;
    SetKey(lessonKey_, true);
    lessonAnswered_ = true;
    ++lessonsAnswered_;
  }
  /// The turn key the newcomer answers the balance lesson with ("left" or "right").
  void SetBalanceKey(const char* key) { balanceKey_ = key; }
  int lessonsAnswered() const { return lessonsAnswered_; }

  int turboPresses() const { return turboPresses_; }
  int rocketTaps() const { return rocketTaps_; }
  int leans() const { return leans_; }
  int missedPresses() const { return missed_; }

 private:
  /// A tutorial lesson holds the race: taps the button it shows, once, and waits for it to go.
  bool AnswerLesson() {
    FindDisplay();
    TutorialInterface* lesson = nullptr;
    for (const auto& t : lessons_)
      if (t && t->transperent && t->transperent->activeInHierarchy()) lesson = t.get();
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
      if (engine::Canvas::Find(button->transform())) {
        input_.Tap(ScreenAt(*button), kLessonFinger);
        tapWait_ = 10;  // a tap lands in the next frame and lifts in the one after
      }
      break;
    }
    return true;
  }

  /// Taps the rocket button of the shown layout while it is lit, or presses Space; whether it did.
  bool FireRocket() {
    if (hands_ == Hands::Keys) {
      SetKey("space", spaceDown_ = true);
      return true;
    }
    IGUIControllsButton* rocket = ShownButton(&ControllsMessenger::buttonsRocket);
    if (!rocket || !rocket->enabledForFinger()) return false;
    input_.Tap(ScreenAt(*rocket), kRocketFinger);
    rocketTapped_ = rocket;
    return true;
  }

  /// Presses or lets go of a key from the next frame on, as a script's line for that frame does.
  void SetKey(const char* key, bool down) {
    engine::ScriptedEvent event;
    event.frame = world_.time().frameCount + 1;
    event.kind = down ? engine::ScriptedEvent::Kind::KeyDown : engine::ScriptedEvent::Kind::KeyUp;
    event.key = key;
    input_.Queue(event);
    keyEvents_.push_back(event);
  }

  /// Holds the turn key for a turn (+1 nose up: left, -1 nose down: right), none to hold still (a
  /// car under no turn key keeps its angle).
  void SetTurnKeys(int turn) {
    if (turn == turnKeys_) return;
    if (turnKeys_ != 0) SetKey(turnKeys_ > 0 ? "left" : "right", false);
    turnKeys_ = turn;
    if (turn != 0) SetKey(turn > 0 ? "left" : "right", true);
  }

  /// A press lands in the frame after it was made: the button must be down and the car told.
  void CheckPresses(Car2DController* car) {
    if (!car || !car->object().activeInHierarchy() || hands_ == Hands::Keys) {
      turboPressed_ = nullptr;
      rocketTapped_ = nullptr;
      return;
    }
    if (turboPressed_) {
      if (car->TurboModule.Enabled && (!turboPressed_->isPressed() || !car->turboUse)) ++missed_;
      turboPressed_ = nullptr;
    }
    if (rocketTapped_) {
      const bool told = std::any_of(controls_.begin(), controls_.end(), [](const auto& c) {
        return c && c->object().activeInHierarchy() && c->isPresed;
      });
      if (car->WeaponModule.Enabled && (!rocketTapped_->isPressed() || !told)) ++missed_;
      rocketTapped_ = nullptr;
    }
  }

  /// The phone's lean for a turn (+1 nose up, -1 nose down, 0 hold still). A turn leans past the
  /// full turn; holding still picks, of leaning upright (the spin goes on), the smallest lean one
  /// way or the other, the one that leaves the car's spin nearest to none.
  void Lean(Car2DController& car, int turn) {
    if (hands_ == Hands::Keys) {
      SetTurnKeys(turn);
      return;
    }
    if (turn != 0) {
      SetLean(turn > 0 ? -kFullLean : kFullLean);
      return;
    }
    const float full = car.SuspensionModule.RotationAcceleration;
    const float spin = car.rigidbody ? car.rigidbody->angularVelocity() : 0.0f;
    const float least = full * kLeastLean * Car2DController::kTiltTurn;  // the spin the smallest lean sets
    if (std::fabs(spin) <= least) SetLean(0);
    else SetLean(spin > 0 ? kLeastLean : -kLeastLean);
  }

  void SetLean(float x) {
    if (x == lean_) return;
    lean_ = x;
    if (x != 0) ++leans_;
    input_.SetAcceleration({x, -1, 0});
  }

  /// Holds the turbo button of the shown layout with a finger of its own, or lets it go.
  void HoldTurbo(bool down) {
    if (down == turboHeld_) return;
    if (hands_ == Hands::Keys) {
      SetKey("left-shift", turboHeld_ = down);
      if (down) ++turboPresses_;
      return;
    }
    if (down) {
      IGUIControllsButton* button = ShownButton(&ControllsMessenger::buttonsTurbo);
      if (!button || !button->enabledForFinger()) return;  // still grey from an empty tank
      turboAt_ = ScreenAt(*button);
      input_.TouchDown(kTurboFinger, turboAt_);
      turboHeld_ = true;
      turboPressed_ = button;
      ++turboPresses_;
    } else {
      input_.TouchUp(kTurboFinger, turboAt_);
      turboHeld_ = false;
    }
  }

  /// The button of the layout on screen among the display's turbo or rocket buttons.
  IGUIControllsButton* ShownButton(std::vector<engine::Ref<IGUIControllsButton>> ControllsMessenger::*list) {
    for (const auto& controls : controls_)
      if (controls && controls->object().activeInHierarchy())
        for (const auto& b : controls.get()->*list)
          if (b && b->object().activeInHierarchy()) return b.get();
    return nullptr;
  }

  /// The race display's lesson overlays and controls, looked up once: the display is in place
  /// before the race starts and stays for the race.
  void FindDisplay() {
    if (displayFound_) return;
    displayFound_ = true;
    for (TutorialInterface* t : world_.FindObjectsOfType<TutorialInterface>(true)) lessons_.emplace_back(t);
    for (ControllsMessenger* c : world_.FindObjectsOfType<ControllsMessenger>(true)) controls_.emplace_back(c);
    for (Target* m : world_.FindObjectsOfType<Target>(true)) markers_.emplace_back(m);
  }

  static engine::Vector2 ScreenAt(engine::Component& button) {
    engine::Transform& t = button.transform();
    engine::Canvas* canvas = engine::Canvas::Find(t);
    return canvas ? canvas->WorldToScreen(t.position()) : engine::Vector2{};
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

  /// The breakables and opponents of the race, looked up once when it starts: the opponents are
  /// in place by then, and the breakables (asleep or not) stay in the scene until they break.
  void FindRivals() {
    if (rivalsFound_) return;
    rivalsFound_ = true;
    for (ObjectActor* actor : world_.FindObjectsOfType<ObjectActor>(true))
      if (actor->isCrushCheck) breakables_.emplace_back(actor);
    for (Car2DAIController* opponent : world_.FindObjectsOfType<Car2DAIController>(true)) opponents_.emplace_back(opponent);
  }

  bool BreakableAhead(engine::Vector2 at) {
    for (const auto& actor : breakables_) {
      if (!actor || !actor->object().activeInHierarchy()) continue;
      engine::Vector2 p = actor->transform().position().xy();
      if (p.x > at.x + 1 && p.x < at.x + 10 && std::fabs(p.y - at.y) < 3) return true;
    }
    return false;
  }

  /// Whether any opponent is still in the race, on screen or moved along off it (a wrecked one's
  /// controller is switched off).
  bool OpponentRacing() const {
    return std::any_of(opponents_.begin(), opponents_.end(), [](const auto& o) { return o && o->enabled(); });
  }

  /// An opponent still racing between 2 m and `reach` ahead, at most `rise` above or below.
  bool OpponentAhead(engine::Vector2 at, float reach, float rise) {
    for (const auto& opponent : opponents_) {
      if (!opponent || !opponent->object().activeInHierarchy()) continue;
      engine::Vector2 p = opponent->transform().position().xy();
      if (p.x > at.x + 2 && p.x < at.x + reach && std::fabs(p.y - at.y) < rise) return true;
    }
    return false;
  }

  /// The opponent the target marker shows: the nearest one still racing, while the marker is up.
  const Car2DAIController* Marked(engine::Vector2 at) {
    if (!MarkerShown()) return nullptr;
    const Car2DAIController* nearest = nullptr;
    float best = 0;
    for (const auto& opponent : opponents_) {
      if (!opponent || !opponent->object().activeInHierarchy()) continue;
      const float d = engine::Vector2::Distance(opponent->transform().position().xy(), at);
      if (!nearest || d < best) {
        nearest = opponent.get();
        best = d;
      }
    }
    return nearest;
  }

  bool MarkerShown() {
    for (const auto& marker : markers_)
      if (marker && marker->object().activeInHierarchy() && marker->sprit && marker->sprit->enabled()) return true;
    return false;
  }

  /// A rocket flies up and bends to its target for two seconds: an opponent ahead is in easy
  /// reach, one the car has passed a long shot.
  bool WorthARocket(const Car2DAIController& opponent, const Car2DController& car, engine::Vector2 at) const {
    const engine::Vector2 p = opponent.transform().position().xy();
    if (std::fabs(p.y - at.y) > 12) return false;
    // Its health bar shows what a volley would leave: on a ram level, never the whole of it.
    if (plan_.ram && opponent.HealthModule.Value <= car.WeaponModule.dmg * car.WeaponModule.RocketNum) return false;
    if (p.x >= at.x) return p.x < at.x + 35;
    // One behind hits one time in four or five: worth a rocket only while the tank is full (a
    // pick-up would be lost), or when the volley would finish the opponent it flies to; the
    // rockets held wait for one ahead or for such a finishing blow.
    const auto& tank = car.WeaponModule.barrel;
    const bool lastBlow = opponent.HealthModule.Value <= car.WeaponModule.dmg * car.WeaponModule.RocketNum;
    return (tank.Value >= tank.MaxValue || lastBlow) && p.x > at.x - kReachBehind;
  }

  engine::InputSystem& input_;
  engine::World& world_;
  Plan plan_;
  Hands hands_;
  static constexpr int kLessonFinger = 0, kTurboFinger = 1, kRocketFinger = 2;
  static constexpr float kReachBehind = 40;  // how far a rocket turns back for an opponent passed
  static constexpr float kFullLean = 0.5f;    // the full turn
  static constexpr float kLeastLean = 0.16f;  // just past the dead zone
  static_assert(kFullLean * Car2DController::kTiltTurn >= 1 && kLeastLean > Car2DController::kTiltDeadZone);
  float lean_ = 0;
  int turnKeys_ = 0;
  bool spaceDown_ = false;
  std::vector<engine::ScriptedEvent> keyEvents_;
  bool turboHeld_ = false;
  engine::Ref<IGUIControllsButton> turboPressed_;  // pressed before this frame: to check
  engine::Ref<IGUIControllsButton> rocketTapped_;
  engine::Vector2 turboAt_{};
  bool displayFound_ = false;
  std::vector<engine::Ref<TutorialInterface>> lessons_;
  std::vector<engine::Ref<ControllsMessenger>> controls_;
  std::vector<engine::Ref<Target>> markers_;
  bool rivalsFound_ = false;
  std::vector<engine::Ref<ObjectActor>> breakables_;
  std::vector<engine::Ref<Car2DAIController>> opponents_;
  int turboPresses_ = 0, rocketTaps_ = 0, leans_ = 0, missed_ = 0;
  int airFrames_ = 0;
  int cooldown_ = 0;
  int tapWait_ = 0;
  const char* lessonKey_ = nullptr;  // down since the last frame
  const char* balanceKey_ = "left";
  bool lessonAnswered_ = false;
  int lessonsAnswered_ = 0;
  bool flipping_ = false;
  float flipTurn_ = 0;
  float lastAngle_ = 0;
};

}  // namespace testing_support
