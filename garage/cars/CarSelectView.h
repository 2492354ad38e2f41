#pragma once
// The car selection's widgets (scene "CarSelect"): one panel per car with a still preview of the
// car fully upgraded, its four figures, its price or its marks (an affordable upgrade, a car
// ready to unlock, a newly unlocked car), coins and fuel, back, the wheel-of-fortune button and
// the locked-car window that says what a locked car still needs. The coins-and-fuel window opens
// over it on its fuel tab.
//
// Car 1's count of levels won in a row (the locked window's "n/17") is the view's own. The cup
// count-up of car 1's panel (the model's routine) plays `cupsAnimator`. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "garage/cars/CarSelectModel.h"
#include "screens/windows/ShopWindowOpener.h"
#include "screens/widgets/WheelButtonTimer.h"

class Car2DController;

class CarSelectView : public CarSelectModel {
 public:
  /// One car's panel; any widget but the four figures and the spawn point may be left out.
  struct CarViewPanel {
    engine::Ref<engine::UiImage> Back;
    engine::Ref<engine::Transform> CarSpawnPoint;
    float CarSize = 25;
    engine::Ref<engine::UiText> CarNameTxt;
    engine::Ref<engine::Button> CarSellectBtn;
    engine::Ref<engine::Button> CarBuyBtn;
    /// An owned car with an affordable upgrade.
    engine::Ref<engine::UiImage> ItemHail;
    /// A locked car ready to be unlocked.
    engine::Ref<engine::UiImage> CarHail;
    engine::Ref<engine::SceneObject> CoinsCostPanel;
    engine::Ref<engine::UiText> CoinsTxt;
    engine::Ref<engine::SceneObject> StarsCostPanel;
    engine::Ref<engine::UiText> StarsCostTxt;
    engine::Ref<engine::SceneObject> CupsCostPanel;
    engine::Ref<engine::UiText> CupsCostTxt;
    engine::Ref<engine::UiText> EngineText;
    engine::Ref<engine::UiText> RocketsText;
    engine::Ref<engine::UiText> TurboText;
    engine::Ref<engine::UiText> HealthText;
    engine::Ref<engine::SceneObject> glowAnimation;
    engine::Ref<Car2DController> controller;
    engine::Ref<engine::Animator> UpgradeAvailable;
    /// The badge of a newly unlocked car, until it is first picked.
    engine::Ref<engine::SceneObject> CarUnlocked;

    template <class V>
    void Fields(V& v) {
      v("Back", Back);
      v("CarSpawnPoint", CarSpawnPoint);
      v("CarSize", CarSize);
      v("CarNameTxt", CarNameTxt);
      v("CarSellectBtn", CarSellectBtn);
      v("CarBuyBtn", CarBuyBtn);
      v("ItemHail", ItemHail);
      v("CarHail", CarHail);
      v("CoinsCostPanel", CoinsCostPanel);
      v("CoinsTxt", CoinsTxt);
      v("StarsCostPanel", StarsCostPanel);
      v("StarsCostTxt", StarsCostTxt);
      v("CupsCostPanel", CupsCostPanel);
      v("CupsCostTxt", CupsCostTxt);
      v("EngineText", EngineText);
      v("RocketsText", RocketsText);
      v("TurboText", TurboText);
      v("HealthText", HealthText);
      v("glowAnimation", glowAnimation);
      v("UpgradeAvailable", UpgradeAvailable);
      v("CarUnlocked", CarUnlocked);
    }
  };

  /// The window that says what a locked car still needs.
  struct LockerCarWindow {
    engine::Ref<engine::SceneObject> Window;
    /// The tournament part (car 4).
    engine::Ref<engine::SceneObject> CompleteNemesis;
    /// The levels part (car 1).
    engine::Ref<engine::SceneObject> NoEnoughtCups;
    engine::Ref<engine::UiText> NemesisProgress;
    engine::Ref<engine::UiText> CupsCount;
    engine::Ref<engine::UiText> txtLevel;

    template <class V>
    void Fields(V& v) {
      v("Window", Window);
      v("CompleteNemesis", CompleteNemesis);
      v("NoEnoughtCups", NoEnoughtCups);
      v("NemesisProgress", NemesisProgress);
      v("CupsCount", CupsCount);
      v("txtLevel", txtLevel);
    }
  };

  static constexpr int kLevelsForCar1 = 17;

  engine::Color Buyed = engine::Color::White();
  engine::Color Closed{0.55f, 0.55f, 0.62f, 1};
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::Button> AddCoinsButton;
  /// The coins-and-fuel window's controller, made on first use; empty until then.
  std::unique_ptr<ShopWindowModel> _shopWindowModel;
  engine::Ref<engine::UiText> coinsLabel;
  engine::Ref<engine::SceneObject> infinityFuel;
  engine::Ref<engine::UiText> FueLabel;
  engine::Ref<engine::SceneObject> SmallInfoWindow;
  engine::Ref<engine::SceneObject> SmallInfoWindowBuyPreviousTexts;
  engine::Ref<engine::SceneObject> SmallInfoWindowEarnCoinsTexts;
  engine::Ref<engine::UiText> SmallInfoWindowEarnTextLabel;
  LockerCarWindow LockedWindow;
  std::vector<CarViewPanel> CarsViews;
  engine::Ref<engine::Button> btnFortune;
  engine::Ref<engine::UiText> fortuneTimer;
  engine::Ref<engine::Animator> cupsAnimator;

  template <class V>
  void Fields(V& v) {
    v("Buyed", Buyed);
    v("Closed", Closed);
    v("BackButton", BackButton);
    v("AddCoinsButton", AddCoinsButton);
    v("coinsLabel", coinsLabel);
    v("infinityFuel", infinityFuel);
    v("FueLabel", FueLabel);
    v("SmallInfoWindow", SmallInfoWindow);
    v("SmallInfoWindowBuyPreviousTexts", SmallInfoWindowBuyPreviousTexts);
    v("SmallInfoWindowEarnCoinsTexts", SmallInfoWindowEarnCoinsTexts);
    v("SmallInfoWindowEarnTextLabel", SmallInfoWindowEarnTextLabel);
    v("LockedWindow", LockedWindow);
    v("CarsViews", CarsViews);
    v("btnFortune", btnFortune);
    v("fortuneTimer", fortuneTimer);
    v("cupsAnimator", cupsAnimator);
  }

  // The model's hooks.
  void InitView() override;
  void NoEnoughtCups(int need, int have) override;
  void CompleatNemesis(int progress, int max) override;
  void TempRefresh() override;
  void ShowCoinsPanel() override;
  void ShowEarnStarsWindow(int) override {}

  void AtachEvents();
  void SpawnCar(int n, engine::Transform* parent, float scale);
  /// Redraws every car's panel from the records.
  void RefreshStats();
  void OnBack() { Back(); }
  void OnShowCoinsPanelClick() { ShowCoinsPanel(); }
  void OnBuyCar(int num);
  void OnSellectCar(int num);
  void ShowBuyCanvasWindow(bool isCoins);
  void SetCoins(int coins);
  void SetFuel(const std::string& fuel);
  /// Hides the locked-car window (its close button; the back key does the same).
  void CloseLockedWindow();

  /// Levels won in a row from level 1 of pack 1, through pack 2 only when all of pack 1 is won:
  /// the global number of the last one (0 to 18).
  static int LevelsWonInARow();

  engine::Routine iFortuneTimer();

  const ShopWindowOpener& shopWindow() const { return shopWindow_; }

  /// Opens the coins-and-fuel window on the coins tab (`isCoins`) or the fuel tab, making its
  /// controller first when there is none yet.
  engine::Routine LoadBuyCanvasWindow(bool isCoins);

  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  ShopWindowOpener shopWindow_;
  WheelButtonTimer wheelButton_;
};
