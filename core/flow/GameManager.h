#pragma once
// The game manager: lives for the whole run on the kept object "_gameManager" and knows which
// screen or race phase the game is in. Each state change sets the time scale and the music, saves
// the whole progress and, on leaving the result screen or the garage, prepares the cloud snapshot.
// It changes scenes through the loading screen (GameManagerBase), eats the taps of the first frames
// after the app regains focus, pauses and resumes the sound around the video flows, and is the one
// way in which a screen asks for a rewarded video.
//
//   GameManager::instance().OnStateChange(GameManager::gameState::Levels);
//   GameManager::instance().LoadLevel("Shop", true);
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/flow/GameManagerBase.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class GameManager final : public GameManagerBase {
 public:
  enum class gameState : int32_t {
    None = 0,
    MainPreloader = 1,
    Menu = 2,
    Levels = 3,
    CarSelect = 4,
    Shop = 5,
    ToDoList = 6,
    Pause = 7,
    Race = 8,
    StartCounting = 9,
    Finish = 10,
    PrevState = 11,
  };

  /// Frames after the app regains focus in which taps are eaten.
  static constexpr int kResumeGuardFrames = 5;

  /// The manager; made on first use (and after its object was destroyed) on a kept "_gameManager".
  static GameManager& instance();
  static void SetInstance(GameManager* manager);

  gameState currentState = gameState::None;
  /// The state that was current before the last OnStateChange.
  gameState previousState() const { return p_previousState; }
  /// True while the taps after a focus change are being eaten.
  bool isResumed = false;

  /// Makes `gs` current and applies it (table in the .cpp), then saves the whole progress.
  void OnStateChange(gameState gs);
  void LoadLevel(const std::string& nextScene, bool showPrealoader) override;

  /// One second of real time later, pauses the music and all sounds, unless ResumeAudio comes first.
  static void PauseAudio();
  /// Resumes the music and all sounds at once, and drops a pause still waiting.
  static void ResumeAudio();

  /// The rewarded-video request of every screen (placement "Default"). `onVideoSucses` hears true
  /// when the reward was earned, false otherwise; with no video at all the time runs again, the
  /// no-video popup opens and it hears false, whatever `showNoVideo` says.
  void ShowVeskVideo(bool showNoVideo, std::function<void(bool)> onVideoSucses);

  /// Calls `call` once `t` seconds of real time have passed (checked at once, then each frame).
  engine::Routine waitAndCall(float t, std::function<void()> call);

  /// The social-login reward (nothing calls it yet).
  void OnFBLogginIn(bool isLogged);
  /// A cloud snapshot was found: it is offered once the level map shows.
  void OnAvailableSaveFound();

  // The no-video check of an older video flow; a scene may carry it, nothing starts it.
  engine::Routine checkNoVideo();
  void Vesk_OnFernlyDissmissed();
  void Vesk_OnFernlyClosed();
  void Vesk_OnAdOpened();
  void Vesk_OnVideoReward(std::string currencyName, std::string currencyId, int reward);
  void Vesk_OnNoVideo();
  void VeskVideoIsNotAvailable() {}
  void MoreGames() {}
  /// A number from 1 to 5.
  int RandomMusic();

  bool pShowNoVideoWindow = false;
  std::function<void()> pOnNoVideoAction;
  engine::RoutineHandle iCheckVideo;

  void OnStart() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  /// The tap guard's button.
  void OnGui() override;

 private:
  engine::Routine WaitAnConnetToGamecenter();
  engine::Routine ILoadCloudSave();
  engine::Routine IResumeApp();
  void StopNoVideoCheck();
  void ShowTapGuard(bool show);

  gameState p_previousState = gameState::None;
  engine::Event<>::Id cloudSaveSubscription_ = 0;
  engine::Ref<engine::SceneObject> tapGuard_;
  bool guardDrawn_ = false;
  std::vector<engine::RoutineHandle> pendingAudioPauses_;
};

ENGINE_ENUM(GameManager::gameState, None, MainPreloader, Menu, Levels, CarSelect, Shop, ToDoList, Pause, Race,
            StartCounting, Finish, PrevState);
