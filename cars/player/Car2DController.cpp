/*
 * Runs the player's car from set-up to death. Init comes first: it loads the start values, hands
 * the modules their bodies and saved levels, then lays the upgrades over the start values. OnFrame
 * turns input into module calls, then works out grip and sound and caps the speed. Health comes
 * back as events, one driving the smoke and the other running Death. Ram damage goes the other
 * way, as a message sent up from the object that was struck.
 */
#include "cars/player/Car2DController.h"

#include <cmath>
#include <string>

#include "cars/ai/Car2DAIController.h"
#include "cars/CarBodies.h"
#include "cars/CarEffects.h"
#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/tables/CarData.h"
#include "core/tables/CarsValues.h"
#include "core/tables/Config.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "race/RaceManager.h"
#include "race/objects/ObjectActor.h"
#include "race/pools/Pool.h"
#include "screens/hud/LablesControll.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(Car2DController);

namespace {

// Entry `index` of a table's list, or nothing (and a warning naming the table) when it lacks it.
template <class T>
const T* Entry(const std::vector<T>& list, int index, const std::string& table, const char* field) {
  // The pointer leads into the caller's list, so it holds only while that table is alive and
  // unchanged.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[index];
  engine::Log::Warning(table + ": " + field + " has no entry " + std::to_string(index) + "; the value stays");
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- parts of the car

void Car2DController::SetEnabled(bool value) {
  _enabled = value;
  WeaponModule.Enabled = value;
  TurboModule.Enabled = value;
  HealthModule.Enabled = value;
  EngineModule.Enabled = value;
  SuspensionModule.Enabled = value;
}

NEWCar2DSkinerModule& Car2DController::SkinerModule() {
  // Found or added on first use, so callers need not wait for Init to dress the car.
  if (!_skinerModule) _skinerModule = object().GetOrAddComponent<NEWCar2DSkinerModule>();
  return *_skinerModule;
}

std::vector<engine::SceneObject*> Car2DController::BodyObjects() {
  return CarParts::DamageParts(SkinerModule().BodySkin.BodySprites.get(), object());
}

// ---------------------------------------------------------------- set-up

void Car2DController::Init() {
  UseKeyBoard = false;
  // The start values go in before the upgrades further down, which replace some of them; the other
  // order would wipe the upgrades out.
  CarSettings();
  auto* ownBody = GetComponent<engine::Rigidbody2D>();
  SuspensionModule.Init(ownBody, WheelsRigitbodies());

  auto& levels = ProgressManager::levels();
  int carNumber = ProgressManager::game().activeCar;
  ProgressManager::CarUpgrades& upgrades = ProgressManager::Car();
  const std::string key = Car2DGhostModuleBase::RecordKey(levels.active_pack, levels.active_level, carNumber);
  GhostModule.Init(WheelsTransforms(), &transform(), key, upgrades.engineActLev, upgrades.nitroActLev, upgrades.armorActLev,
                   upgrades.activeWheel, upgrades.activeAbsorber, upgrades.ramSkiner, upgrades.activeDecal,
                   upgrades.activeColor);

  EngineModule.Init(WheelsRigitbodies(), &object());

  NEWCar2DSkinerModule::BodyNEW& body = SkinerModule().BodySkin;
  // The callback keeps a reference to the skin's body, so the skin component has to live as long
  // as the health module may call it.
  HealthModule.Init([&body](uint8_t index, float rate) { body.CheckBodyDetail(index, rate); }, BodyObjects(), 3);
  HealthModule.OnDieEvent.Add([this] { Death(); });

  TurboModule.carBody = ownBody;
  TurboModule.Init(BodyRegitBodyes());

  WeaponModule.Init(&transform(), &NEWCar2DSkinerModule::Rocket::SetSprite);

  // Cars 2 and 3 come fully built and the ghost keeps the template's look: neither is dressed
  // nor upgraded.
  if (carNumber != 2 && carNumber != 3 && object().name() != "Ghost") {
    SkinerModule().Init(upgrades.armorActLev, upgrades.activeWheel, upgrades.nitroActLev, upgrades.engineActLev,
                        upgrades.activeAbsorber, &upgrades.ramSkiner, upgrades.activeDecal, -1, upgrades.activeWeapon);
    // Only car 0 takes the saved body colour.
    if (carNumber == 0) SkinerModule().BodySkin.SetBodyColor(upgrades.activeColor);
    UpdateCarSettings();
  }

  HealthModule.OnHealthChangeEvent.Add([this] { CheckSmoke(); });
  InitSmoke();
  FindTurbo();

  CarParts::TrackWheels(WheelsRigitbodies(), Wheels);

  if (engine::Transform* pilot = Player()) pilot->object().SetActive(false);
  isTilt = ProgressManager::settings().isTilt;
  UpdateLables();
  // Read after the upgrades, since armour may have changed the maximum.
  maxHp = HealthModule.MaxValue;
  // A car set up again (the carrier's release) keeps its one refresh, so one wheel at most
  // carries the mark.
  if (!fixWheels_) fixWheels_ = StartRoutine(FixWheels());
  // Dressed from the saves here, the car's pictures are known only now; the first frame draws them.
  // The ghost is hidden until the countdown ends: its pictures wait with what shows later.
  if (object().name() != "Ghost") engine::Renderer::PrefetchShown(object());
}

engine::Routine Car2DController::FixWheels() {
  // The mark is the routine's: a car hidden while a wheel carries it leaves no wheel marked.
  engine::Ref<engine::CircleCollider2D> marked;
  // Its destructor runs when the routine's frame is destroyed, even if that happens during the
  // wait between marking and unmarking. It refers to marked, which therefore has to be declared
  // before it.
  struct Unmark {
    engine::Ref<engine::CircleCollider2D>& circle;
    ~Unmark() {
      if (circle) circle->SetUsedByEffector(false);
    }
  } unmark{marked};
  while (true) {
    // A car without wheels still waits a frame a pass.
    if (Wheels.empty()) co_await engine::NextFrame{};
    for (size_t i = 0; i < Wheels.size(); ++i) {
      // A wheel with no body or no circle collider still takes its frame, so the loop always
      // yields and cannot hang the game.
      marked = Wheels[i]._wheel ? Wheels[i]._wheel->GetComponent<engine::CircleCollider2D>() : nullptr;
      if (marked) marked->SetUsedByEffector(true);
      co_await engine::NextFrame{};
      if (marked) marked->SetUsedByEffector(false);
      // Emptied so that Unmark has nothing left to clear between wheels.
      marked = nullptr;
    }
  }
}

void Car2DController::CarSettings() {
  // While isTurnire is set, the start values come from table 4, whichever car is active.
  int carNumber = ProgressManager::levels().isTurnire ? 4 : ProgressManager::game().activeCar;
  auto data = Config::Load<CarsValues::StartData>("CarStartValue_" + std::to_string(carNumber));
  HealthModule.SetStartValues(data._health);
  EngineModule.SetStartValues(data._engine);
  SuspensionModule.SetStartValues(data._suspansion);
  TurboModule.SetStartValues(data._turbo);
  WeaponModule.SetStartValues(data._rockets);
  RamDamageBase = data.ramDefaultDamage;
}

void Car2DController::UpdateCarSettings() {
  int carNumber = ProgressManager::game().activeCar;
  std::string table = "CarSettings" + std::to_string(carNumber);
  auto data = Config::Load<CarData>(table);
  const ProgressManager::CarUpgrades& upgrades = ProgressManager::Car();
  // Saved levels count from 1 and the lists from 0: level 3 reads entry 2, and level 0 means no
  // upgrade and keeps the start value. A level past the end of its list logs a warning and also
  // keeps the value.
  if (upgrades.armorActLev > 0)
    if (const float* v = Entry(data.Health, upgrades.armorActLev - 1, table, "Health")) HealthModule.UpdateModuleValue(*v);
  if (upgrades.activeWheel > 0)
    if (const float* v = Entry(data.Wheels, upgrades.activeWheel - 1, table, "Wheels")) SuspensionModule.SetFrictionCoeficient(*v, 0.5f);
  if (upgrades.nitroActLev > 0)
    if (const float* v = Entry(data.Turbo, upgrades.nitroActLev - 1, table, "Turbo")) TurboModule.UpdateModuleValue(*v);
  if (upgrades.engineActLev > 0)
    if (const float* v = Entry(data.Engine, upgrades.engineActLev - 1, table, "Engine")) EngineModule.MaxSpeed = *v;
  if (upgrades.activeAbsorber > 0)
    if (const float* v = Entry(data.Suspansion, upgrades.activeAbsorber - 1, table, "Suspansion")) {
      SuspensionModule.MaxFriquency = *v;
      SuspensionModule.UpdateSettings();
    }
  // Here the index is the part's slot, not its level: with slots 0 and 2 above zero, Ram[0] and
  // Ram[2] are both added to the coefficient, however high the levels are.
  for (size_t i = 0; i < upgrades.ramSkiner.size(); ++i)
    if (upgrades.ramSkiner[i] > 0)
      if (const float* v = Entry(data.Ram, static_cast<int>(i), table, "Ram")) RamDamageCoef += *v;
  if (upgrades.activeWeapon > 0) {
    const auto* rocket = Entry(data.Rockets, upgrades.activeWeapon - 1, table, "Rockets");
    if (rocket && *rocket) {
      WeaponModule.SpriteName = (*rocket)->spriteName;
      WeaponModule.RocketNum = (*rocket)->number;
      WeaponModule.dmg = (*rocket)->dmg;
      // Called after the three fields are written, so the module works from the new rocket's
      // numbers.
      WeaponModule.UpdateModuleValues();
    } else if (rocket) {
      engine::Log::Warning(table + ": Rockets entry " + std::to_string(upgrades.activeWeapon - 1) + " is empty; the value stays");
    }
  }
}

void Car2DController::InitSmoke() {
  // A set rigidbody doubles as the sign that the smoke was already made, so a second Init does not
  // hang another smoke on the car.
  if (rigidbody) return;
  rigidbody = GetComponent<engine::Rigidbody2D>();
  engine::SceneObject* smoke = world().Instantiate("smoke_03", {}, 0, &transform());
  if (!smoke) return;
  smoke->transform().SetLocalPosition({1.4f, 0.4f, 0});
  particle = smoke->GetComponentInChildren<engine::ParticleSystem>(true);
  if (particle) particle->SetSortingLayerName("Particles");
  // Starts hidden; CheckSmoke switches it on when health runs low.
  smoke->SetActive(false);
}

void Car2DController::FindTurbo() { TurboModule.TurboTransform = &CarParts::TurboPoint(transform(), WheelsRigitbodies()); }

// ---------------------------------------------------------------- each frame

void Car2DController::OnFrame() {
  // At time scale 0 the whole pass is skipped, so a paused game reads no controls and starts no
  // engine sounds.
  if (engine::Time::timeScale() == 0) return;
  // Keeps the torque from falling under 200, whatever the tables or other code set.
  if (EngineModule.Torque < 200) EngineModule.Torque = 200;
  UpdateLables();
  UpdateKeys();
  SpeedCalculate();
  bodies.CapSpeed(object(), maxVelocityX, currentVelocity);
}

void Car2DController::UpdateKeys() {
  float horizontal = engine::Input::GetAxis("Horizontal");
  // once remembers that the axis was in use, so letting go clears rotationUse a single time. After
  // that the field is left alone, and a turn command set from outside is not wiped each frame.
  if (horizontal != 0) {
    once = true;
    rotationUse = horizontal;
  } else if (once) {
    once = false;
    rotationUse = 0;
  }
  if (isTilt) {
    tempRot = engine::Input::acceleration().x;
    // The lean is doubled, turned round and clamped: 0.2 gives -0.4, and 0.5 or more gives the
    // full -1. Inside the dead zone Rotate is not called at all.
    if (std::fabs(tempRot) > kTiltDeadZone) Rotate(engine::Mathf::Clamp(tempRot * -kTiltTurn, -1.0f, 1.0f));
  } else {
    // Rotate takes the opposite sign to rotationUse: a right turn, above 0, is passed on as -1.
    // Unlike tilt, this also passes on 0 when nothing is pressed.
    Rotate(rotationUse > 0 ? -1.0f : rotationUse < 0 ? 1.0f : 0.0f);
  }
  float vertical = engine::Input::GetAxis("Vertical");
  // The axis acts as a switch: past half way it gives full forward or full reverse, and below that
  // nothing.
  if (std::fabs(vertical) > 0.5f) Accelerate(vertical > 0 ? 1.0f : -1.0f);
  // The press only sets the flag; the turbo itself runs from the next frame on, for as long as the
  // flag stays up. The last branch stops a turbo still in use after the flag was cleared
  // elsewhere.
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftShift)) {
    turboUse = true;
  } else if (engine::Input::GetKeyUp(engine::KeyCode::LeftShift)) {
    turboUse = false;
    if (TurboModule.isUsed) Turbo(false);
  } else if (turboUse) {
    Turbo(true);
  } else if (TurboModule.isUsed) {
    Turbo(false);
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) WeaponModule.Fire();
  // With UseKeyBoard off, as Init leaves it, the car gets forward drive each frame. This comes
  // after the Vertical axis, so it is the last direction the engine is given in the pass.
  if (!UseKeyBoard) Accelerate(1);
}

void Car2DController::Turbo(bool Use) {
  // The module is told before the state check, so the turbo works outside the Race state too, only
  // without its sound.
  TurboModule.UsePower(Use);
  if (GameManager::instance().currentState != GameManager::gameState::Race) return;
  // Holding the turbo with an empty barrel also lands in the else branch, so the sound ends when
  // the fuel does.
  if (Use && TurboModule.barrel.Value > 0) Audio::Play("car_nitro");
  else Audio::Stop(std::string("car_nitro"));
}

void Car2DController::UpdateLables() {
  LablesControll* labels = LablesControll::instance();
  // The labels are shared, so a car whose ghost module is not writing leaves them alone.
  if (!labels || !GhostModule.isWrite) return;
  // A maximum of 0 shows an empty bar instead of dividing by zero. The rockets below are given as
  // a plain count, not a share.
  labels->ChangeHealthLable(HealthModule.MaxValue > 0 ? HealthModule.Value / HealthModule.MaxValue : 0.0f);
  const auto& tank = TurboModule.barrel;
  labels->ChangeHTurboLable(tank.MaxValue > 0 ? tank.Value / tank.MaxValue : 0.0f);
  labels->ChangeRocketsLable(WeaponModule.barrel.Value);
}

void Car2DController::SpeedCalculate() {
  for (Wheel& wheel : Wheels) {
    float friction = wheel.Grip(EngineModule.Speed, EngineModule.MaxSpeed);
    SkinerModule().Render.ChangeDefoultSprite(wheel.WheelSprite(), wheel.WheelSpeedType);
    // A wheel without contacts asks for sound 2, one gripping with over half its MaxFriction for
    // 1, and the rest for 0. The call is made per wheel, so the last wheel decides what
    // playedSound holds for the next frame.
    if (wheel.CollNum <= 0) EngineSound(2);
    else EngineSound(friction > wheel.MaxFriction * 0.5f ? 1 : 0);
  }
}

void Car2DController::EngineSound(int num) {
  auto state = GameManager::instance().currentState;
  // In other states this returns without stopping anything; sounds already playing are left as
  // they are.
  if (state != GameManager::gameState::Race && state != GameManager::gameState::StartCounting) return;
  RaceManager* race = RaceManager::instance();
  if (race && race->isFinished) {
    // Finished lets the switch from the engine loops to car_gas happen once; later calls leave at
    // once.
    if (Finished) return;
    for (const char* name : {"rev", "loop_short", "loop_long"}) Audio::Stop(std::string(name));
    if (!Audio::IsSoundPlaying(std::string("car_gas"))) Audio::Play("car_gas");
    Finished = true;
    return;
  }
  auto playOnce = [](const char* name, float volume) {
    if (!Audio::IsSoundPlaying(std::string(name))) Audio::Play(name, volume);
  };
  // Sound 0 has two stages: coming from 1 or 2, the first call plays rev and stores 0, and the
  // calls after it keep loop_short going. playedSound starts at 0, so a new car begins with
  // loop_short.
  if (num == 0 && playedSound == 0) {
    playOnce("loop_short", 1);
    return;
  }
  playedSound = num;
  if (num == 2) playOnce("loop_short", 1);
  else if (num == 1) playOnce("loop_long", 1);
  else if (!Audio::IsSoundPlaying(std::string("rev"))) Audio::Play("rev");
}

void Car2DController::CheckSmoke() {
  if (!rigidbody || !particle) return;
  // This runs on health changes, not each frame, so the smoke keeps the pace of the last change.
  // At speed 20 it is 20 / 10 * 1.35 + 1 = 3.7.
  if (isSmoking) particle->simulationSpeed = rigidbody->velocity().Length() / 10.0f * 1.35f + 1.0f;
  // With a maximum of 100, smoke starts at 30 or less and ends above 30. isSmoking limits the
  // switching to the moment the line is crossed.
  bool low = HealthModule.Value <= HealthModule.MaxValue * 0.3f;
  if (low && !isSmoking) {
    particle->object().SetActive(true);
    particle->Play();
    isSmoking = true;
  } else if (!low && isSmoking) {
    particle->object().SetActive(false);
    isSmoking = false;
  }
}

// ---------------------------------------------------------------- turbo

void Car2DController::Car2DTurboModule::UsePowerImmediately() {
  Car2DPowerModuleBase::UsePowerImmediately();
  engine::Transform* point = TurboTransform.get();
  // Without a turbo point the push from the base call still counts; only the flame is left out.
  if (!point) return;
  bool dragon = ProgressManager::game().activeCar == 3 && !ProgressManager::levels().isTurnire;
  CarEffects::Flame(*point, dragon ? Pool::Scraps::scrap8 : Pool::Scraps::scrap6, 0, 0, *this);
}

// ---------------------------------------------------------------- events

void Car2DController::OnFlip(int dir) {
  // Zero carries no direction, so there is no flip to report.
  if (dir == 0) return;
  if (RaceManager* race = RaceManager::instance()) race->OnFlipAdd(dir);
}

void Car2DController::Death() {
  // The car leaves the screen now, and its frames stop: the bar shows the death, not the health
  // of the frame before the blow.
  HealthModule.Value = 0;
  UpdateLables();
  Pool::Animate(Pool::Explosion::exp1, transform().position());
  Pool::Animate(Pool::Explosion::skull, transform().position());
  Audio::PlayAsync("car_explosion");
  Audio::PlayAsync("game_catapult");
  if (EngineModule.Randomize(0, 1) < 0.5f) Audio::PlayAsync("game_pilot0");
  else Audio::PlayAsync("game_pilot1");
  RaceManager* race = RaceManager::instance();
  // Without TakeRevive the death ends here, with the race's car hidden. The thrown wheels and
  // pilot and the switching off below belong to the other case only.
  if (!race || !race->TakeRevive) {
    if (race && race->car) race->car->SetActive(false);
    return;
  }
  // Wheels and pilot are thrown while the car is still active; it is hidden last.
  CarEffects::ThrowWheels(WheelsRigitbodies(), EngineModule, false);
  if (SkinerModule().BodySkin.BodySprites) SkinerModule().BodySkin.CheckBodyDetail(0, 0.0f);
  CarEffects::ThrowPilot(Player(), {0, 1000}, EngineModule);
  SetEnabled(false);
  // The qualified name is needed: a plain SetEnabled here is the car's own switch for its modules
  // and would leave the component running.
  engine::Component::SetEnabled(false);
  object().SetActive(false);
}

void Car2DController::onRamCollide(const engine::Collision2D& collision) {
  Audio::Play("crash_car3");
  // A zero base would make each ram harmless, so 1 takes its place.
  if (RamDamageBase == 0) RamDamageBase = 1;
  engine::Rigidbody2D* own = GetComponent<engine::Rigidbody2D>();
  float speed = own ? own->velocity().Length() : 0.0f;
  // Damage is a negative change of health that grows with the car's own speed: at speed 20, base 5
  // and coefficient 1.5 it is 1.5 * (-20 * 5 / 10) = -15.
  float damage = RamDamageCoef * (-speed * RamDamageBase / 10.0f);
  if (!collision.collider) return;
  engine::SceneObject* hit = &collision.object();
  engine::SceneObject* climb = hit;
  // The collider may sit deep inside the opponent, so the search climbs up to nine parents, or to
  // the root if that comes sooner.
  for (int i = 0; i < 9 && climb->transform().parent(); ++i) climb = &climb->transform().parent()->object();
  // The kill is judged before the damage is sent, while Value still holds the health from before
  // the blow: 12 left and damage of -15 gives -3, a kill.
  if (auto* opponent = climb->GetComponent<Car2DAIController>(); opponent && damage + opponent->HealthModule.Value <= 0) {
    auto& statistics = ProgressManager::game().statistics;
    statistics.killsByRam = AddCount(statistics.killsByRam, 1);
    GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::ROAD_ROLLER, statistics.killsByRam);
    GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::BULLDOZER, statistics.killsByRam);
    if (RaceManager* race = RaceManager::instance()) race->enemiesRammed = AddCount(race->enemiesRammed, 1);
  }
  // Sent from the struck object upwards whether or not an opponent was found, so other things that
  // handle ChangeHealth are hurt too.
  hit->SendMessageUpwards("ChangeHealth", damage);
}

void Car2DController::OnContactBegin(const engine::Collision2D& collision) {
  // Touches at a relative speed of 10 or less make neither sound nor sparks.
  if (collision.relativeVelocity.Length() <= 10) return;
  Audio::Play("car_damage");
  CarEffects::Sparks(collision, transform().rotation(), 3, EngineModule);
}
