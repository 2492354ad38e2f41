/*
 * Drives the car selection screen. On start it loads a price table per car, joins the tables with
 * the saved progress into one display record per car, and then checks whether car 1 can be bought
 * automatically. Purchases and selections change the shared ProgressManager records in place, so
 * later reads of coins and bought cars see them at once. Two coroutines play the cup animation and
 * count up the cup label.
 */
#include "garage/cars/CarSelectModel.h"

#include <charconv>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/LevelCount.h"
#include "core/progress/Tournament.h"
#include "core/tables/CarData.h"
#include "core/tables/CarsValues.h"
#include "core/tables/Config.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "garage/cars/CarSelectView.h"
#include "garage/upgrades/UIShopModel.h"

ENGINE_REGISTER_COMPONENT(CarSelectModel);

namespace {

// Either result is enough; a level without a mission win still counts when it was finished in
// first place.
bool Won(const ProgressManager::LevelInfo& level) { return level.isMissionWin || level.isFirstPlace; }

}  // namespace

// AutoInit has to come first: UpdateInfo walks PriceData and reads CarUpgrades, and CheckAutoBuy
// takes the price of car 1 from the same tables.
void CarSelectModel::OnStart() {
  AutoInit();
  UpdateInfo();
  InitView();
  GameManager::instance().OnStateChange(GameManager::gameState::CarSelect);
  CheckAutoBuy();
}

// Clearing first keeps the index in PriceData equal to the car number when this runs again.
// CarUpgrades points at the live progress records, not a copy.
void CarSelectModel::AutoInit() {
  PriceData.clear();
  for (int n = 0; n < kCars; ++n) PriceData.push_back(Config::Load<ShopData>("ShopPricesCar" + std::to_string(n)));
  CarUpgrades = &ProgressManager::cars();
}

void CarSelectModel::UpdateInfo() {
  const std::vector<bool>& bought = ProgressManager::game().boughtCars;
  // Stops at the shorter of the two lists, so a car without both a saved flag and a price table
  // gets no record.
  for (int car = 0; car < static_cast<int>(bought.size()) && car < static_cast<int>(PriceData.size()); ++car) {
    const ShopData& table = PriceData[car];
    CarInfoPanel record;
    record.Name = table.CarName;
    record.isBuyed = bought[car];
    record.isUpgradeAvalible = isUpgradeAvalible(car);
    record.isPurchaseAvalible = isPurchaseAvalible(car);
    record.CoinsPrice = table.CarPrice;
    record.StarsPrice = table.CarStars;
    record.CupsPrice = table.CarCups;
    GetCarChar(record, car);
    // Existing records are overwritten and only missing ones appended, so a repeated call
    // refreshes the list without duplicating cars.
    if (car < static_cast<int>(CarsInfo.size()))
      CarsInfo[car] = record;
    else
      CarsInfo.push_back(record);
  }
}

// True as soon as one upgrade of the car is affordable with the current coins; whether the car
// itself is bought is not looked at here.
bool CarSelectModel::isUpgradeAvalible(int car) const {
  if (!CarUpgrades || car < 0 || car >= static_cast<int>(CarUpgrades->size()) || car >= static_cast<int>(PriceData.size()))
    return false;
  const int coins = TotalCoins();
  const ProgressManager::CarUpgrades& r = (*CarUpgrades)[car];
  const ShopData& t = PriceData[car];
  auto next = [&](int level, const std::vector<int>& prices) { return UIShopModel::CanBuyNext(level, prices, coins); };
  if (next(r.boughtAbsorbers, t.Absorbers) || next(r.armorActLev, t.Armor)) return true;
  // A decal beyond the end of the saved flags counts as not bought, so a shorter saved list still
  // offers the later decals.
  for (size_t k = 0; k < t.Decals.size(); ++k)
    if ((k >= r.boughtDecals.size() || !r.boughtDecals[k]) && t.Decals[k] <= coins) return true;
  if (next(r.engineActLev, t.Engine) || next(r.nitroActLev, t.Nitro)) return true;
  if (next(r.boughtWeapons, t.Weapons) || next(r.boughtWheels, t.Wheels)) return true;
  // Here a slot needs both a price and a saved entry, and only entries of -1 count as still to
  // buy.
  for (size_t k = 0; k < t.Ram1.size() && k < r.ramSkiner.size(); ++k)
    if (r.ramSkiner[k] == -1 && t.Ram1[k] <= coins) return true;
  return false;
}

bool CarSelectModel::isPurchaseAvalible(int car) {
  // The highlight comes one level before car 1 can be bought.
  if (car == 1) return Won(ProgressManager::levels().Pack(2).Level(8));
  if (car < 0 || car >= static_cast<int>(PriceData.size())) return false;
  // Coins, stars and cups must all reach the table's values; equal is enough. The two counts also
  // refresh _totalStars and _totalCups, which is why this method is not const.
  const ShopData& t = PriceData[car];
  return TotalCoins() >= t.CarPrice && TotalStars() >= t.CarStars && TotalCups() >= t.CarCups;
}

void CarSelectModel::GetCarChar(CarInfoPanel& c, int id) const {
  // For an id without an upgrade record the characteristics in c stay as the caller left them.
  if (!CarUpgrades || id < 0 || id >= static_cast<int>(CarUpgrades->size())) return;
  const std::string n = std::to_string(id);
  CarChar(c, Config::Load<CarsValues::StartData>("CarStartValue_" + n), Config::Load<CarData>("CarSettings" + n),
          (*CarUpgrades)[id]);
}

// Turns the saved upgrade levels into the whole numbers shown for a car. Each value is cut to an
// integer before scaling, and integer division drops the rest: an engine value of 390.5 becomes
// 390 and shows as 3.
void CarSelectModel::CarChar(CarInfoPanel& c, const CarsValues::StartData& start, const CarData& upgrades,
                             const ProgressManager::CarUpgrades& r) {
  // The upgrade table's entry for a level, the start value below level 1 (or past the table).
  auto pick = [](int level, float startValue, const std::vector<float>& table) {
    // Levels count from 1 and the table from 0: level 2 takes table[1], level 0 the start value.
    return level >= 1 && level - 1 < static_cast<int>(table.size()) ? table[level - 1] : startValue;
  };
  c.EngineChar = static_cast<int>(pick(r.engineActLev, start._engine.MaxSpeed, upgrades.Engine)) / 100;
  c.TurboChar = static_cast<int>(pick(r.nitroActLev, start._turbo.MaxValue, upgrades.Turbo)) - 90;
  c.HealthChar = static_cast<int>(pick(r.armorActLev, start._health.BaseValue, upgrades.Health)) / 20;
  float dmg = 0, number = 0;
  const int weapon = r.activeWeapon;
  // The start rocket is used only when the weapon number is outside the table. An empty entry
  // inside it leaves both numbers at zero, so RocketChar is 0.
  if (weapon >= 1 && weapon - 1 < static_cast<int>(upgrades.Rockets.size())) {
    if (const auto& rocket = upgrades.Rockets[weapon - 1]) dmg = rocket->dmg, number = rocket->number;
  } else if (start._rockets._Rocket) {
    dmg = start._rockets._Rocket->dmg, number = start._rockets._Rocket->number;
  }
  // Both factors are cut before multiplying: a dmg of 25.9 with a number of 3 gives 75, shown as
  // 7.
  c.RocketChar = static_cast<int>(dmg) * static_cast<int>(number) / 10;
}

int CarSelectModel::TotalStars() {
  _totalStars = CountLevels(5, 13, &ProgressManager::LevelInfo::isMissionWin);
  return _totalStars;
}

int CarSelectModel::TotalCups() {
  _totalCups = CountLevels(5, 13, &ProgressManager::LevelInfo::isFirstPlace);
  return _totalCups;
}

int CarSelectModel::TotalCoins() const { return ProgressManager::game().currency; }

bool CarSelectModel::Car1Unlocked() { return Won(ProgressManager::levels().Pack(2).Level(9)); }

// Buys car 1 without a tap once it is unlocked and the coins cover the price. Unlike BuyCar it
// leaves activeCar alone, so the player's current car stays selected.
void CarSelectModel::CheckAutoBuy() {
  ProgressManager::Game& game = ProgressManager::game();
  const int price = PriceData.size() > 1 ? PriceData[1].CarPrice : 0;
  if (game.boughtCars.size() > 1 && !game.boughtCars[1] && Car1Unlocked() && game.currency - price >= 0) {
    game.boughtCars[1] = true;
    // The price is widened before it is negated, so the negation cannot overflow an int.
    game.currency = AddCoins(game.currency, -static_cast<long long>(price));
    ProgressManager::Save(ProgressManager::SaveType::Game);
    TempRefresh();
  }
  TempRefresh();
}

// Only cars 1 and 4 have a branch here; any other number does nothing, as does a car already
// bought.
void CarSelectModel::BuyCar(int num) {
  ProgressManager::Game& game = ProgressManager::game();
  if (num < 0 || num >= static_cast<int>(game.boughtCars.size()) || game.boughtCars[num]) return;
  if (num == 1) {
    const int price = PriceData.size() > 1 ? PriceData[1].CarPrice : 0;
    const int cups = PriceData.size() > 1 ? PriceData[1].CarCups : 0;
    // The unlock is tested before the coins, so a player short of both sees the cups message and
    // not the coins panel.
    if (!Car1Unlocked()) {
      NoEnoughtCups(cups, TotalCups());
      return;
    }
    if (game.currency - price < 0) {
      ShowCoinsPanel();
      return;
    }
    Audio::PlayAsync("shop_purchase");
    game.boughtCars[1] = true;
    game.activeCar = 1;
    game.currency = AddCoins(game.currency, -static_cast<long long>(price));
    // Saved only after the flag, the active car and the coins have all changed, so the stored game
    // holds the whole purchase.
    ProgressManager::Save(ProgressManager::SaveType::Game);
    TempRefresh();
  } else if (num == 4) {
    ProgressManager::PackInfo& tournament = ProgressManager::levels().Pack(kTournamentPack);
    const int max = static_cast<int>(tournament._level.size());
    int progress = 0;
    // Slots run from 1 to max - 3: with 13 entries, slots 1 to 10 are counted. Because max is a
    // signed int, a very short list gives a negative bound and the loop does not run. Empty slots
    // are passed over.
    for (int slot = 1; slot <= max - 3; ++slot)
      if (tournament._level[slot] && tournament._level[slot]->isComplete) ++progress;
    CompleatNemesis(progress, max);
  }
}

// A tap on a car not yet bought only goes to BuyCar and stays on this screen; a bought car becomes
// the active one and its shop level is loaded.
void CarSelectModel::CarSellected(int num) {
  ProgressManager::Game& game = ProgressManager::game();
  if (num < 0 || num >= static_cast<int>(game.boughtCars.size())) return;
  if (!game.boughtCars[num]) {
    BuyCar(num);
    return;
  }
  game.activeCar = num;
  game.RealActiveCar = num;
  engine::SettingsStore::Current().SetInt(kUnlockedClickedKey + std::to_string(num), 1);
  GameManager::instance().LoadLevel("ShopNew 2", false);
}

void CarSelectModel::Back() { GameManager::instance().LoadLevel("Levels", false); }

// Waits one second of real time, then enables the cups animator. With onlyLoop it ends there;
// otherwise it plays the cup clip to its end and starts the count-up on the label of car 1.
engine::Routine CarSelectModel::waitAndAnimateCups(bool onlyLoop) {
  co_await engine::WaitRealSeconds{1.0f};
  CarSelectView* view = engine::World::Current().FindObjectOfType<CarSelectView>();
  if (!view || !view->cupsAnimator) co_return;
  engine::Ref<engine::Animator> animator = view->cupsAnimator;
  animator->SetEnabled(true);
  if (onlyLoop) co_return;
  animator->Play("predatorCup");
  // The animator is tested on every pass because it can go away between frames. The wait ends when
  // the clip has played once or another state has taken over.
  while (animator && animator->GetCurrentAnimatorStateInfo().IsName("predatorCup") &&
         animator->GetCurrentAnimatorStateInfo().normalizedTime < 1)
    co_await engine::NextFrame{};
  if (!animator || view->CarsViews.size() < 2 || view->CarsInfo.size() < 2) co_return;
  animator->SetEnabled(true);
  engine::Ref<engine::UiText> cups = view->CarsViews[1].CupsCostTxt;
  ProgressManager::Levels& levels = ProgressManager::levels();
  int from = levels.animatedCups;
  if (cups) {
    const std::string& text = cups->text;
    const size_t slash = text.find('/');
    // The count starts from the number on the label only when the text has exactly one slash:
    // "3/12" starts from 3. Any other text starts from the saved animatedCups.
    if (slash != std::string::npos && text.find('/', slash + 1) == std::string::npos) {
      // from_chars leaves its target untouched when no number can be read, so this zero is the
      // start value for such text.
      from = 0;
      std::from_chars(text.data(), text.data() + slash, from);
    }
  }
  const int total = view->TotalCups();
  view->StartRoutine(AnimateText(cups, from, total, view->CarsInfo[1].CupsPrice));
  // Recorded as soon as the count-up is started, not when it finishes, so the next fallback start
  // is this total.
  levels.animatedCups = total;
}

// Writes one step every four frames: from 2 to 4 with max 12 shows "2/12", "3/12", "4/12". When
// from is above to, the label is left as it is.
engine::Routine CarSelectModel::AnimateText(engine::Ref<engine::UiText> t, int from, int to, int max) {
  for (int count = from; count <= to; ++count) {
    // Tested before each write, since the label may be destroyed during the wait.
    if (!t) co_return;
    t->SetText(std::to_string(count) + "/" + std::to_string(max));
    co_await engine::WaitFrames{4};
  }
}
