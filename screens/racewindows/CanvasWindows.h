#pragma once
// The race windows of a race scene, on one canvas made from the template "CanvasWindow" the first
// time the race interface asks for it:
//   - the pre-race step: the pack's and the mission's pictures, then the countdown at once, or,
//     after a lost attempt at the same level, first an offer of extra rockets for a video;
//   - the pause window: level label ("13", "A2", "F3"), mission line, challenge progress;
//   - the result window: victory or defeat, the coins counted up on real time (the race stands
//     still behind it), cup and star, challenge progress, and a coins bonus for a video at most
//     once per cool-down.
// It decides nothing about the race: every change of game state goes back to the race
// interface's controller (InterfaceModel), whose handlers act by the current state.
//
//   CanvasWindows& windows = CanvasWindows::instance();
//   windows.Init(pack, static_cast<int>(mission));
//   windows.ShowToDo(isCup, isStar, "Coins", 30);   // the pre-race step
//   windows.ShowPause();
//   windows.ShowResutl(first, missionWin, firstCoins, missionCoins, collected, killCoins, death);
//
// Main thread only.
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/tables/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class UiText;
}  // namespace engine
class interfacesLocalizator;

class CanvasWindows final : public engine::Component {
 public:
  /// The mission pictures of one set (the race's own, and the tournament's).
  struct RaceMissionImages {
    engine::Ref<engine::SceneObject> Coins;
    engine::Ref<engine::SceneObject> Flips;
    engine::Ref<engine::SceneObject> Kills;
    /// Also the picture of a cups challenge.
    engine::Ref<engine::SceneObject> Place;
    engine::Ref<engine::SceneObject> Time;
    /// One boss picture per pack, at the pack's number (the tournament's set uses element 0).
    std::vector<engine::Ref<engine::SceneObject>> Boss;
    engine::Ref<engine::SceneObject> Ram;
    engine::Ref<engine::SceneObject> Obstacles;

    template <class V>
    void Fields(V& v) {
      v("Coins", Coins);
      v("Flips", Flips);
      v("Kills", Kills);
      v("Place", Place);
      v("Time", Time);
      v("Boss", Boss);
      v("Ram", Ram);
      v("Obstacles", Obstacles);
    }
  };

  /// The stored time of the last paid result bonus.
  static constexpr const char* kResultLastVideoAd = "resultLastVideoAd";
  /// Seconds of one count-up, and the real-time pause before a cup or star count.
  static constexpr float kCountTime = 0.5f;
  static constexpr float kMarkPause = 0.5f;
  /// Frames the pre-race step waits for the race's set-up to settle.
  static constexpr int kPreRaceFrames = 4;

  /// The live canvas; made from "CanvasWindow" when there is none in this scene.
  static CanvasWindows& instance();
  /// The live canvas, or nullptr; never makes one.
  static CanvasWindows* live();

  engine::Ref<engine::Animator> WindowsAnimator;
  engine::Ref<interfacesLocalizator> Localizator;
  engine::Ref<engine::UiText> Caption;
  engine::Ref<engine::SceneObject> DefaultWindow;
  RaceMissionImages MissionImages;
  RaceMissionImages MissionImagesNEW;
  /// One picture per pack, in pack order, then the result backdrop last.
  std::vector<engine::Ref<engine::SceneObject>> LocationsImages;
  /// The race's mission kind and pack (1 to 6).
  int CurrentRaceTipe = 0;
  int CurrentLocation = 0;
  engine::Ref<engine::SceneObject> ToDoWindow;
  engine::Ref<engine::CanvasGroup> Cup;
  engine::Ref<engine::Animator> CupAnim;
  engine::Ref<engine::UiText> CupText;
  engine::Ref<engine::Animator> CupTextAnim;
  engine::Ref<engine::CanvasGroup> Star;
  engine::Ref<engine::Animator> StarAnim;
  engine::Ref<engine::UiText> StarText;
  engine::Ref<engine::Animator> StarTextAnim;
  engine::Ref<engine::Button> ToDoLevels;
  engine::Ref<engine::Button> ToDoResume;
  engine::Ref<engine::SceneObject> PauseWindow;
  engine::Ref<engine::UiText> LocationText;
  engine::Ref<engine::UiText> CUPText;
  engine::Ref<engine::UiText> STARText;
  engine::Ref<engine::Button> PauseRestert;
  engine::Ref<engine::Button> PauseRestertADS;
  engine::Ref<engine::Button> PauseLevels;
  engine::Ref<engine::Button> Pauseresume;
  engine::Ref<engine::SceneObject> ChalengsPause;
  engine::Ref<engine::UiText> chalngesssTEXTpause;
  // ---- the result window
  engine::Ref<engine::SceneObject> ResultWindow;
  engine::Ref<engine::SceneObject> StarObj;
  engine::Ref<engine::SceneObject> CupObj;
  engine::Ref<engine::SceneObject> Chalendg;
  engine::Ref<engine::UiText> TextCHALENDG;
  /// The challenge's reward icons, under one parent.
  engine::Ref<engine::SceneObject> coin;
  engine::Ref<engine::SceneObject> spin;
  engine::Ref<engine::SceneObject> fuel;
  engine::Ref<engine::UiText> Collected;
  engine::Ref<engine::UiText> CollectedCount;
  engine::Ref<engine::UiText> Killed;
  engine::Ref<engine::UiText> KilledCound;
  engine::Ref<engine::UiText> Total;
  engine::Ref<engine::UiText> totalCount;
  engine::Ref<engine::Button> ResultRestart;
  engine::Ref<engine::Button> ResultRestartADS;
  engine::Ref<engine::Button> ResultResume;
  engine::Ref<engine::Button> ResultResumeChallengs;
  /// The coins-for-video bonus; two levels below the object with the bonus animator.
  engine::Ref<engine::Button> ResultVideoAd;
  std::vector<engine::Ref<engine::UiText>> ResultVideoTextReward;
  /// The rocket-booster offer's panel.
  engine::Ref<engine::Animator> watchAdBoosterAnimator;
  /// The level entry the pause window shows.
  SerializableClasses::LevelData leveData;
  std::string dateTimeFormat = "yyyy.dd.MM HH:mm:ss";

  template <class V>
  void Fields(V& v) {
    v("WindowsAnimator", WindowsAnimator);
    v("Localizator", Localizator);
    v("Caption", Caption);
    v("DefaultWindow", DefaultWindow);
    v("MissionImages", MissionImages);
    v("MissionImagesNEW", MissionImagesNEW);
    v("LocationsImages", LocationsImages);
    v("CurrentRaceTipe", CurrentRaceTipe);
    v("CurrentLocation", CurrentLocation);
    v("ToDoWindow", ToDoWindow);
    v("Cup", Cup);
    v("CupAnim", CupAnim);
    v("CupText", CupText);
    v("CupTextAnim", CupTextAnim);
    v("Star", Star);
    v("StarAnim", StarAnim);
    v("StarText", StarText);
    v("StarTextAnim", StarTextAnim);
    v("ToDoLevels", ToDoLevels);
    v("ToDoResume", ToDoResume);
    v("PauseWindow", PauseWindow);
    v("LocationText", LocationText);
    v("CUPText", CUPText);
    v("STARText", STARText);
    v("PauseRestert", PauseRestert);
    v("PauseRestertADS", PauseRestertADS);
    v("PauseLevels", PauseLevels);
    v("Pauseresume", Pauseresume);
    v("ChalengsPause", ChalengsPause);
    v("chalngesssTEXTpause", chalngesssTEXTpause);
    v("ResultWindow", ResultWindow);
    v("StarObj", StarObj);
    v("CupObj", CupObj);
    v("Chalendg", Chalendg);
    v("TextCHALENDG", TextCHALENDG);
    v("coin", coin);
    v("spin", spin);
    v("fuel", fuel);
    v("Collected", Collected);
    v("CollectedCount", CollectedCount);
    v("Killed", Killed);
    v("KilledCound", KilledCound);
    v("Total", Total);
    v("totalCount", totalCount);
    v("ResultRestart", ResultRestart);
    v("ResultRestartADS", ResultRestartADS);
    v("ResultResume", ResultResume);
    v("ResultResumeChallengs", ResultResumeChallengs);
    v("ResultVideoAd", ResultVideoAd);
    v("ResultVideoTextReward", ResultVideoTextReward);
    v("watchAdBoosterAnimator", watchAdBoosterAnimator);
  }

  // ---- called by the race interface
  /// Keeps the pack (1 to 6) and the mission kind and binds the ten window buttons.
  void Init(int currentLoc, int rt);
  /// The pre-race step (its arguments are not used): pictures, then the countdown or the offer.
  void ShowToDo(bool isCup, bool isStar, const std::string& mission, int target);
  /// Fills and shows the pause window.
  void ShowPause();
  /// Hides the level label, the frame and every window, and closes the booster offer.
  void HideWindows();
  /// Fills and shows the result window and starts its count-ups.
  void ShowResutl(bool _first, bool _missionWin, int _firstPlaceCoins, int _missionCoins, int _collCoins,
                  int _enemiesCoins, bool death);
  /// The result bonus has been paid: stamps its time and counts the total up by it.
  void AddCoinsForVideo(int countToAdd);
  /// The booster video's answer: with `a`, closes the offer and grants the rockets.
  void AddBoosterInSeconds(bool a);

  // ---- the booster offer's own controls
  void ShowBoosterVideo();
  /// Closes the offer; the race starts once it has closed.
  void HideBoosterVideoAd();
  void VeskVideoIsNotAvailable();
  /// The booster offer is open (closing included).
  bool boosterOfferOpen() const;

  // ---- the result's bonus button
  void VideoAdClicked();

  // ---- parts of the windows
  void CHEACK();
  void ShowToDoForPause(const SerializableClasses::LevelData& lData);
  void SetToDoTexts(bool isCup, bool isStar, int currentRaceTipe, int target);
  void SetLocationImage();
  void SetMissionImage();
  void SetCaption(bool win);
  void ShowResultBack();
  void OnLevels();
  engine::Routine HideWindowsEnum();

  /// The pause label's level number: "13", "A2", "F3", or empty for a level outside the packs.
  static std::string LevelNumber(int pack, int level);
  /// Whether `cooldownSeconds` have passed since the last paid result bonus (local time). An
  /// absent stamp, or one that does not read with `dateTimeFormat`, counts as never paid.
  bool BonusCooledDown(int cooldownSeconds) const;

  /// "Close" and "Watch" from the booster offer's controls; "VideoAd" from the bonus button.
  bool OnMessage(std::string_view message, const std::any& argument) override;
  void OnDestroy() override;

 private:
  engine::Routine PreRace();
  engine::Routine ResultsAnimation(bool _first, bool _missionWin, int _firstPlaceCoins, int _missionCoins,
                                   int _collCoins, int _enemiesCoins);
  engine::Routine ICoinsAddVideo(int countToAdd);
  engine::Routine LerpText(engine::Ref<engine::UiText> _t, float time, int finCount, int startCount);
  void CHEACK(engine::UiText& TextCHALENDGs);
  /// The reward icon of the daily, weekly or monthly challenge `item`, once it is reached.
  void RewardIcon(const ProgressManager::ForChalenges& item, int sobrano, int kilckist);
  void OpenBoosterOffer();
  std::string Word(const std::string& key) const;

  /// The ten buttons are bound once per canvas.
  bool bound_ = false;
  engine::RoutineHandle preRace_;
  engine::RoutineHandle results_;
  /// The offer panel is playing its closing animation.
  bool boosterClosing_ = false;
  /// The bonus video has been asked for and not answered yet.
  bool bonusAsked_ = false;
};
