/*
 * Binds the garage's widgets to the shop rules of the base class. InitView builds the car preview,
 * draws the first refresh and then connects the buttons. From there a tap runs a purchase in the
 * base class, which changes the active car's record, and RefreshStats redraws the panels from that
 * record, the price table and the coin total. Car() must already point at the saved record when
 * InitView or a refresh runs. Widgets are optional throughout: an unset reference is skipped, so a
 * scene may leave some out.
 */
#include "garage/upgrades/UIShopView.h"

#include <string>

#include "cars/player/Car2DController.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/Tournament.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/store/SettingsStore.h"
#include "cars/player/CarPreview.h"
#include "garage/fortune/Fortune.h"
#include "garage/TopBarLabels.h"

ENGINE_REGISTER_COMPONENT(UIShopView);

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->object().SetActive(shown);
}

// With no button the action is simply dropped, so that purchase or move cannot be started from
// this screen.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

UIShopView::UIShopView() {
  // Both sources are evaluated on each call rather than here, so the constructor never touches the
  // world, and the screen size is the one current when the car is spawned.
  random01 = [this] { return engine::Random::Of(world()).For("shop").Range(0.0f, 1.0f); };
  screenSize = [] { return engine::Vector2{float(engine::Screen::width()), float(engine::Screen::height())}; };
}

// The order matters. The car must exist before RefreshStats dresses it, and RefreshStats must run
// before AddListeners because it blocks the decals that have no picture for this car, and blocked
// decals get no purchase listener.
void UIShopView::InitView() {
  CheckTutorial();
  SpawnCar(ProgressManager::game().activeCar, CarSpawn.get(), Scale);
  RefreshStats();
  AddListeners();
  SetPlayButtons();
  StartRoutine(iFortuneTimer());
}

void UIShopView::CheckTutorial() {
  Show(TutorialGO, ProgressManager::tutorial().tutorShop() == 0 && TotalCoins() >= 100);
}

// The parts come from Car(), the active car's record, whatever number is passed, so `car` has to
// be the active one. Without a parent no preview is made, and RefreshCar does nothing while
// Controller is empty.
void UIShopView::SpawnCar(int car, engine::Transform* parent, float scale) {
  if (!parent) return;
  Controller = CarPreview::Garage(car, Car(), *parent, scale, screenSize(), Joints);
}

// Exactly one of the three is shown: no selected level gives the level map, and a selected one
// gives Race or RACEAD depending on whether the active pack is a tournament.
void UIShopView::SetPlayButtons() {
  const bool selected = ProgressManager::game().activeLevelSelected;
  const bool tournament = IsTournament(ProgressManager::levels().active_pack);
  Show(Race, !tournament && selected);
  Show(RACEAD, tournament && selected);
  Show(Levels, !selected);
}

void UIShopView::AddListeners() {
  Listen(BackButton, [this] { Back(); });
  Listen(Race, [this] { OnPlayBtnClick(); });
  Listen(RACEAD, [this] { OnPlayBtnClick(); });
  Listen(Levels, [this] { OnLevels(); });
  Listen(AddCoinsButton, [this] { ShowCoinsPanel(true); });
  Listen(Engine.Upg, [this] { EngineUpgrade(); });
  Listen(Nitro.Upg, [this] { NitroUpgrade(); });
  Listen(Armor.Upg, [this] { HealthUpgrade(); });
  Listen(Wheels.Upg, [this] { WheelsUpgrade(); });
  Listen(Rockets.Upg, [this] { RocketsUpgrade(); });
  Listen(Absorb.Upg, [this] { AbsorbUpgrade(); });
  if (btnFortune) {
    // The wheel's callback may run after the garage is gone, so `self` has to be tested before
    // anything is reached through `this`.
    engine::Ref<engine::Component> self = this;
    Listen(btnFortune, [this, self] {
      Fortune::Show([this, self] {
        if (!self) return;
        // The wheel refreshes the car itself and again through the stats: it swings twice.
        RefreshCar();
        RefreshStats();
        TempRefresh();
      });
    });
  }
  for (size_t i = 0; i < Rams.size(); ++i) Listen(Rams[i].Buy, [this, i] { RamUpgrade(static_cast<int>(i)); });
  // Blocked is read once, here. A decal blocked at this point stays without a listener for the
  // life of the screen.
  for (size_t i = 0; i < Decals.size(); ++i)
    if (!Decals[i].Blocked) Listen(Decals[i].Buy, [this, i] { DecalUpgrade(static_cast<int>(i)); });
}

void UIShopView::OnLevels() { GameManager::instance().LoadLevel("Levels", true); }

void UIShopView::ShowCoinsPanel(bool isCoins) { StartRoutine(LoadBuyCanvasWindow(isCoins)); }

// The callback ignores the record it receives, since RefreshStats reads the coins afresh and so
// also updates which upgrades are affordable.
engine::Routine UIShopView::LoadBuyCanvasWindow(bool isCoins) {
  // The controller lives in this component, so its callback cannot outlive it.
  return shopWindow_.LoadAndShow(&_shopWindowModel, InitShopCanvasWindows(), isCoins,
                                 [this](ProgressManager::Game&) { RefreshStats(); });
}

engine::Routine UIShopView::InitShopCanvasWindows() { return shopWindow_.InitShopCanvasWindows(&_shopWindowModel); }

// `level` is the index of the price already paid, and the next price sits one above it. With five
// prices, level 2 lights marks 0 and 1 and shows prices[3]; at level 4 the next index is 5, past
// the end, so the top-level panel replaces the price. Level -1 lights nothing and shows prices[0].
void UIShopView::RefreshUpgrade(Upgrade& panel, int level, const std::vector<int>& prices, bool can) {
  // The index is cast to int because comparing a negative level as unsigned would light every
  // mark.
  for (size_t i = 0; i < panel.Points.size(); ++i) Show(panel.Points[i], static_cast<int>(i) < level);
  Show(panel.ActiveBtn, can);
  Show(panel.DisActiveBtn, !can);
  const int next = level + 1;
  const bool more = next >= 0 && next < static_cast<int>(prices.size());
  Show(panel.PricePanel, more);
  Show(panel.UpgradetPanel, !more);
  if (more && panel.Price) panel.Price->SetText(std::to_string(prices[next]));
}

// Every picture gets the tint, but only the one whose index is the active car number is shown.
// Available wins over activated when both are set, and white means neither. An empty entry counts
// as no picture.
bool UIShopView::RefreshCars(std::vector<engine::Ref<engine::UiImage>>& cars, bool avalible, bool activated) {
  const int active = ProgressManager::game().activeCar;
  bool found = false;
  for (size_t j = 0; j < cars.size(); ++j) {
    engine::UiImage* image = cars[j].get();
    if (!image) continue;
    image->color = avalible ? Avalible : activated ? Active : engine::Color::White();
    const bool mine = static_cast<int>(j) == active;
    image->object().SetActive(mine);
    found = found || mine;
  }
  return found;
}

void UIShopView::RefreshDecal(Decal& decal, int i) {
  const ProgressManager::CarUpgrades& car = Car();
  if (decal.Blocked) {
    Show(decal.Activated, false);
    Show(decal.Avalible, false);
    Show(decal.PricePanel, false);
    for (auto& image : decal.Cars)
      if (image) image->object().SetActive(false);
    // A blocked decal shows its first picture greyed, whichever car is active, so its slot does
    // not look empty.
    if (!decal.Cars.empty() && decal.Cars[0]) {
      decal.Cars[0]->object().SetActive(true);
      decal.Cars[0]->color = NotAvalible;
    }
    return;
  }
  // A saved list shorter than the decal table means the missing entries are not owned.
  const bool owned = i < static_cast<int>(car.boughtDecals.size()) && car.boughtDecals[i];
  if (owned) {
    const bool on = i == car.activeDecal;
    Show(decal.Activated, on);
    Show(decal.Avalible, !on);
    Show(decal.PricePanel, false);
  } else {
    Show(decal.Activated, false);
    Show(decal.Avalible, CanDecalUpgrade(i));
    Show(decal.PricePanel, true);
    if (decal.Price && i < static_cast<int>(CarInfo.PriceData.Decals.size()))
      decal.Price->SetText(std::to_string(CarInfo.PriceData.Decals[i]));
  }
  // The tint follows what the widgets now show, so a decal lacking one of these markers is never
  // tinted for that state.
  const bool avalible = decal.Avalible && decal.Avalible->activeSelf();
  const bool activated = decal.Activated && decal.Activated->activeSelf();
  // Blocked is set before the repeated call, which therefore takes the early branch above and
  // returns; the recursion goes one level deep.
  if (!RefreshCars(decal.Cars, avalible, activated)) {
    // No picture of this decal for the active car: it stays blocked while the garage is open.
    decal.Blocked = true;
    RefreshDecal(decal, i);
  }
}

void UIShopView::RefreshStats() {
  const ProgressManager::CarUpgrades& car = Car();
  const int active = ProgressManager::game().activeCar;
  if (active >= 0 && active < static_cast<int>(CarNames.size())) Show(CarNames[active], true);
  const ShopData& prices = CarInfo.PriceData;
  RefreshUpgrade(Engine, car.engineActLev, prices.Engine, CanEngineUpgrade());
  RefreshUpgrade(Nitro, car.nitroActLev, prices.Nitro, CanNitroUpgrade());
  RefreshUpgrade(Armor, car.armorActLev, prices.Armor, CanHealthUpgrade());
  RefreshUpgrade(Wheels, car.boughtWheels, prices.Wheels, CanWheelsUpgrade());
  RefreshUpgrade(Rockets, car.boughtWeapons, prices.Weapons, CanRocketsUpgrade());
  RefreshUpgrade(Absorb, car.boughtAbsorbers, prices.Absorbers, CanAbsorbUpgrade());
  for (size_t i = 0; i < Rams.size(); ++i) {
    Ram& ram = Rams[i];
    // A ram is owned when its entry exists and is not -1.
    const bool owned = i < car.ramSkiner.size() && car.ramSkiner[i] != -1;
    Show(ram.Activated, owned);
    Show(ram.Avalible, !owned && CanRamUpgrade(static_cast<int>(i)));
    Show(ram.PricePanel, !owned);
    if (!owned && ram.Price && i < prices.Ram1.size()) ram.Price->SetText(std::to_string(prices.Ram1[i]));
    RefreshCars(ram.Cars, ram.Avalible && ram.Avalible->activeSelf(), ram.Activated && ram.Activated->activeSelf());
  }
  for (size_t i = 0; i < Decals.size(); ++i) RefreshDecal(Decals[i], static_cast<int>(i));
  TempRefresh();
  // RefreshCar must come before Inited is set, otherwise merely opening the garage would kick the
  // car and play the effects.
  RefreshCar();
  Inited = true;
  // The base version saves the progress, so every redraw also writes it.
  UIShopModel::RefreshStats();
  CheckUpgradesAchievements();
}

void UIShopView::RefreshCar() {
  Car2DController* car = Controller.get();
  if (!car) return;
  if (Inited) {
    if (auto* body = car->GetComponent<engine::Rigidbody2D>()) {
      // Clearing the velocity keeps quick purchases from adding their kicks together. The impulse
      // scales with mass, so light and heavy cars swing alike: a draw of 0.4 on a mass of 2 gives
      // 12, a speed change of 6.
      body->SetVelocity({0, 0});
      const float r1 = random01(), r2 = random01();
      body->AddForce(engine::Vector2{r1, r2} * body->mass() * 15, engine::ForceMode2D::Impulse);
    }
    for (const auto& effect : UpgradeEffect)
      if (effect) effect->Play();
  }
  // The parts follow the record; the paint stays the saved one (a new body sprite comes unpainted).
  CarPreview::Dress(*car, Car());
}

// Updates only the coin and fuel labels; unlike RefreshStats it neither saves nor moves the car.
void UIShopView::TempRefresh() {
  SetCoins(TotalCoins());
  SetFuel(std::to_string(GameEnergyLogic::instance().Energy()));
}

void UIShopView::SetCoins(int coins) { TopBarLabels::SetCoins(coinsLabel.get(), coins); }

void UIShopView::SetFuel(const std::string& fuel) {
  TopBarLabels::SetFuel(infinityFuel.get(), FueLabel.get(), fuel);
}

void UIShopView::TutorialClick() {
  ProgressManager::tutorial().p_tutorShop = 1;
  engine::SettingsStore::Current().Save();
  Show(TutorialGO, false);
}

// Compares with the total at the start, so a gain ends the wait just as a purchase does.
engine::Routine UIShopView::iTutorial() {
  const int coins = TotalCoins();
  while (TotalCoins() == coins) co_await engine::NextFrame{};
  ProgressManager::tutorial().p_tutorShop = 1;
  ProgressManager::SaveAll();
  Show(TutorialGO, false);
}

engine::Routine UIShopView::iFortuneTimer() { return wheelButton_.Run(btnFortune.get(), fortuneTimer); }

// False tells the caller that the message was not handled here.
bool UIShopView::OnMessage(std::string_view message, const std::any&) {
  if (message == "TutorialClick") TutorialClick();
  else return false;
  return true;
}
