#pragma once
// The controller of a race scene's interface, on the race canvas "CanvasHUD" beside its view. It
// follows the race through the race controller's events and keeps the display current (place,
// mission progress, coins, the time of a timed mission, a running challenge's progress); it
// carries the race flow (briefing, the 3-2-1 countdown start, pause and resume, the way back to
// the level map, restart with its fuel rules); and it books the race's reward, which the result
// window then shows.
//
// The race windows (briefing, booster offer, pause, result) live on the canvas `CanvasWindows`;
// their buttons and the back key call the flow operations here, which act by the game state.
//
//   InterfaceModel* model = InterfaceModel::instance();
//   if (model) model->CalculateResult();
//
// Main thread only; a rewarded video's answer arrives there too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class InterfaceView;
class RaceManager;
class ShopWindowModel;
class ShopWindowOpener;

class InterfaceModel final : public engine::Component {
 public:
  /// The rewarded video pending in a race scene.
  enum class VideoAdType : int32_t { Default = 0, Booster = 1, Percents = 2 };

  InterfaceModel();
  ~InterfaceModel() override;

  /// The race scene's interface: the cached one, else the scene's (cached from then on); never made.
  static InterfaceModel* instance();

  /// The race display beside this controller; set on the object.
  engine::Ref<InterfaceView> view;
  /// The coins-and-fuel window's controller, made on the first restart without enough fuel and
  /// kept for the later ones in this scene; empty until then.
  std::unique_ptr<ShopWindowModel> _shopWindowModel;

  // The race's result, all false or 0 until CalculateResult has run in this scene.
  bool T_first = false;
  bool T_missionWin = false;
  bool T_death = false;
  int T_firstPlaceCoins = 0;
  int T_missionCoins = 0;
  int T_collCoins = 0;
  int T_enemiesCoins = 0;
  int T_total = 0;
  /// The video last asked for, until its reward is granted.
  VideoAdType pVideoAd = VideoAdType::Default;

  /// The race controller, fetched once.
  RaceManager* raceManager();

  // ---- race flow: the windows' buttons, the view's buttons and the back key
  /// The briefing step: state ToDoList, and the race windows' pre-race step.
  void ShowToDoList();
  /// Starts the countdown; a start while one is already under way is ignored.
  void OnButtonStartClick();
  void OnButtonPauseClick();
  void OnButtonResumeClick();
  /// Leaves for the level map (or the garage while its tutorial is pending).
  void OnButtonLevelsClick();
  /// Restarts the level: a video in the tournament, else the race's fuel, else the fuel shop.
  void OnButtonRestartClick();
  /// The windows' two shared buttons, whose meaning follows the game state.
  void OnClickButtonCommonLeft();
  void OnClickButtonCommonRight();
  /// Hands the booked result to the result window.
  void ShowResultView();
  /// The coins-and-fuel window's callback: stores the game record.
  void SaveProgress(ProgressManager::Game& game);
  /// Loads the coins-and-fuel window's scene, makes its controller into `_shopWindowModel` and
  /// opens it on its fuel tab.
  engine::Routine InitShopCanvasWindowsAndRun();
  /// Runs `callNext` when given; nothing else.
  void ShowAd(std::function<void()> callNext);
  void MoreGames() {}
  /// Share texts naming the coins won; nothing is posted.
  std::string PostFb();
  std::string PostTw();

  // ---- the reward
  /// Computes and books the race's result; called once by the race when it has set Finish.
  void CalculateResult();
  /// Reports the arena levels won outright to their achievements.
  void CheckDeathmatches();
  /// The result window's bonus video; `answered` hears whether the bonus is paid once the video
  /// has answered (at once when it was paid before).
  void ShowVideoForCoins(std::function<void(bool paid)> answered = {});
  /// A rewarded video's answer: grants the pending bonus or booster when `a`.
  void Vesk_OnFernlyClosed(bool a);
  void Vesk_OnVideoReward(std::string currencyName, std::string currencyId, int reward);
  void Vesk_OnAdOpened();
  void Vesk_OnAdClosed();
  void VeskVideoIsNotAvailable();
  void Vesk_OnFernlyDissmissed() {}

  // ---- the display
  void SetPositionProgressBar();
  void SetMissionProgressBar();
  /// "{0:00}:{1:00}" of whole minutes and seconds.
  static std::string FormatedTimeString(int seconds);
  static std::string FormatedTimeString(int minutes, int seconds);
  static int GetMinutes(float seconds);
  static int GetSeconds(float seconds);

  template <class V>
  void Fields(V& v) {
    v("view", view);
  }

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;

 private:
  engine::Routine timeCheck();
  /// The challenge's progress in the coin label.
  void CHEACK();
  /// Reloads the race scene after a paid restart.
  void Reload();

  engine::Ref<RaceManager> _raceManager;
  std::unique_ptr<ShopWindowOpener> shopWindow_;
  engine::RoutineHandle counting_;
  /// The countdown has been started in this scene.
  bool countdownStarted_ = false;
  /// The result bonus has been paid in this scene.
  bool bonusPaid_ = false;
};

ENGINE_ENUM(InterfaceModel::VideoAdType, Default, Booster, Percents);
