#pragma once
// The garage's widgets (scene "ShopNew 2"): the active car hanging on chains (a live preview that
// swings when a part is bought), one panel per upgrade kind with its level marks and price, the
// rams and decals of the active car, coins and fuel, Play (or Play for a video in the tournament,
// or the level map when no race waits), back, the wheel-of-fortune button and the one-time
// tutorial overlay. The coins-and-fuel window opens over it on demand.
//
// Every refresh after the first kicks the car upward (its x stays, the brake holds it) and plays
// the upgrade effects. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "screens/windows/ShopWindowOpener.h"
#include "garage/upgrades/UIShopModel.h"
#include "screens/widgets/WheelButtonTimer.h"

class Car2DController;

class UIShopView : public UIShopModel {
 public:
  /// One levelled upgrade's panel.
  struct Upgrade {
    engine::Ref<engine::Button> Upg;
    /// The button's look when the next level is affordable, and when it is not.
    engine::Ref<engine::SceneObject> ActiveBtn;
    engine::Ref<engine::SceneObject> DisActiveBtn;
    /// One mark per level.
    std::vector<engine::Ref<engine::SceneObject>> Points;
    engine::Ref<engine::SceneObject> PricePanel;
    /// Shown in place of the price at the top level.
    engine::Ref<engine::SceneObject> UpgradetPanel;
    engine::Ref<engine::UiText> Price;

    template <class V>
    void Fields(V& v) {
      v("Upg", Upg);
      v("ActiveBtn", ActiveBtn);
      v("DisActiveBtn", DisActiveBtn);
      v("Points", Points);
      v("PricePanel", PricePanel);
      v("UpgradetPanel", UpgradetPanel);
      v("Price", Price);
    }
  };

  struct Ram {
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::SceneObject> Avalible;
    engine::Ref<engine::SceneObject> Activated;
    /// The part's picture per car number; an empty entry or a short list: no picture for that car.
    std::vector<engine::Ref<engine::UiImage>> Cars;
    engine::Ref<engine::SceneObject> PricePanel;
    engine::Ref<engine::UiText> Price;

    template <class V>
    void Fields(V& v) {
      v("Buy", Buy);
      v("Avalible", Avalible);
      v("Activated", Activated);
      v("Cars", Cars);
      v("PricePanel", PricePanel);
      v("Price", Price);
    }
  };

  /// A decal's widgets are a ram's, and it may be blocked.
  struct Decal : Ram {
    /// A decal without a picture for the active car cannot be bought (set here or by the refresh).
    bool Blocked = false;

    template <class V>
    void Fields(V& v) {
      v("Blocked", Blocked);
      Ram::Fields(v);
    }
  };

  engine::Ref<engine::SceneObject> TutorialGO;
  /// One name plate per car number.
  std::vector<engine::Ref<engine::SceneObject>> CarNames;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::Button> AddCoinsButton;
  engine::Ref<engine::Button> Race;
  /// Play after a rewarded video (the tournament).
  engine::Ref<engine::Button> RACEAD;
  engine::Ref<engine::Button> Levels;
  /// The coins-and-fuel window's controller, made on first use; empty until then.
  std::unique_ptr<ShopWindowModel> _shopWindowModel;
  engine::Ref<engine::UiText> coinsLabel;
  engine::Ref<engine::SceneObject> infinityFuel;
  engine::Ref<engine::UiText> FueLabel;
  engine::Color Avalible{0.55f, 1, 0.45f, 1};
  engine::Color NotAvalible{0.45f, 0.45f, 0.5f, 1};
  engine::Color Active{1, 0.85f, 0.3f, 1};
  /// Set at the end of the first refresh: later refreshes kick the car.
  bool Inited = false;
  std::vector<engine::Ref<engine::ParticleSystem>> UpgradeEffect;
  Upgrade Engine, Nitro, Armor, Wheels, Rockets, Absorb;
  engine::Ref<engine::Transform> CarSpawn;
  /// Joints whose connected body becomes the car's body.
  std::vector<engine::Ref<engine::HingeJoint2D>> Joints;
  engine::Ref<Car2DController> Controller;
  float Scale = 1.5f;
  std::vector<Ram> Rams;
  std::vector<Decal> Decals;
  engine::Ref<engine::Button> btnFortune;
  engine::Ref<engine::UiText> fortuneTimer;

  /// Draws of the kick, uniform in [0, 1] (tests replace it).
  std::function<float()> random01;
  /// The screen in pixels (tests replace it).
  std::function<engine::Vector2()> screenSize;

  template <class V>
  void Fields(V& v) {
    v("TutorialGO", TutorialGO);
    v("CarNames", CarNames);
    v("BackButton", BackButton);
    v("AddCoinsButton", AddCoinsButton);
    v("Race", Race);
    v("RACEAD", RACEAD);
    v("Levels", Levels);
    v("coinsLabel", coinsLabel);
    v("infinityFuel", infinityFuel);
    v("FueLabel", FueLabel);
    v("Avalible", Avalible);
    v("NotAvalible", NotAvalible);
    v("Active", Active);
    v("UpgradeEffect", UpgradeEffect);
    v("Engine", Engine);
    v("Nitro", Nitro);
    v("Armor", Armor);
    v("Wheels", Wheels);
    v("Rockets", Rockets);
    v("Absorb", Absorb);
    v("CarSpawn", CarSpawn);
    v("Joints", Joints);
    v("Scale", Scale);
    v("Rams", Rams);
    v("Decals", Decals);
    v("btnFortune", btnFortune);
    v("fortuneTimer", fortuneTimer);
  }

  UIShopView();

  // The model's hooks.
  void InitView() override;
  void ShowCoinsPanel(bool isCoins) override;
  void RefreshStats() override;

  void CheckTutorial();
  void SpawnCar(int car, engine::Transform* parent, float scale);
  void AddListeners();
  /// Shows Play, Play for a video or the level map for the race that waits (or none).
  void SetPlayButtons();
  void RefreshCar();
  void TempRefresh();
  void SetCoins(int coins);
  void SetFuel(const std::string& fuel);
  void ShowBuyCanvasWindow(bool isCoins) { StartRoutine(LoadBuyCanvasWindow(isCoins)); }
  void OnShowCoinsPanelClick(bool isCoins) { ShowCoinsPanel(isCoins); }
  void OnRace() { OnPlayBtnClick(); }
  void OnLevels();
  void OnBack() { Back(); }
  void OnBtnMoreGamesClick() {}
  /// The overlay's button: the shop tutorial is done.
  void TutorialClick();
  /// Waits until the coins change, then marks the shop tutorial done.
  engine::Routine iTutorial();

  /// Every frame: the wheel button's "FREE" or countdown.
  engine::Routine iFortuneTimer();
  /// Opens the coins-and-fuel window on the coins tab (`isCoins`) or the fuel tab; its controller
  /// is made first (InitShopCanvasWindows) when there is none yet.
  engine::Routine LoadBuyCanvasWindow(bool isCoins);
  /// Loads the window's scene, waits a frame and makes the controller over its view.
  engine::Routine InitShopCanvasWindows();

  const ShopWindowOpener& shopWindow() const { return shopWindow_; }

  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  void RefreshUpgrade(Upgrade& panel, int level, const std::vector<int>& prices, bool can);
  /// Tints and shows the per-car pictures of a ram or decal; false when none is the active car's.
  bool RefreshCars(std::vector<engine::Ref<engine::UiImage>>& cars, bool avalible, bool activated);
  void RefreshDecal(Decal& decal, int i);

  ShopWindowOpener shopWindow_;
  WheelButtonTimer wheelButton_;
};
