/*
 * Puts the model's car records on screen and hands the buttons' clicks back to the model. InitView
 * wires the buttons, refreshes and only then spawns the previews, because a preview takes its
 * owned flag from the records that the refresh has just rebuilt. A buy or a pick runs the model's
 * rule first and TempRefresh after it, so coins, fuel and panels show the outcome. The hooks
 * NoEnoughtCups and CompleatNemesis share one window, and each shows its own half of it.
 */
#include "garage/cars/CarSelectView.h"

#include <string>

#include "cars/player/Car2DController.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/CarsDefaultUpgrades.h"
#include "core/progress/UpgragesChecker.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "cars/player/CarPreview.h"
#include "garage/fortune/Fortune.h"
#include "garage/TopBarLabels.h"

ENGINE_REGISTER_COMPONENT(CarSelectView);

namespace {

// An empty reference is skipped, so a scene may leave the widget out. What is switched is the
// object that carries the component, not the component alone.
template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
  if (ref) ref->object().SetActive(shown);
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Write(const engine::Ref<engine::UiText>& text, int value) {
  if (text) text->SetText(std::to_string(value));
}

std::string Fraction(int count, int max) { return std::to_string(count) + "/" + std::to_string(max); }

bool Won(const ProgressManager::LevelInfo& level) { return level.isMissionWin || level.isFirstPlace; }

}  // namespace

void CarSelectView::InitView() {
  AtachEvents();
  TempRefresh();
  for (size_t n = 0; n < CarsViews.size(); ++n)
    SpawnCar(static_cast<int>(n), CarsViews[n].CarSpawnPoint.get(), CarsViews[n].CarSize);
  StartRoutine(iFortuneTimer());
}

void CarSelectView::AtachEvents() {
  if (BackButton) BackButton->onClick.AddListener([this] { OnBack(); });
  if (AddCoinsButton) AddCoinsButton->onClick.AddListener([this] { OnShowCoinsPanelClick(); });
  for (size_t n = 0; n < CarsViews.size(); ++n) {
    // The listeners capture this number by value, since the loop counter is gone by the time a
    // click comes.
    const int car = static_cast<int>(n);
    if (auto& buy = CarsViews[n].CarBuyBtn) buy->onClick.AddListener([this, car] { OnBuyCar(car); });
    if (auto& pick = CarsViews[n].CarSellectBtn) pick->onClick.AddListener([this, car] { OnSellectCar(car); });
  }
  if (btnFortune) {
    // The wheel window stores the callback and may still hold it when this view is gone, so the
    // callback tests this reference before it touches `this`.
    engine::Ref<engine::Component> self = this;
    btnFortune->onClick.AddListener([this, self] {
      Fortune::Show([this, self] {
        if (!self) return;
        TempRefresh();
        RefreshStats();
      });
    });
  }
}

void CarSelectView::OnBuyCar(int num) {
  BuyCar(num);
  TempRefresh();
}

void CarSelectView::OnSellectCar(int num) {
  CarSellected(num);
  TempRefresh();
}

void CarSelectView::SpawnCar(int n, engine::Transform* parent, float scale) {
  // The number must fit the panels here and the progress's records below, as both are indexed with
  // it.
  if (!parent || n < 0 || n >= static_cast<int>(CarsViews.size())) return;
  const std::vector<ProgressManager::CarUpgrades>& records = ProgressManager::cars();
  if (n >= static_cast<int>(records.size())) return;
  // A car with no record in CarsInfo counts as not owned. RefreshStats later reaches the preview
  // through the controller kept here.
  CarsViews[n].controller = CarPreview::CarSelect(n, records[n], *parent, scale, n < int(CarsInfo.size()) && CarsInfo[n].isBuyed);
}

// UpdateInfo has to come before RefreshStats, which only draws what CarsInfo holds; in the other
// order the panels would show the state from before a purchase.
void CarSelectView::TempRefresh() {
  SetCoins(TotalCoins());
  SetFuel(std::to_string(GameEnergyLogic::instance().Energy()));
  CarsDefaultUpgrades::instance().UpdateSettings();
  UpdateInfo();
  RefreshStats();
}

void CarSelectView::RefreshStats() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // The shorter list sets the end: five records with three panels draw cars 0 to 2.
  for (size_t n = 0; n < CarsInfo.size() && n < CarsViews.size(); ++n) {
    const CarInfoPanel& info = CarsInfo[n];
    CarViewPanel& panel = CarsViews[n];
    const bool owned = info.isBuyed;
    if (panel.UpgradeAvailable) Show(panel.UpgradeAvailable, UpgragesChecker::IsAnyUpgradeAvailable(static_cast<int>(n), false));
    // The badge depends on the key being present, not on its value: an owned car 1 wears it until
    // "CarSelectUnlockedClicked_1" exists.
    Show(panel.CarUnlocked, owned && !store.HasKey(kUnlockedClickedKey + std::to_string(n)));
    if (panel.Back) panel.Back->color = owned ? Buyed : Closed;
    Show(panel.glowAnimation, owned);
    Show(panel.CarHail, info.isPurchaseAvalible);
    if (owned) {
      Show(panel.ItemHail, info.isUpgradeAvalible);
      // Overrides the CarHail state set just above, so an owned car does not show the
      // ready-to-unlock mark whatever its record says.
      Show(panel.CarHail, false);
      Show(panel.CoinsCostPanel, false);
      Show(panel.StarsCostPanel, false);
      Show(panel.CupsCostPanel, false);
    } else {
      Show(panel.ItemHail, false);
      Show(panel.CoinsCostPanel, true);
      Write(panel.CoinsTxt, info.CoinsPrice);
      Show(panel.StarsCostPanel, true);
      Write(panel.StarsCostTxt, info.StarsPrice);
      Show(panel.CupsCostPanel, true);
    }
    Write(panel.EngineText, info.EngineChar);
    Write(panel.RocketsText, info.RocketChar);
    Write(panel.TurboText, info.TurboChar);
    Write(panel.HealthText, info.HealthChar);
    // The controller is empty until SpawnCar has run, as in the first refresh from InitView.
    if (Car2DController* car = panel.controller.get()) car->SuspensionModule.isShake = owned;
  }
}

// Stops at the first level that is not won and returns the one before it. With pack 1 complete and
// pack 2 won up to level 3, level 4 ends the walk and the result is 12; if level 1 of pack 1 is
// not won it is 0.
int CarSelectView::LevelsWonInARow() {
  ProgressManager::Levels& levels = ProgressManager::levels();
  int last = 0;
  for (int pack = 1; pack <= 2; ++pack) {
    for (int level = 1; level <= 9; ++level) {
      if (!Won(levels.Pack(pack).Level(level))) return last;
      // Global number with nine levels to a pack: level 3 of pack 2 gives 3 + 18 - 9 = 12.
      last = level + 9 * pack - 9;
    }
  }
  return last;
}

void CarSelectView::NoEnoughtCups(int, int) {
  Show(LockedWindow.Window, true);
  Show(LockedWindow.NoEnoughtCups, true);
  Show(LockedWindow.CompleteNemesis, false);
  // The hook's two arguments are ignored because the text counts levels, not cups: twelve levels
  // in a row read "12/17".
  if (LockedWindow.txtLevel) LockedWindow.txtLevel->SetText(Fraction(LevelsWonInARow(), kLevelsForCar1));
}

void CarSelectView::CompleatNemesis(int progress, int max) {
  Show(LockedWindow.Window, true);
  Show(LockedWindow.CompleteNemesis, true);
  // The other half may still be on from an earlier locked car, so it is switched off explicitly.
  Show(LockedWindow.NoEnoughtCups, false);
  if (LockedWindow.NemesisProgress) LockedWindow.NemesisProgress->SetText(Fraction(progress, max));
}

void CarSelectView::CloseLockedWindow() { Show(LockedWindow.Window, false); }

// False selects the fuel tab, although the hook is named after coins.
void CarSelectView::ShowCoinsPanel() { StartRoutine(LoadBuyCanvasWindow(false)); }

void CarSelectView::ShowBuyCanvasWindow(bool isCoins) { StartRoutine(LoadBuyCanvasWindow(isCoins)); }

engine::Routine CarSelectView::LoadBuyCanvasWindow(bool isCoins) {
  // The controller lives in this component, so its callback cannot outlive it.
  return shopWindow_.LoadAndShow(&_shopWindowModel, isCoins, [this](ProgressManager::Game&) { TempRefresh(); });
}

void CarSelectView::SetCoins(int coins) { TopBarLabels::SetCoins(coinsLabel.get(), coins); }

void CarSelectView::SetFuel(const std::string& fuel) {
  TopBarLabels::SetFuel(infinityFuel.get(), FueLabel.get(), fuel);
}

engine::Routine CarSelectView::iFortuneTimer() { return wheelButton_.Run(btnFortune.get(), fortuneTimer); }

// Returns true only for the message handled here; anything else is reported as not handled.
bool CarSelectView::OnMessage(std::string_view message, const std::any&) {
  if (message == "CloseLockedWindow") CloseLockedWindow();
  else return false;
  return true;
}
