#pragma once
// The race controller of a race scene. It freezes time, sets the whole race up in its first frame
// (the player car and its ghost, the opponents of the level's entry, the level objects by
// difficulty, the backdrop, the camera, the shadows), releases the car once the countdown has put
// the game in the Race state, keeps the race's counts (coins, kills, rams, crashed obstacles,
// flips), raises the race events the interface listens to, and ends the race at the finish or at
// the car's death (with one revive offer), booking the running challenge and handing over to the
// result.
//
// Code that needs the player's car takes `carController` or `car`, never a lookup by tag: the
// ghost carries the same tag.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SingleInstance.h"
#include "core/tables/GameData.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "race/RaceManagerBase.h"
#include "race/objects/Boosts.h"
#include "screens/hud/InterfaceView.h"
#include "screens/tutorial/TutorialInterface.h"

class Car2DController;

class RaceManager : public RaceManagerBase {
 public:
  using ShowResult = engine::Event<>;
  using ShowToDoList = engine::Event<>;
  using UpdateMissionProgress = engine::Event<>;
  using UpdatePositionProgress = engine::Event<>;
  using UpdateCoinLabel = engine::Event<int>;
  using ShowBonusMessage = engine::Event<std::string, InterfaceView::AnimStyle>;
  using ShowTutorialD = engine::Event<TutorialInterface::TutorialType>;
  using EnemyKilled = engine::Event<>;

  /// What the race asks of its in-race interface. The interface fills these in when its canvas
  /// starts; without them a death ends the race as a refused offer would, and no result is booked.
  struct InterfaceRequests {
    std::function<void()> StartReviveWindow;
    std::function<void()> CalculateResult;
  };

  /// The sounds every race starts once at volume 0 while it sets up, so that none is loaded late.
  static const std::vector<std::string>& PreloadedSounds();

  /// The pictures a run started straight in `scene` waits for on its first frame, when it is a
  /// level's race: the backdrop of the active location (made late in the set-up, its far layer the
  /// largest picture of a race). None for another scene.
  static std::vector<std::string> FirstFramePictures(const std::string& scene);

  /// The race scene's controller, or nullptr outside a race.
  static RaceManager* instance();

  engine::Ref<Car2DController> carController;
  engine::Ref<Car2DController> ghostController;
  engine::Ref<engine::Transform> start;
  int coins = 0;
  /// Opponents destroyed, bosses included.
  int enemiesKilled = 0;
  int enemiesRammed = 0;
  int obstaclesCrashed = 0;
  /// A Time mission's allowance in seconds.
  float totalTime = 0;
  int flipsCount = 0;
  /// The player passed the finish.
  bool isFinished = false;
  SerializableClasses::LevelData levelData;
  engine::Ref<engine::Transform> ghost;
  /// The revive offer has been used or refused: the next death ends the race.
  bool TakeRevive = false;
  engine::Ref<engine::Transform> RTHUD;
  engine::Ref<engine::Camera> CamHud;
  InterfaceRequests interfaceRequests;
  /// Off for a controller that only counts and ranks (it then leaves the time scale and the scene
  /// alone); read when the component starts living, so it is set on an inactive object.
  bool setUpRace = true;

  ShowResult onShowResult;
  ShowToDoList onShowToDoList;
  UpdateMissionProgress OnMissionProgressUpdate;
  UpdatePositionProgress OnPositionProgressUpdate;
  UpdateCoinLabel UpdateCoinLAbelEvent;
  ShowBonusMessage OnShowBonusMessage;
  ShowTutorialD onShowTutorial;
  EnemyKilled onEnemyKilledEvent;

  // ---- set-up
  /// Spawns "CanvasHUD" at (−2000, 0, 0) and the bonus labels under it.
  void SpawnGUI();
  Car2DController* SpawnPlayer(engine::Transform* startMarker);
  /// Sets the player car up and hears its death after the car's own handler. The carrier calls it
  /// in the tournament, where the car is set up only once it is dropped.
  void InitPlayerCar();
  void SpawnCamera();
  void SpawnStartCollider(engine::Transform* startMarker);
  /// The ghost of the lowest car number 0–3 with a stored run of this level, or none.
  Car2DController* SpawnGhost();
  /// The opponents of the level entry, in entry order.
  std::vector<engine::Transform*> SpawnEnemies();
  void InitObjectsActivator();
  void SpawnParallax(int location);
  void CreateDebugEventSystem();
  engine::Routine waitForStart();
  void StartRace() override;
  engine::Routine fixWheels();

  // ---- while racing
  void OnPositionChanged() override;
  /// Applies one pick-up (transform: the pick-up's, or nullptr for one with no object); then a
  /// given pick-up is reported gone and switched off.
  void AddBoost(Boosts::enBoost type, float cost, engine::Transform* transform);
  void OnCoinsAdd(int count);
  void OnEnemyKill();
  void OnBossKilled();
  /// A completed flip; dir < 1 is a back flip.
  void OnFlipAdd(int dir);
  void OnTimeAdd(float seconds);
  /// With the tutorial overlay listening: stops time and raises `onShowTutorial`.
  void ShowTutorial(TutorialInterface::TutorialType type);

  // ---- the end
  /// The player car died: the first time the revive offer opens, after that the race ends.
  void OnDie();
  /// A player car that has not had both wheels on the ground and has moved less than
  /// kStallDistance for kStallSeconds of game time (on its roof, side or tail, or wedged) is
  /// wrecked as a crash wrecks it, so that no race waits for it for good.
  static constexpr float kStallSeconds = 3;
  static constexpr float kStallDistance = 1;
  /// The revive after a rewarded video; started by the revive window.
  engine::Routine show();
  void OnFinish() override;
  void OnLose() override;
  engine::Routine showPausedResult();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("TakeRevive", TakeRevive);
    v("setUpRace", setUpRace);
  }

 private:
  /// Books the race into the running challenge; a cup only for a finish.
  void CountChallenge(bool finished);
  /// Logs what is missing and goes back to the level map.
  void Abort(const std::string& what);
  /// The car of a template that reads and carries its controller; otherwise nothing made, and the
  /// template named in the log (missing, or not readable as a car).
  template <class Controller>
  engine::SceneObject* CarFromTemplate(const std::string& name, engine::Vector3 at, const char* what);
  bool Setup();
  /// The player car is set up: at once, or in the tournament when the carrier drops it.
  bool playerInited_ = false;
  /// Wrecks the player car once it has stalled for kStallSeconds.
  void WatchStall();
  float stalledFor_ = 0;
  engine::Vector2 stalledAt_{};
  static SceneInstance<RaceManager> _instance;
};

