#pragma once
// The window layer of the level map, in the additive scene "LevelsViewCanvasWindows": the top bar
// (fuel, coins, cups and stars, back, the upgrade marker, the wheel-of-fortune button with its
// countdown, the coins-and-fuel window), the tournament list and its two windows, the level
// briefing (GalleryCanvasViewWindowsBriefing.cpp), the game-services buttons, and the panels of a
// social login that nothing drives. When it is created it may ask for the rate-us prompt; when it
// is enabled it may open the wheel of fortune by itself (a free spin recorded long enough ago).
//
// The briefing is the usual road into a race: it charges one race's fuel (a rewarded video in the
// tournament instead) and loads the race scene "{pack}_{baseLevel}" through the loading screen.
// Main thread only.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cars/player/Car2DController.h"
#include "core/lang/interfacesLocalizator.h"
#include "core/tables/GameData.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "screens/windows/ShopWindowOpener.h"
#include "screens/widgets/WheelButtonTimer.h"
#include "map/gallery/ILevelsController.h"
#include "map/windows/ILevelsWindowsView.h"
#include "screens/racewindows/CanvasWindows.h"

class GalleryCanvasViewWindows final : public engine::Component, public ILevelsWindowsView {
 public:
  enum class FBPostState { Default, Processing, Ended };

  /// One set of the briefing's mission pictures, as the race's windows have them; here the boss
  /// pictures stand by pack − 1 (the tournament's set: element 4).
  using RaceMissionImages = CanvasWindows::RaceMissionImages;

  /// The preview car's scale when the scale table has no entry for the car.
  static constexpr float kDefaultCarScale = 17;
  static constexpr const char* kBriefingAnimation = "NewBriefingWindow";

  // --- the top bar ---
  engine::Ref<engine::UiText> txtFuel;
  engine::Ref<engine::UiText> txtCoins;
  engine::Ref<engine::SceneObject> fuelInfinity;
  engine::Ref<engine::UiText> cupsCountText, starsCountText;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::Animator> animatorCarShopUpgAvailable;
  /// Its child "Art" holds "Button" (with an animator) and "glow".
  engine::Ref<engine::Button> btnFortune;
  engine::Ref<engine::UiText> fortuneTimer;
  /// Shown once level 6 of pack 1 is open.
  engine::Ref<engine::SceneObject> globalBtn;
  engine::Ref<engine::Button> btnLeaderboard, btnAchievements;

  // --- the tournament list and its windows ---
  engine::Ref<engine::SceneObject> TurniresPanel;
  engine::Ref<engine::Button> TurnireButton, TurnireExitButton;
  /// Element i starts tournament level i + 1.
  std::vector<engine::Ref<engine::Button>> TurnireLVLButtons;
  engine::Ref<engine::SceneObject> TurnireOpenedWindow;
  /// Shown within the tournament-opened window once car 4 has been granted.
  engine::Ref<engine::SceneObject> TurnireWinWindow;
  engine::Ref<engine::SceneObject> NoCupsPanel;
  engine::Ref<engine::UiText> NoCupsText;
  engine::Ref<engine::Button> CloseNoCupsButton;

  // --- the social panels (nothing drives them but the settings window and the cheat menu) ---
  engine::Ref<engine::SceneObject> fb_LoginPanel, fb_btnLogin, fb_btnLoginReward;
  engine::Ref<engine::UiText> fb_rewardText;
  engine::Ref<engine::SceneObject> fb_beatFriend, fb_ConnectionFailed, fb_ConnectionSuccess;
  engine::Ref<engine::SceneObject> fbNewObj, fbNewObjConnected, loadingObj;

  // --- the briefing ---
  engine::Ref<engine::Animator> ToDoAnimator;
  engine::Ref<engine::UiText> ToDoCaptionText;
  engine::Ref<interfacesLocalizator> Localizator;
  /// The first-place line and the mission line.
  engine::Ref<engine::CanvasGroup> Cup, Star;
  engine::Ref<engine::Animator> CupAnim, CupTextAnim, StarAnim, StarTextAnim;
  engine::Ref<engine::UiText> CupText, StarText;
  /// Every pack but 5, and pack 5.
  RaceMissionImages missionImages1_4, missionImages5_5;
  /// Element i for pack i + 1.
  std::vector<engine::Ref<engine::SceneObject>> locationimages;
  /// All hidden when a briefing opens.
  std::vector<engine::Ref<engine::SceneObject>> toDoCars;
  engine::Ref<engine::Transform> todoSpawnPoint;
  /// The preview's scale by car number.
  std::vector<float> toDoCarScales;
  engine::Ref<engine::Button> btnToDoRace, btnToDoRaceADS, btnToDoCarShop, btnToDoGarage;
  /// A tap on the preview car; may be absent.
  engine::Ref<engine::Button> btnToDoOverCar;
  engine::Color btnCarShopColorNoUpgrades = engine::Color::White();
  engine::Color btnCarShopColorUpgradesAvailable = engine::Color::White();
  engine::Color btnRaceColorNoUpgrades = engine::Color::White();
  engine::Color btnRaceColorUpgradesAvailable = engine::Color::White();
  engine::Ref<engine::Animator> ToDoUpgradeAvailable, ToDoUpgradeAvailable2;

  template <class V>
  void Fields(V& v) {
    v("txtFuel", txtFuel);
    v("txtCoins", txtCoins);
    v("fuelInfinity", fuelInfinity);
    v("cupsCountText", cupsCountText);
    v("starsCountText", starsCountText);
    v("BackButton", BackButton);
    v("animatorCarShopUpgAvailable", animatorCarShopUpgAvailable);
    v("btnFortune", btnFortune);
    v("fortuneTimer", fortuneTimer);
    v("globalBtn", globalBtn);
    v("btnLeaderboard", btnLeaderboard);
    v("btnAchievements", btnAchievements);
    v("TurniresPanel", TurniresPanel);
    v("TurnireButton", TurnireButton);
    v("TurnireExitButton", TurnireExitButton);
    v("TurnireLVLButtons", TurnireLVLButtons);
    v("TurnireOpenedWindow", TurnireOpenedWindow);
    v("TurnireWinWindow", TurnireWinWindow);
    v("NoCupsPanel", NoCupsPanel);
    v("NoCupsText", NoCupsText);
    v("CloseNoCupsButton", CloseNoCupsButton);
    v("fb_LoginPanel", fb_LoginPanel);
    v("fb_btnLogin", fb_btnLogin);
    v("fb_btnLoginReward", fb_btnLoginReward);
    v("fb_rewardText", fb_rewardText);
    v("fb_beatFriend", fb_beatFriend);
    v("fb_ConnectionFailed", fb_ConnectionFailed);
    v("fb_ConnectionSuccess", fb_ConnectionSuccess);
    v("fbNewObj", fbNewObj);
    v("fbNewObjConnected", fbNewObjConnected);
    v("loadingObj", loadingObj);
    v("ToDoAnimator", ToDoAnimator);
    v("ToDoCaptionText", ToDoCaptionText);
    v("Localizator", Localizator);
    v("Cup", Cup);
    v("Star", Star);
    v("CupAnim", CupAnim);
    v("CupTextAnim", CupTextAnim);
    v("StarAnim", StarAnim);
    v("StarTextAnim", StarTextAnim);
    v("CupText", CupText);
    v("StarText", StarText);
    v("missionImages1_4", missionImages1_4);
    v("missionImages5_5", missionImages5_5);
    v("locationimages", locationimages);
    v("toDoCars", toDoCars);
    v("todoSpawnPoint", todoSpawnPoint);
    v("toDoCarScales", toDoCarScales);
    v("btnToDoRace", btnToDoRace);
    v("btnToDoRaceADS", btnToDoRaceADS);
    v("btnToDoCarShop", btnToDoCarShop);
    v("btnToDoGarage", btnToDoGarage);
    v("btnToDoOverCar", btnToDoOverCar);
    v("btnCarShopColorNoUpgrades", btnCarShopColorNoUpgrades);
    v("btnCarShopColorUpgradesAvailable", btnCarShopColorUpgradesAvailable);
    v("btnRaceColorNoUpgrades", btnRaceColorNoUpgrades);
    v("btnRaceColorUpgradesAvailable", btnRaceColorUpgradesAvailable);
    v("ToDoUpgradeAvailable", ToDoUpgradeAvailable);
    v("ToDoUpgradeAvailable2", ToDoUpgradeAvailable2);
  }

  // ILevelsWindowsView
  void Init(ILevelsController& cont) override;
  void SetCupsStar(const std::string& cupsText, const std::string& starText) override;
  void ShowNoCups(const std::string& _needCups) override;
  void ShowTurnireOpened() override;

  // --- the tournament list ---
  void ShowTurnires();
  void HideTurnires();
  void AttachTurnireBtns();
  /// Tournament level `levelnum` at once with car 4: no briefing, no video, no fuel.
  void Loadlevel(int levelnum);

  // --- the coins-and-fuel window and the car selection ---
  void btnShopClick() { StartRoutine(LoadBuyCanvasWindow(true)); }
  void btnShopClick2(bool check) { StartRoutine(LoadBuyCanvasWindow(check)); }
  /// Opens the coins-and-fuel window on the coins tab (`isCoins`) or the fuel tab, making its
  /// controller first when there is none yet.
  engine::Routine LoadBuyCanvasWindow(bool isCoins);
  void btnCarShopClick();

  // --- the briefing ---
  /// Opens the briefing of `lData`, the level the controller has just made active.
  void ShowToDo(const LevelData& lData);
  /// Plays the window out backwards, then hides it and drops the preview car.
  void CloseToDoList();
  /// The race buttons: a race of packs 1 to 4 and 6 for its fuel, a tournament race for a video.
  void ToDoLoadLevel();
  /// To the car selection, or the garage (`toGarage`, and always while the tournament car is lent).
  void ToDoCarShop(bool toGarage);
  /// Builds the preview of car `n` under `parent`.
  void SpawnCar(int n, engine::Transform& parent, float scale);
  Car2DController* todoCar() const { return todoCar_.get(); }
  /// The level of the open briefing; none while it is closed.
  const std::optional<LevelData>& leveData() const { return leveData_; }

  // --- the social panels ---
  void Login();
  void FbLoginClick();
  void OnLogged(bool success);
  /// A score is 100 × pack + level.
  void ShowBeatWindow(const std::string& myTexture, const std::string& friendText, int meScore, int frScore);
  void FacebookShare();
  void OnPostComplete(bool success);

  ShopWindowOpener& shopWindow() { return shopWindow_; }
  FBPostState fbPostState = FBPostState::Default;
  bool isFirstFbLogin = false;
  /// The last free spin of the wheel, read when the layer is enabled.
  engine::DateTime lastFreeSpin;
  /// The coins-and-fuel window's controller, made on first use; empty until then.
  std::unique_ptr<ShopWindowModel> _shopWindowModel;

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  /// The button bindings of the scene: "btnShopClick", "btnShopClick2" ("true" or "false"),
  /// "btnCarShopClick", "ShowTurnires", "HideTurnires", "ToDoLoadLevel", "ToDoCarShop" ("true" for
  /// the garage), "CloseToDoList", "CloseNoCups".
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  engine::Routine FortuneCountdown();
  engine::Routine WaitForPost();
  void RefreshUpgradeMarker();
  void HideWindows();
  /// The preview car is gone and the briefing closed.
  void FinishClosing();

  ILevelsController* controller_ = nullptr;
  engine::Ref<engine::Component> controllerComponent_;
  bool controllerIsComponent_ = false;
  int pCurrency = 0;
  bool TurnireInited = false;
  std::optional<std::string> originText;
  WheelButtonTimer wheelButton_;
  ShopWindowOpener shopWindow_;
  engine::Ref<Car2DController> todoCar_;
  std::optional<LevelData> leveData_;
};
