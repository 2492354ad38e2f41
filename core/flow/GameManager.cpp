/*
 * Holds the current state and applies each change within the call: OnStateChange moves the state,
 * sets time and sound, then saves. OnStart names the loading screen and starts the routine that
 * may subscribe to the cloud-save event; OnDestroy ends that subscription. Delayed work runs as
 * routines on the manager, waiting for real time, for frames or for a state. The tap guard and the
 * delayed sound pause work beside the state and never change it.
 */
#include "core/flow/GameManager.h"

#include <random>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/settings/PriceConfig.h"
#include "core/progress/ProgressManager.h"
#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "screens/windows/EscQuitGame.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/ads/AdvertWrapper.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "services/notifications/NotificationsWrapper.h"

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {

using State = GameManager::gameState;

// Above every canvas of the front sorting layer (the highest order a canvas is given).
constexpr int kTapGuardOrder = 32767;

constinit NamedInstance<GameManager> theManager{"_gameManager", {.keep = true}};

}  // namespace

GameManager& GameManager::instance() { return theManager.get(); }

void GameManager::SetInstance(GameManager* manager) { theManager.Set(manager); }

void GameManager::OnStateChange(gameState gs) {
  // The local copy is needed besides the member: in the PrevState case the nested call overwrites
  // `p_previousState`.
  const gameState previous = currentState;
  currentState = gs;
  p_previousState = previous;

  switch (gs) {
    case State::Menu:
    case State::Levels:
    case State::Shop:
      // Started only when no music plays, so going from Menu to Shop does not begin the track
      // again.
      if (!Audio::isBackgroundMusicPlaying()) Audio::PlayBackgroundMusic("music_interface");
      break;
    case State::CarSelect:
      break;
    case State::ToDoList:
      Audio::StopBackgroundMusic();
      break;
    case State::Pause:
      TogglePause(true);
      Audio::PauseBackgroundMusic();
      Audio::Pause();
      break;
    case State::Race:
      TogglePause(false);
      // By now `p_previousState` is the state being left, so this asks whether the race was
      // paused; coming from StartCounting, for example, takes the other branch.
      if (p_previousState == State::Pause) {
        // Back from the pause window: the track goes on where it stopped.
        if (!Audio::isBackgroundMusicPlaying()) Audio::ResumeBackgroundMusic();
        Audio::Resume();
      } else {
        Audio::PlayBackgroundMusic("music_gameplay");
      }
      break;
    case State::StartCounting:
      TogglePause(false);
      break;
    case State::Finish:
      Audio::StopBackgroundMusic();
      Audio::Stop(std::nullopt);
      Audio::Play("game_finish_intro");
      break;
    case State::PrevState:
      // Applies again the state that was current until this call: asked for in Levels, it makes
      // Levels current. The test stops the endless recursion that would follow if PrevState itself
      // had been current.
      if (previous != State::PrevState) OnStateChange(previous);
      break;
    default:  // None, MainPreloader and values outside the list
      // The backslash keeps the two question marks and the exclamation mark from being read as a
      // trigraph.
      engine::Log::Info("wtf?\?!");
      break;
  }

  // Reached from every case, the default included; a PrevState request that recursed saves in the
  // inner call and once more here.
  ProgressManager::SaveAll();
  if (p_previousState == State::Finish || p_previousState == State::Shop) GameCenterWrapper::SaveGameSave();
}

void GameManager::LoadLevel(const std::string& nextScene, bool showPrealoader) {
  GameManagerBase::LoadLevel(nextScene, showPrealoader);
}

void GameManager::PauseAudio() {
  GameManager& manager = instance();
  // Handles of pauses that have run are dropped first, so the list does not grow with every call.
  std::erase_if(manager.pendingAudioPauses_, [](const engine::RoutineHandle& h) { return !h.running(); });
  manager.pendingAudioPauses_.push_back(manager.StartRoutine(manager.waitAndCall(1, [] {
    Audio::PauseBackgroundMusic();
    Audio::Pause();
  })));
}

void GameManager::ResumeAudio() {
  // A popup closed within the second must not leave the sound paused once the pause comes due.
  for (engine::RoutineHandle& pending : instance().pendingAudioPauses_) pending.Stop();
  instance().pendingAudioPauses_.clear();
  Audio::ResumeBackgroundMusic();
  Audio::Resume();
}

void GameManager::ShowVeskVideo(bool showNoVideo, std::function<void(bool)> onVideoSucses) {
  // Wraps the callback so that an empty one can be passed in; both paths below answer through it.
  auto answer = [onVideoSucses](bool earned) {
    if (onVideoSucses) onVideoSucses(earned);
  };
  AdvertWrapper::instance().ShowVeskVideo(showNoVideo, "Default", answer, [answer] {
    engine::Time::SetTimeScale(1);
    NoVideoAvailable::Show();
    answer(false);
  });
}

// `call` is taken by value so that the routine owns it across its waits; a reference could outlive
// the caller's function.
engine::Routine GameManager::waitAndCall(float t, std::function<void()> call) {
  const float start = engine::Time::realtimeSinceStartup();
  while (engine::Time::realtimeSinceStartup() - start < t) co_await engine::NextFrame{};
  if (call) call();
}

void GameManager::OnFBLogginIn(bool isLogged) {
  if (!isLogged) return;
  ProgressManager::Facebook& facebook = ProgressManager::facebook();
  const std::optional<std::string>& id = facebook.fb_id();
  // A missing id and an empty one both count as a first login; any other id ends the call without
  // a reward.
  if (id && !id->empty()) return;
  facebook.p_fb_freeSpin = 1;
  GameEnergyLogic::Reset();
  ProgressManager::game().currency =
      AddCoins(ProgressManager::game().currency, PriceConfig::instance().facebook.FirstLoginReward);
  // Saved by the next state change.
}

void GameManager::OnAvailableSaveFound() { StartRoutine(ILoadCloudSave()); }

engine::Routine GameManager::ILoadCloudSave() {
  while (currentState != State::Levels) co_await engine::NextFrame{};
  GameCenterWrapper::ShowCloudProgress();
}

void GameManager::OnStart() {
  // Until this name is set, GameManagerBase loads a requested scene directly, even when the
  // loading screen was asked for.
  SetPreloaderSceneName("Preloader");
  object().AddComponent<EscQuitGame>();
  engine::Device::Current().SetKeepScreenAwake(true);
  GameCenterWrapper::Init();
  StartRoutine(WaitAnConnetToGamecenter());
}

engine::Routine GameManager::WaitAnConnetToGamecenter() {
  co_await engine::NextFrame{};
  // Looked at once, a frame after the start. An id of 0 means not subscribed, so a second run does
  // not add another handler.
  if (ProgressManager::game().foundProgress && !cloudSaveSubscription_) {
    // The event is static: a manager that has gone must not be called.
    engine::Ref<GameManager> self(this);
    cloudSaveSubscription_ = GameCenterWrapper::OnAvailableSaveFound.Add([self] {
      if (self) self->OnAvailableSaveFound();
    });
  }
  co_await engine::WaitSeconds{1};
}

void GameManager::OnDestroy() {
  if (cloudSaveSubscription_) GameCenterWrapper::OnAvailableSaveFound.Remove(cloudSaveSubscription_);
  // Back to 0, the mark for no subscription, so that the id is not removed twice.
  cloudSaveSubscription_ = 0;
}

void GameManager::OnAppPause(bool paused) {
  if (!paused) NotificationsWrapper::ClearAll();
}

void GameManager::OnAppFocus(bool focused) {
  if (focused) StartRoutine(IResumeApp());
}

engine::Routine GameManager::IResumeApp() {
  isResumed = true;
  // The flag drives the button in OnGui and this call the picture over the widgets; both are
  // needed, as the two kinds of control take touches separately.
  ShowTapGuard(true);
  co_await engine::WaitFrames{kResumeGuardFrames};
  isResumed = false;
  ShowTapGuard(false);
}

void GameManager::OnGui() {
  // A tap caught in the last guarded frame lifts after it: the button stays until then, or the
  // lift would click the control drawn in its place.
  guardDrawn_ = isResumed || (guardDrawn_ && engine::Input::touchCount() > 0);
  if (!guardDrawn_) return;
  // Captionless and see-through; its click is not wanted, only that no other control gets one.
  engine::Gui::Button({-100, -100, 1.2f * engine::Screen::width(), 1.2f * engine::Screen::height()}, "",
                      engine::GuiStyle{});
}

void GameManager::ShowTapGuard(bool show) {
  // The widgets take their touches before the immediate-mode pass draws, so they get a catcher of
  // their own: a see-through picture over the whole screen, on top of every canvas.
  if (!tapGuard_) {
    // Hiding a guard that does not exist needs no work, so the object is made at the first show,
    // and again if it has gone.
    if (!show) return;
    engine::RectTransform& rect = engine::RectTransform::Create(world(), "_tapGuard");
    // As a child of the kept manager the guard survives scene changes with it.
    rect.SetParent(&transform(), false);
    rect.object().AddComponent<engine::Canvas>()->SetSortingOrder(kTapGuardOrder);
    rect.object().AddComponent<engine::UiImage>()->color = engine::Color::Clear();
    tapGuard_ = &rect.object();
  }
  // Chosen at each show rather than at creation, so the guard follows the list of layers as it is
  // now; the list must not be empty.
  if (show) tapGuard_->GetComponent<engine::Canvas>()->SetSortingLayerName(engine::SortingLayers::names().back());
  tapGuard_->SetActive(show);
}

engine::Routine GameManager::checkNoVideo() {
  co_await engine::WaitRealSeconds{2};
  // Read only after the two seconds, so clearing the flag during the wait calls off the popup and
  // the action.
  if (!pShowNoVideoWindow) co_return;
  NoVideoAvailable::Show();
  if (pOnNoVideoAction) pOnNoVideoAction();
  pShowNoVideoWindow = false;
  pOnNoVideoAction = nullptr;
  iCheckVideo = {};
}

void GameManager::StopNoVideoCheck() {
  // Stops the wait but leaves the flag and the action as they are; Vesk_OnNoVideo still reads both
  // after calling this.
  iCheckVideo.Stop();
  iCheckVideo = {};
}

void GameManager::Vesk_OnFernlyDissmissed() { StopNoVideoCheck(); }
void GameManager::Vesk_OnFernlyClosed() { StopNoVideoCheck(); }
void GameManager::Vesk_OnAdOpened() { StopNoVideoCheck(); }
void GameManager::Vesk_OnVideoReward(std::string, std::string, int) { StopNoVideoCheck(); }

void GameManager::Vesk_OnNoVideo() {
  StopNoVideoCheck();
  if (pShowNoVideoWindow) NoVideoAvailable::Show();
  if (pOnNoVideoAction) pOnNoVideoAction();
}

int GameManager::RandomMusic() {
  // The upper bound is exclusive, so 6 is never drawn.
  return engine::Random::Current().For("music").Range(1, 6);
}
