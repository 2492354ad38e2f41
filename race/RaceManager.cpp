/*
 * Builds a race scene, runs it and ends it. OnCreate freezes time; Setup then reads the level's
 * entry, spawns the canvas, cars, camera and backdrop, lets time run again and starts a routine
 * that waits for the Race state before StartRace releases the brake. While racing, pick-ups, kills
 * and flips arrive as calls that change the race's counts first and raise the events afterwards,
 * so listeners read the new values. A finish, or a death with no revive left, ends in
 * showPausedResult, which books the result, announces it and freezes time again. A set-up that
 * cannot go on leaves through Abort.
 */
#include "race/RaceManager.h"

#include <algorithm>
#include <cmath>

#include "cars/ai/AIMove.h"
#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "cars/player/CarObserver.h"
#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/RunningChallenge.h"
#include "core/progress/Tournament.h"
#include "core/tables/LevelTable.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/store/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "race/camera/CarFollow.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/ObjectGroup.h"
#include "race/objects/ObjectsActivator.h"
#include "race/pools/Pool.h"
#include "race/ranking/LabelPool.h"
#include "race/ranking/NumberCarPosition.h"
#include "race/terrain/ParallaxSystem.h"
#include "race/terrain/ShadowPool.h"
#include "race/terrain/Tervale2DManager.h"
#include "race/terrain/Tervale2DNode.h"
#include "race/terrain/Water.h"
#include "screens/tutorial/TutorialInterface.h"
#include "services/ads/AdsController.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(RaceManager);

SceneInstance<RaceManager> RaceManager::_instance;

namespace {

constexpr engine::Vector3 kCanvasPosition{-2000, 0, 0};
constexpr int kBonusLabels = 20;
// Shared by the player car and the ghost, so that both begin from the same point.
constexpr engine::Vector3 kSpawnAbove{0, 3, 0};
constexpr float kZoomOnSpeed = 11;
constexpr float kShadowCullHeight = 10;
constexpr float kShadowCullSize = 0.05f;
constexpr float kCarShadowSize = 1;
constexpr float kActivationDistance = 3;

/// The place label over a car on the race's canvas.
void SpawnPlaceLabel(RaceManager& race, engine::Transform& target) {
  // The label hangs under "FORNUMBER" when the canvas exists and that object is found, otherwise
  // directly under the canvas.
  engine::Transform* parent = race.RTHUD.get();
  if (engine::SceneObject* holder = race.RTHUD ? race.world().Find("FORNUMBER") : nullptr) parent = &holder->transform();
  engine::SceneObject* label = race.world().Instantiate("NumberCarPosition", {}, 0, parent);
  // A missing label template costs the car its place label and nothing else.
  if (!label) return;
  if (auto* place = label->GetComponent<NumberCarPosition>()) {
    place->_canvas = race.RTHUD;
    place->_camera = race.CamHud;
    place->target = &target;
  }
}

// Null when no object in the current world carries the tag; Setup turns that into an abort for the
// start and finish markers.
engine::Transform* Tagged(std::string_view tag) {
  engine::SceneObject* found = engine::World::Current().FindWithTag(tag);
  return found ? &found->transform() : nullptr;
}

}  // namespace

const std::vector<std::string>& RaceManager::PreloadedSounds() {
  static const std::vector<std::string> sounds = {
      "bns_money",   "bns_health",  "bns_nitro",    "bns_ammo",    "crash_car1",   "col_carscar1", "col_metal",
      "col_stone",   "col_wood",    "crash_barrel", "crash_bones", "crash_box",    "crash_box2",   "crash_brick",
      "crash_car2",  "crash_car3",  "crash_coffin", "crash_glass", "crash_ice",    "crash_ice2",   "crash_stone",
      "crash_wood",  "game_egg",    "car_damage",   "game_gate",   "exp_volcano",  "game_start2",  "music_gameplay",
      "music_interface"};
  return sounds;
}

std::vector<std::string> RaceManager::FirstFramePictures(const std::string& scene) {
  if (!IsLevelSceneName(scene)) return {};
  const auto& levels = ProgressManager::levels();
  return ParallaxSystem::LayerPictures(levels.active_pack, levels.active_level);
}

// The world is checked first, so asking outside any world gives nullptr instead of a search.
RaceManager* RaceManager::instance() { return engine::World::CurrentOrNull() ? _instance.Find() : nullptr; }

void RaceManager::OnCreate() {
  // Claimed before the setUpRace test, so a controller that only counts is found through
  // instance() as well.
  _instance.Claim(*this);
  if (!setUpRace) return;
  // Each way out of Setup lifts this freeze: the successful one near its end, the failing ones
  // inside Abort.
  engine::Time::SetTimeScale(0);
  if (Quorva::DebugModule::DebugFacade::isDebug()) CreateDebugEventSystem();
  // The backdrop decodes while the rest of the race is built, not in the first frame that draws it.
  const auto& levels = ProgressManager::levels();
  ParallaxSystem::PrefetchPictures(levels.active_pack, levels.active_level);
}

void RaceManager::OnDestroy() { _instance.Release(*this); }

void RaceManager::CreateDebugEventSystem() { world().CreateObject("EventSystem"); }

// ---------------------------------------------------------------- set-up

void RaceManager::Abort(const std::string& what) {
  engine::Log::Error("Race: " + what + " is missing; back to the level map");
  // Setup calls Abort only before GameEnergyLogic::RaceStarted, so a race that never got its car
  // does not cost fuel. Keep any new abort ahead of that call.
  GameEnergyLogic::GiveBackRaceFuel();
  // OnCreate left the scale at 0; without this the map would open with time stopped.
  engine::Time::SetTimeScale(1);
  GameManager::instance().LoadLevel(world().CanLoadScene("Levels") ? "Levels" : "Locations", true);
}

void RaceManager::OnStart() {
  if (setUpRace) Setup();
}

// Checks the level entry, both markers and the player's template before it spawns anything, then
// builds in an order that later steps rely on. False means Abort has already logged the reason and
// asked for the map, so the caller has nothing left to do.
bool RaceManager::Setup() {
  auto& levels = ProgressManager::levels();
  int p = levels.active_pack;
  int l = levels.active_level;
  std::optional<LevelData> entry = FindLevelEntry(p, l);
  if (!entry) {
    Abort("the \"LevelData\" entry of pack " + std::to_string(p) + " level " + std::to_string(l));
    return false;
  }
  levelData = std::move(*entry);

  engine::Transform* startMarker = Tagged("Start");
  engine::Transform* finishMarker = Tagged("Finish");
  if (!startMarker || !finishMarker) {
    // With both markers missing, the log names only "Start".
    Abort(startMarker ? "the \"Finish\" marker" : "the \"Start\" marker");
    return false;
  }
  std::string playerTemplate = "Car_Player_" + std::to_string(ProgressManager::game().activeCar);
  // The player's car is the one template a race cannot do without: here its absence aborts, while
  // an opponent or a ghost without one is merely skipped.
  if (!engine::Content::Exists("templates", playerTemplate, ".json")) {
    Abort("the template \"" + playerTemplate + "\"");
    return false;
  }

  for (const std::string& sound : PreloadedSounds()) Audio::PlayAsync(sound, 0);
  // For any other mission totalTime keeps its 0 until OnTimeAdd changes it.
  if (levelData.mission == SerializableClasses::LevelData::Mission::Time) totalTime = levelData.target;

  ShadowPool::DisableHighObjects(kShadowCullHeight);
  ShadowPool::DisableSizeLess(kShadowCullSize);
  ShadowPool::StartShadows();

  // Must come before the cars: SpawnPlaceLabel hands RTHUD and CamHud to each car's label, and
  // both are filled in here.
  SpawnGUI();
  start = startMarker;
  carController = SpawnPlayer(startMarker);
  if (!carController) {
    Abort("a readable template \"" + playerTemplate + "\" with its car controller");
    return false;
  }
  // The race has its car: from here on it is run, and its fuel is spent.
  GameEnergyLogic::RaceStarted();
  if (!IsTournament(p)) InitPlayerCar();
  // The brake holds from here until StartRace lets go, since time runs again before the countdown
  // is over.
  carController->EngineModule.Break(true, &carController->object());
  if (ProgressManager::settings().isGhost) ghostController = SpawnGhost();
  std::vector<engine::Transform*> opponents;
  if (!levelData.enemies.empty()) opponents = SpawnEnemies();
  Init(&carController->transform(), finishMarker, opponents);
  SpawnCamera();
  // The pools look for their banks while every terrain segment is still there.
  for (Water* pool : world().FindObjectsOfType<Water>())
    if (!pool->Inited) pool->SpawnWater();
  InitObjectsActivator();
  SpawnParallax(p);
  for (const auto& t : carTransforms)
    if (t && t != finish) ShadowPool::Add(*t, kCarShadowSize);
  if (engine::Camera* main = engine::Camera::main()) main->object().GetOrAddComponent<AIMove>();
  // Ends the freeze from OnCreate; from now on the brake, not the time scale, keeps the player at
  // the start.
  engine::Time::SetTimeScale(1);
  StartRoutine(waitForStart());
  // The player is ranked last to begin with: in a race of four cars the place shown first is 4.
  position = totalCars;

  if (TutorialInterface::isTutorial()) {
    Car2DController& c = *carController;
    // Both barrels are emptied before Turbo and Fire are called, and the increases of 0 that
    // follow add nothing, so the tutorial begins with neither nitro nor ammunition.
    c.TurboModule.barrel.Value = 0;
    c.Turbo(true);
    c.TurboModule.Increase(0);
    c.WeaponModule.barrel.Value = 0;
    c.Fire();
    c.WeaponModule.Increase(0, false);
  }
  SpawnStartCollider(startMarker);
  return true;
}

void RaceManager::SpawnGUI() {
  engine::SceneObject* canvas = world().Instantiate("CanvasHUD", kCanvasPosition, 0);
  // Until the in-race interface exists the race still needs a canvas for its labels.
  if (!canvas) {
    canvas = &world().CreateObject("CanvasHUD");
    canvas->transform().SetPosition(kCanvasPosition);
  }
  canvas->SetActive(true);
  RTHUD = &canvas->transform();
  CamHud = canvas->GetComponentInChildren<engine::Camera>();
  if (engine::SceneObject* pool = LabelPool::Init(kBonusLabels)) {
    pool->transform().SetParent(&canvas->transform());
    // Scale and position are set after the parent, in the canvas's own space, so the labels sit on
    // the canvas however far from the track it stands.
    pool->transform().SetLocalScale({1, 1, 1});
    pool->transform().SetLocalPosition({0, 0, 0});
  }
}

template <class Controller>
engine::SceneObject* RaceManager::CarFromTemplate(const std::string& name, engine::Vector3 at, const char* what) {
  if (!engine::Content::Exists("templates", name, ".json")) {
    engine::Log::Warning("Race: " + std::string(what) + " template \"" + name + "\" is missing; skipped");
    return nullptr;
  }
  // The test for the controller comes after the instantiation because a template can exist and
  // still not read as a car. The caller can then take the controller from the returned object
  // without a null check.
  engine::SceneObject* made = world().Instantiate(name, at, 0);
  if (made && made->GetComponent<Controller>()) return made;
  // Removed at once, so that the scene-wide searches later in Setup do not come across a half-made
  // car.
  if (made) world().DestroyImmediate(*made);
  engine::Log::Error("Race: " + std::string(what) + " template \"" + name + "\" does not read as a car; skipped");
  return nullptr;
}

Car2DController* RaceManager::SpawnPlayer(engine::Transform* startMarker) {
  std::string name = "Car_Player_" + std::to_string(ProgressManager::game().activeCar);
  engine::SceneObject* made = CarFromTemplate<Car2DController>(name, startMarker->position() + kSpawnAbove, "player car");
  if (!made) return nullptr;
  auto* controller = made->GetComponent<Car2DController>();
  auto* observer = made->GetOrAddComponent<CarObserver>();
  // The handler keeps a Ref and tests it at every flip, so a flip reported after the controller is
  // gone does nothing.
  engine::Ref<Car2DController> ref = controller;
  observer->OnFlipevent.Add([ref](int dir) {
    if (ref) ref->OnFlip(dir);
  });
  made->SetActive(true);
  SpawnPlaceLabel(*this, made->transform());
  return controller;
}

void RaceManager::InitPlayerCar() {
  Car2DController* c = carController.get();
  if (!c) return;
  c->Init();
  // waitForStart polls this flag; unless it is set the race stays at the start, even in the Race
  // state.
  playerInited_ = true;
  // Subscribed after the car's own set-up, so that the car's Death has run when the race hears.
  c->HealthModule.OnDieEvent.Add(this, &RaceManager::OnDie);
}

void RaceManager::SpawnCamera() {
  engine::Camera* main = engine::Camera::main();
  if (!main) return;
  auto* follow = main->object().GetOrAddComponent<CarFollow>();
  // The target is read from `car` at this moment, so the camera has to be set up after Init has
  // received the player's transform.
  follow->car = car ? &car->transform() : nullptr;
  follow->StartFollow();
  follow->zoom.ZoomOnSpeed = kZoomOnSpeed;
}

void RaceManager::SpawnStartCollider(engine::Transform* startMarker) {
  engine::SceneObject& wall = world().CreateObject("_startCollider");
  // The wall stands behind the start. For a start at x = 0 the box, 5 wide and centred on -20,
  // covers x from -22.5 to -17.5 and reaches 25 units up and down.
  wall.transform().SetPosition(startMarker->position() + engine::Vector3{-20, 0, 0});
  auto* box = wall.AddComponent<engine::BoxCollider2D>();
  box->SetSize({5, 50});
  box->SetOffset({0, 0});
}

Car2DController* RaceManager::SpawnGhost() {
  engine::Transform* startMarker = Tagged("Start");
  auto& levels = ProgressManager::levels();
  engine::SettingsStore& store = engine::SettingsStore::Current();
  for (int n = 0; n <= 3; ++n) {
    // Car numbers are tried in rising order and the first usable one wins. A number with a record
    // whose template fails does not end the search; the next number is tried.
    if (!store.HasKey(Car2DGhostModuleBase::RecordKey(levels.active_pack, levels.active_level, n))) continue;
    engine::SceneObject* made = CarFromTemplate<Car2DController>("Car_Player_" + std::to_string(n), {}, "ghost");
    if (!made) continue;
    made->SetName("Ghost");
    auto* controller = made->GetComponent<Car2DController>();
    controller->GhostModule.Enabled = true;
    controller->Init();
    controller->SkinerModule().Render.GhostAlpha(made);
    ghost = &made->transform();
    // Kept inactive through the countdown; StartRace switches the ghost on when its playback
    // begins.
    made->SetActive(false);
    if (startMarker) made->transform().SetPosition(startMarker->position() + kSpawnAbove);
    return controller;
  }
  return nullptr;
}

std::vector<engine::Transform*> RaceManager::SpawnEnemies() {
  std::vector<engine::Transform*> made;
  engine::Transform* startMarker = Tagged("Start");
  auto& levels = ProgressManager::levels();
  int p = levels.active_pack;
  size_t from = 0;
  int i = 0;
  const std::string& list = levelData.enemies;
  // Splits the list at commas and reads each entry by position: character 0 is the model,
  // character 2 the digit, the rest is ignored. In pack 2, "1-3,4-1" gives Car_Enemy_2_1 with step
  // 2 and Car_Enemy_2_4 with step 0. A trailing comma yields one empty entry, which is logged and
  // skipped.
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    std::string entry = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    // After the last entry this goes one past the list's size, which is what ends the loop;
    // stopping at the size itself would read one more, empty entry.
    from = comma == std::string::npos ? list.size() + 1 : comma + 1;
    if (entry.size() < 3 || entry[2] < '0' || entry[2] > '9') {
      engine::Log::Warning("Race: opponent entry \"" + entry + "\" skipped (a model, a separator and a digit)");
      continue;
    }
    std::string name = "Car_Enemy_" + std::to_string(p) + "_" + entry[0];
    engine::SceneObject* opponent = CarFromTemplate<Car2DAIController>(name, {}, "opponent");
    if (!opponent) continue;
    // The digit is the opponent's module level plus one.
    int step = entry[2] - '0' - 1;
    auto* ai = opponent->GetComponent<Car2DAIController>();
    ai->Init();
    ai->Difficuld(step, step, step);
    ai->HealthLabel();
    ai->SkinerModule.Render.SetLayerDepth(opponent, 10 * (i + 1));
    // Spacing uses the count of opponents made, not the entry's number, so a skipped entry leaves
    // no gap. With a delta of 5 they stand 10, 15 and 20 units ahead of the start, or 25, 30 and
    // 35 when isTurnire is set.
    float x = (levels.isTurnire ? 25.0f : 10.0f) + levelData.enemies_delta * static_cast<float>(i);
    if (startMarker) opponent->transform().SetPosition(startMarker->position() + engine::Vector3{x, 100, 0});
    opponent->transform().SetRotation(0);
    opponent->SetActive(true);
    SpawnPlaceLabel(*this, opponent->transform());
    made.push_back(&opponent->transform());
    ++i;
  }
  return made;
}

void RaceManager::InitObjectsActivator() {
  engine::Camera* main = engine::Camera::main();
  ObjectsActivator* activator = ObjectsActivator::Create(main ? &main->transform() : nullptr, kActivationDistance);
  if (!activator) return;
  // Difficulty 1 removes both the medium and the hard objects, 2 only the hard ones, and any other
  // value keeps everything.
  if (levelData.difficulty == 2) {
    activator->DeactivateObjectsWithTag("Objects_Hard");
  } else if (levelData.difficulty == 1) {
    activator->DeactivateObjectsWithTag("Objects_Medium");
    activator->DeactivateObjectsWithTag("Objects_Hard");
  }
  for (Tervale2DNode* node : world().FindObjectsOfType<Tervale2DNode>()) {
    node->sortingLayer = "Ground";
    // Nodes without an edge collider are raised by one order, so of two nodes that shared an order
    // the one with the edge is drawn beneath. A node at 0 with an edge stays at 0; one without
    // goes to 1. The node's own field takes the change when it has no renderer.
    bool edge = node->GetComponent<engine::EdgeCollider2D>() != nullptr;
    if (auto* renderer = node->GetComponent<engine::Renderer>()) {
      renderer->SetSortingLayerName("Ground");
      if (!edge) renderer->SetSortingOrder(renderer->sortingOrder() + 1);
    } else if (!edge) {
      node->sortingOrder += 1;
    }
  }
  activator->SetObjects<ObjectActor>();
  activator->SetObjects<Boosts>();
  activator->SetObjects<ObjectGroup>();
  activator->SetObjects<Tervale2DNode>();
  activator->SetUntaggedSprites();
  // Comes last, once the difficulty filter has run and each kind of object has been handed over.
  activator->StartActivation();
}

void RaceManager::SpawnParallax(int location) {
  engine::Camera* main = engine::Camera::main();
  ParallaxSystem::Create(main ? &main->transform() : nullptr, location);
}

engine::Routine RaceManager::waitForStart() {
  // In the tournament the race starts only once the carrier has dropped and set up the car,
  // however long its flight.
  while (GameManager::instance().currentState != GameManager::gameState::Race || !playerInited_)
    co_await engine::NextPhysicsStep{};
  StartRace();
}

void RaceManager::StartRace() {
  isStarted = true;
  // Reset at every start, even when the car turns out to be gone just below.
  ProgressManager::game().loseBoss = false;
  Car2DController* c = carController.get();
  if (!c) return;
  c->EngineModule.Break(false, &c->object());
  // Recording and the ghost's playback begin in the same call, so the stored run and the new one
  // are timed from the same moment.
  c->GhostModule.StartRecording();
  if (Car2DController* g = ghostController.get()) {
    g->object().SetActive(true);
    // A record that is refused leaves the race without its ghost.
    if (!g->GhostModule.StartPlay()) g->object().SetActive(false);
  }
  c->SetEnabled(true);
}

engine::Routine RaceManager::fixWheels() {
  Car2DController* c = carController.get();
  if (!c) co_return;
  for (const auto& wheel : c->WheelsRigitbodies()) {
    if (!wheel) continue;
    // Wheels are taken one after another: each is out of the simulation for one frame, and another
    // frame passes before the next. Two wheels take four frames in all.
    wheel->SetSimulated(false);
    co_await engine::NextFrame{};
    // Tested again because the wheel may have been destroyed during the frame just waited.
    if (wheel) wheel->SetSimulated(true);
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- while racing

void RaceManager::OnPositionChanged() {
  OnMissionProgressUpdate.Raise();
  OnPositionProgressUpdate.Raise();
}

void RaceManager::AddBoost(Boosts::enBoost type, float cost, engine::Transform* transform) {
  Car2DController* c = carController.get();
  engine::Transform* at = c ? &c->transform() : nullptr;
  switch (type) {
    case Boosts::enBoost::Coin:
      // OnCoinsAdd expects the new total, not the gain: with 7 coins, a pick-up worth 3 passes 10.
      OnCoinsAdd(AddCount(coins, WholeAmount(cost)));
      Audio::PlayAsync("bns_money", 0.4f);
      break;
    case Boosts::enBoost::Health:
      // Without a car the effect is dropped, but the sound still plays and the pick-up is still
      // used up below.
      if (c) c->HealthModule.IncreaseHealth(cost);
      Audio::PlayAsync("bns_health", 0.4f);
      if (at) Pool::Animate(Pool::Explosion::exp3, at);
      break;
    case Boosts::enBoost::Nitro:
      if (c) c->TurboModule.Increase(cost);
      Audio::PlayAsync("bns_nitro", 0.4f);
      if (at) Pool::Animate(Pool::Explosion::exp2, at);
      break;
    case Boosts::enBoost::Rocket:
      if (c) c->WeaponModule.Increase(cost, transform == nullptr);
      Audio::PlayAsync("bns_ammo", 0.4f);
      // Unlike health and nitro, ammunition shows its burst only when it came from an object in
      // the scene.
      if (at && transform) Pool::Animate(Pool::Explosion::exp4, at);
      break;
  }
  if (!transform) return;
  if (ObjectsActivator* activator = ObjectsActivator::activator()) activator->DestroyedTransform(transform);
  transform->object().SetActive(false);
}

void RaceManager::OnCoinsAdd(int count) {
  coins = count;
  // During a challenge the coins are still counted, for CountChallenge to book at the end, but
  // neither the label nor the mission progress hears of them.
  if (ProgressManager::settings().chalengesStart) return;
  UpdateCoinLAbelEvent.Raise(coins);
  OnMissionProgressUpdate.Raise();
}

void RaceManager::OnEnemyKill() {
  enemiesKilled = AddCount(enemiesKilled, 1);
  OnMissionProgressUpdate.Raise();
  OnShowBonusMessage.Raise("Kill", InterfaceView::AnimStyle::BonusMessageAnim2);
  onEnemyKilledEvent.Raise();
  auto& statistics = ProgressManager::game().statistics;
  statistics.totalKills = AddCount(statistics.totalKills, 1);
  GameCenterWrapper::LeaderboardKillsSubmit(statistics.totalKills);
}

void RaceManager::OnBossKilled() {
  using A = GameCenterWrapper::AchievementType;
  // A boss adds to the race's kills like any opponent, but does not raise onEnemyKilledEvent or
  // add to the lifetime total sent to the leaderboard.
  enemiesKilled = AddCount(enemiesKilled, 1);
  OnMissionProgressUpdate.Raise();
  OnShowBonusMessage.Raise(" Boss killed", InterfaceView::AnimStyle::BonusMessageAnim2);
  static constexpr A byPack[] = {A::STRONGMAN, A::VALIANT, A::UNSTOPPABLE, A::DECUMAN, A::JUGGERNAUT};
  int pack = ProgressManager::levels().active_pack;
  // Pack 1 takes the first entry and pack 5 the last; a boss in any other pack earns no
  // achievement.
  if (pack >= 1 && pack <= 5) GameCenterWrapper::AchievementUpdate(byPack[pack - 1], 1);
}

void RaceManager::OnFlipAdd(int dir) {
  flipsCount = AddCount(flipsCount, 1);
  // A dir of 1 or more pays the front-flip amount, 0 or less the back-flip one. The nitro is
  // released through BoostsPool at the car's position instead of being added to the turbo
  // directly.
  float cost = static_cast<float>(dir < 1 ? CarObserver::NitroForBackFlip : CarObserver::NitroForFrontFlip);
  if (car) BoostsPool::AddBoost(Boosts::enBoost::Nitro, cost, true, car->transform().position().xy());
  OnMissionProgressUpdate.Raise();
  OnShowBonusMessage.Raise("Flip", InterfaceView::AnimStyle::BonusMessageAnim);
  auto& statistics = ProgressManager::game().statistics;
  statistics.flipsDone = AddCount(statistics.flipsDone, 1);
  // Both achievements receive the lifetime number of flips, whereas flipsCount covers this race
  // alone and is what a challenge books.
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::FLIPPER, statistics.flipsDone);
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::ACE, statistics.flipsDone);
}

void RaceManager::OnTimeAdd(float seconds) {
  totalTime += seconds;
  OnMissionProgressUpdate.Raise();
}

void RaceManager::ShowTutorial(TutorialInterface::TutorialType type) {
  // Without a listener the call must not freeze time, because nothing here would set it running
  // again.
  if (onShowTutorial.empty()) return;
  engine::Time::SetTimeScale(0);
  onShowTutorial.Raise(type);
}

// ---------------------------------------------------------------- the end

void RaceManager::OnDie() {
  // While the offer is open the car is hidden and nothing is booked. This path leaves TakeRevive
  // unset, so whoever answers the window has to set it, or the next death opens the offer again.
  if (!TakeRevive) {
    if (car) car->SetActive(false);
    if (interfaceRequests.StartReviveWindow) {
      interfaceRequests.StartReviveWindow();
      return;
    }
    // No revive window to ask: the offer counts as refused.
    TakeRevive = true;
  }
  if (car) OnAIDie(&car->transform());
  CountChallenge(false);
  StartRoutine(showPausedResult());
}

engine::Routine RaceManager::show() {
  co_await engine::NextFrame{};
  Car2DController* c = carController.get();
  if (!c) co_return;
  engine::Transform& t = c->transform();
  // Puts the car upright, ahead of and above where it died: a wreck at (120, 4) comes back at
  // (130, 14) and drops onto the track.
  t.SetPosition(t.position() + engine::Vector3{10, 10, 0});
  t.SetRotation(0);
  c->object().SetActive(true);
  auto& health = c->HealthModule;
  // Health is written both before and after its Init, so the car ends up with full maxHp whatever
  // Init does to the two values.
  health.MaxValue = c->maxHp;
  health.Value = c->maxHp;
  NEWCar2DSkinerModule::BodyNEW& body = c->SkinerModule().BodySkin;
  // The callback holds a reference to the body skin, so it must not outlive the car's skin module.
  health.Init([&body](uint8_t index, float rate) { body.CheckBodyDetail(index, rate); }, c->BodyObjects(), 3);
  health.MaxValue = c->maxHp;
  health.Value = c->maxHp;
  c->TurboModule.Increase(50);
  c->WeaponModule.Increase(1, false);
  AnalyticsManager::LogEvent("video", "ads_watched", "revive", -1);
}

void RaceManager::OnFinish() {
  KTR::AdsController::ShowBanner(0);
  isStarted = false;
  engine::Log::Info("Finish");
  if (CarFollow* follow = CarFollow::instance()) follow->StopFollow();
  // Also switches off the stall watch, so a car resting past the finish is not wrecked.
  isFinished = true;
  ProgressManager::game().losePodryad = 0;
  CountChallenge(true);
  // Undoes the SetEnabled(true) of StartRace; the car object itself stays active.
  if (Car2DController* c = carController.get()) c->SetEnabled(false);
  StartRoutine(showPausedResult());
}

void RaceManager::OnLose() { isStarted = false; }

void RaceManager::OnFrame() {
  RaceManagerBase::OnFrame();
  WatchStall();
}

void RaceManager::WatchStall() {
  Car2DController* c = carController.get();
  // The revive offer leaves isStarted set and only hides the car, so it is the activeInHierarchy
  // test that keeps the watch from running while the window is open.
  const bool racing = c && isStarted && !isFinished && c->object().activeInHierarchy() && c->HealthModule.Inited &&
                      GameManager::instance().currentState == GameManager::gameState::Race;
  const engine::Vector2 at = c ? c->transform().position().xy() : engine::Vector2{};
  // The empty check is needed because all_of is true for an empty list, which would count a car
  // without wheels as standing on them.
  const bool onWheels = c && !c->Wheels.empty() &&
                        std::all_of(c->Wheels.begin(), c->Wheels.end(), [](const CarParts::Wheel& w) { return w.CollNum > 0; });
  // Distance is measured from where the count last restarted, not from the previous frame. A car
  // creeping at 0.4 units a second passes 1 unit after about 2.5 seconds and so restarts the count
  // before it reaches 3.
  if (!racing || onWheels || engine::Vector2::Distance(at, stalledAt_) > kStallDistance) {
    stalledFor_ = 0;
    stalledAt_ = at;
    return;
  }
  stalledFor_ += engine::Time::deltaTime();
  if (stalledFor_ < kStallSeconds) return;
  // Cleared before the damage, so a revived car gets the full time again.
  stalledFor_ = 0;
  engine::Log::Info("the car is stuck: wrecked");
  // Takes off more than the car can have left: with 40 of 100 the change is -140. Going through
  // ChangeHealth keeps this wreck on the ordinary path of damage.
  c->HealthModule.ChangeHealth(-(c->HealthModule.Value + c->HealthModule.MaxValue));
}

void RaceManager::CountChallenge(bool finished) {
  auto& settings = ProgressManager::settings();
  if (!settings.chalengesStart) return;
  // A death never counts a cup: the cups flag is then passed over, and a flag after it counts.
  const std::optional<ChallengePick> pick = PickChallenge(settings, /*passCups=*/!finished);
  if (!pick) return;
  // The pick refers to the challenge's own record, so the additions below land in it directly. One
  // race feeds one counter: 30 stored coins and 12 from this race make 42, while a finish adds a
  // single cup.
  ProgressManager::ForChalenges* target = &pick->item;
  switch (pick->counter) {
    case ChallengeCounter::Coins: target->collectedCoins = AddCount(target->collectedCoins, coins); break;
    case ChallengeCounter::Cups: target->collectedCup = AddCount(target->collectedCup, 1); break;
    case ChallengeCounter::Flips: target->makeFlip = AddCount(target->makeFlip, flipsCount); break;
    case ChallengeCounter::Kills: target->killEnemy = AddCount(target->killEnemy, enemiesKilled); break;
  }
}

engine::Routine RaceManager::showPausedResult() {
  {
    // The state change saves, and the challenge's count is already in the records: held back so
    // that the count reaches the disk in the result's one commit, never before its coins.
    engine::SettingsStore::Transaction booking;
    GameManager::instance().OnStateChange(GameManager::gameState::Finish);
    if (interfaceRequests.CalculateResult) interfaceRequests.CalculateResult();
  }
  // The block above has closed by now, so the booking is committed before the wait and not held
  // open through it.
  co_await engine::WaitSeconds{2};
  onShowResult.Raise();
  co_await engine::WaitSeconds{1};
  // Time stops only after both waits, about three seconds after the end, so the scene keeps moving
  // until the result has been announced.
  engine::Time::SetTimeScale(0);
}
