#pragma once
// The scene-changing half of the game manager: a scene change can go through the loading-screen
// scene, which is left for the requested scene 5 seconds of game time after it has loaded. Also the
// pause toggles of the global time scale.
//
// The manager's object is kept across scene loads; the engine tells it of every load, and the
// routine that leaves the loading screen runs on it, so it outlives the scenes it changes.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class GameManagerBase : public engine::Component {
 public:
  /// Seconds of game time the loading screen stays before the requested scene is loaded.
  static constexpr float kPreloaderSeconds = 5;

  /// The scene the loading screen will load: the last one LoadLevel accepted.
  virtual const std::string& nextScene() const { return _nextScene; }
  virtual void SetNextScene(std::string value) { _nextScene = std::move(value); }
  /// The loading-screen scene; none until set.
  virtual const std::optional<std::string>& preloaderSceneName() const { return _preloaderSceneName; }
  virtual void SetPreloaderSceneName(std::optional<std::string> value) { _preloaderSceneName = std::move(value); }

  /// Run once by the boot sequence; nothing to do here.
  virtual void InitAll() {}
  /// Changes to a scene, through the loading screen when `showPreloader` is set. A scene that does
  /// not exist is refused with an error line and changes nothing, but for a race fee pending
  /// outside the loading screen, which goes back.
  virtual void LoadLevel(const std::string& nextLevel, bool showPreloader);
  /// Entering the loading screen, however it was loaded, starts its wait for `nextScene`. Any
  /// other scene that takes over ends a race start: unless it is the race and its set-up keeps the
  /// fee, a fee still pending goes back.
  void OnSceneLoaded(const std::string& scene) override;

  /// true stops the time (returns false), false runs it (returns true).
  bool TogglePause(bool pause);
  /// Flips between stopped and running; returns true when it stopped the time.
  bool TogglePause();

 private:
  engine::Routine LoadNextLevel();
  engine::Routine CheckRaceFuel();
  /// Whether the loading-screen scene is the active one.
  bool OnLoadingScreen() const;

  std::string _nextScene;
  std::optional<std::string> _preloaderSceneName;
  engine::RoutineHandle raceFuelCheck_;
};
