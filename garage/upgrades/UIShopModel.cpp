/*
 * Runs the garage shop for the active car: says whether the next level or item can be paid for,
 * sells it, and starts the race. AutoInit has to come first, as it loads the car's price table and
 * points CarInfo at its live record. Level upgrades all go through LevelUp, while ram and decals
 * are bought by item number; each purchase ends in Purchased, which saves and reports it. Play is
 * paid with fuel or, in a tournament, with a rewarded video, and both ways lead to StartRace,
 * which waits, settles the level and loads its scene.
 */
#include "garage/upgrades/UIShopModel.h"

#include <algorithm>
#include <utility>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/LevelCount.h"
#include "core/progress/Tournament.h"
#include "core/tables/Config.h"
#include "core/tables/LevelTable.h"
#include "core/tables/GameData.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/RewardedVideo.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(UIShopModel);

using Record = ProgressManager::CarUpgrades;

// The price of a level stands at that level's own index. With prices 0, 100 and 250, a car at
// level 1 needs 250 coins; at level 2 the next index is 3, past the end, so the answer is false
// however many coins there are.
bool UIShopModel::CanBuyNext(int level, const std::vector<int>& prices, int coins) {
  const int next = level + 1;
  return next >= 0 && next < static_cast<int>(prices.size()) && coins >= prices[next];
}

void UIShopModel::OnStart() {
  // Comes before InitView so that the prices and the car's record are in place when the view is
  // set up.
  AutoInit();
  InitView();
  GameManager::instance().OnStateChange(GameManager::gameState::Shop);
}

void UIShopModel::AutoInit() {
  const int number = ProgressManager::game().activeCar;
  CarInfo.PriceData = Config::Load<ShopData>("ShopPricesCar" + std::to_string(number));
  // Points into the vector of cars, so it holds only while that vector is not resized. A car
  // number outside it makes at() throw.
  CarInfo.CarUpgrades = &ProgressManager::cars().at(number);
  CarInfo.Name = CarInfo.PriceData.CarName;
}

void UIShopModel::RefreshStats() {
  // The coins paid and the level bought in one commit.
  engine::SettingsStore::Transaction purchase;
  // Both records are needed: the levels and items are in the car's, the coins in the game's.
  ProgressManager::Save(ProgressManager::SaveType::CarUpgrades);
  ProgressManager::Save(ProgressManager::SaveType::Game);
}

// The member pointers pick the level field and its price list, so one check and one purchase serve
// all six kinds of upgrade.
bool UIShopModel::CanLevelUp(int Record::*level, const std::vector<int> ShopData::*prices) const {
  return CanBuyNext(Car().*level, CarInfo.PriceData.*prices, TotalCoins());
}

bool UIShopModel::LevelUp(int Record::*level, int Record::*fitted, const std::vector<int> ShopData::*prices,
                          const char* label) {
  const std::vector<int>& price = CarInfo.PriceData.*prices;
  Record& car = Car();
  const int next = car.*level + 1;
  if (next >= static_cast<int>(price.size())) return false;  // the top level
  // Tested after the top level, so a finished upgrade just returns false and does not send the
  // player off to get coins.
  if (TotalCoins() < price[next]) {
    ShowCoinsPanel(true);
    Audio::PlayAsync("btn_push");
    return false;
  }
  SetTotalCoins(AddCoins(TotalCoins(), -static_cast<long long>(price[next])));
  car.*level = next;
  // Absorbers, wheels and weapons record the fitted level apart from the bought one, and a
  // purchase fits the new level at once. The other kinds pass null.
  if (fitted) car.*fitted = next;
  Purchased("shop_upgrade", label);
  return true;
}

void UIShopModel::Purchased(const char* sound, const char* label) {
  // Saved before the sound and the reports, so the purchase is stored by the time they run.
  RefreshStats();
  Audio::PlayAsync(sound);
  SendFirstUpgrade();
  AnalyticsManager::LogEvent("Upgrade", CarInfo.Name, label, -1);
}

bool UIShopModel::CanEngineUpgrade() const { return CanLevelUp(&Record::engineActLev, &ShopData::Engine); }
bool UIShopModel::EngineUpgrade() { return LevelUp(&Record::engineActLev, nullptr, &ShopData::Engine, "engine"); }
bool UIShopModel::CanHealthUpgrade() const { return CanLevelUp(&Record::armorActLev, &ShopData::Armor); }
bool UIShopModel::HealthUpgrade() { return LevelUp(&Record::armorActLev, nullptr, &ShopData::Armor, "armor"); }
bool UIShopModel::CanAbsorbUpgrade() const { return CanLevelUp(&Record::boughtAbsorbers, &ShopData::Absorbers); }
bool UIShopModel::AbsorbUpgrade() {
  return LevelUp(&Record::boughtAbsorbers, &Record::activeAbsorber, &ShopData::Absorbers, "absorbers");
}
bool UIShopModel::CanNitroUpgrade() const { return CanLevelUp(&Record::nitroActLev, &ShopData::Nitro); }
bool UIShopModel::NitroUpgrade() { return LevelUp(&Record::nitroActLev, nullptr, &ShopData::Nitro, "nitro"); }
bool UIShopModel::CanWheelsUpgrade() const { return CanLevelUp(&Record::boughtWheels, &ShopData::Wheels); }
bool UIShopModel::WheelsUpgrade() {
  return LevelUp(&Record::boughtWheels, &Record::activeWheel, &ShopData::Wheels, "wheels");
}
bool UIShopModel::CanRocketsUpgrade() const { return CanLevelUp(&Record::boughtWeapons, &ShopData::Weapons); }
bool UIShopModel::RocketsUpgrade() {
  return LevelUp(&Record::boughtWeapons, &Record::activeWeapon, &ShopData::Weapons, "rocket");
}

namespace {

bool InTable(int num, const std::vector<int>& prices) { return num >= 0 && num < static_cast<int>(prices.size()); }

// An item number outside the list counts as not owned. The type parameter lets the same test serve
// the number flags of the ram and the bool flags of the decals.
template <class T>
bool Owned(const std::vector<T>& owned, int num, T yes) {
  return num >= 0 && num < static_cast<int>(owned.size()) && owned[num] == yes;
}

}  // namespace

// Looks at the price alone, not at ownership, which is why RamUpgrade tests that separately before
// it charges.
bool UIShopModel::CanRamUpgrade(int num) const {
  return InTable(num, CarInfo.PriceData.Ram1) && TotalCoins() >= CarInfo.PriceData.Ram1[num];
}

bool UIShopModel::RamUpgrade(int num) {
  Record& car = Car();
  const bool owned = Owned(car.ramSkiner, num, 1);
  // The price list and the car's flags are separate lists, so the number must fit both before
  // coins are taken.
  if (CanRamUpgrade(num) && !owned && num < static_cast<int>(car.ramSkiner.size())) {
    SetTotalCoins(AddCoins(TotalCoins(), -static_cast<long long>(CarInfo.PriceData.Ram1[num])));
    car.ramSkiner[num] = 1;
    Purchased("shop_upgrade", "ram");
    return true;
  }
  // Pressing an owned item is a success that costs nothing and changes no data.
  if (owned) {
    Audio::PlayAsync("btn_push");
    return true;
  }
  if (InTable(num, CarInfo.PriceData.Ram1)) {
    ShowCoinsPanel(true);
    Audio::PlayAsync("btn_push");
  }
  return false;
}

bool UIShopModel::CanDecalUpgrade(int num) const {
  // The size test stands before the lookup, so a number beyond the car's decal flags is refused
  // without being read.
  return InTable(num, CarInfo.PriceData.Decals) && TotalCoins() >= CarInfo.PriceData.Decals[num] &&
         num < static_cast<int>(Car().boughtDecals.size()) && !Car().boughtDecals[num];
}

bool UIShopModel::DecalUpgrade(int num) {
  Record& car = Car();
  if (CanDecalUpgrade(num)) {
    SetTotalCoins(AddCoins(TotalCoins(), -static_cast<long long>(CarInfo.PriceData.Decals[num])));
    car.boughtDecals[num] = true;
    car.activeDecal = num;
    Purchased("shop_painting", "stickers");
    return true;
  }
  // An owned decal is put on again free of charge, and saved so that the choice lasts.
  if (Owned(car.boughtDecals, num, true)) {
    car.activeDecal = num;
    Audio::PlayAsync("shop_painting");
    RefreshStats();
    return true;
  }
  if (InTable(num, CarInfo.PriceData.Decals)) {
    ShowCoinsPanel(true);
    Audio::PlayAsync("btn_push");
  }
  return false;
}

void UIShopModel::SendFirstUpgrade() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // The flag is written once; later purchases find it set and leave the store alone.
  if (store.GetInt(kFirstUpgradeKey, 0) != 0) return;
  store.SetInt(kFirstUpgradeKey, 1);
  store.Save();
}

int UIShopModel::MechanicValue() {
  std::vector<Record>& cars = ProgressManager::cars();
  const std::vector<bool>& bought = ProgressManager::game().boughtCars;
  auto levels = [&](size_t c) {
    if (c >= cars.size()) return 0;
    const Record& r = cars[c];
    // Counts the bought levels of wheels, absorbers and weapons, so fitting a lower one does not
    // reduce the total.
    return r.armorActLev + r.engineActLev + r.nitroActLev + r.boughtWheels + r.boughtAbsorbers + r.boughtWeapons;
  };
  auto isBought = [&](size_t c) { return c < bought.size() && bought[c]; };
  // Cars 1 and 4 come with levels of their own; only what was bought on top counts.
  return levels(0) + (isBought(1) ? levels(1) - 6 : 0) + (isBought(4) ? levels(4) - 24 : 0);
}

void UIShopModel::CheckUpgradesAchievements() {
  const int value = MechanicValue();
  using Type = GameCenterWrapper::AchievementType;
  GameCenterWrapper::AchievementUpdate(Type::TRAINE_MECHANIC, value);
  GameCenterWrapper::AchievementUpdate(Type::JUNIOR_MECHANIC, value);
  GameCenterWrapper::AchievementUpdate(Type::SENIOR_MECHANIC, value);
}

void UIShopModel::OnPlayBtnClick() {
  // Both Play buttons land here; a start already under way must not charge or load a second time.
  if (startPending_) return;
  if (IsTournament(ProgressManager::levels().active_pack)) {
    // Raised before the video, because its answer comes later and a second press must not open
    // another one.
    startPending_ = true;
    engine::Ref<UIShopModel> self = this;
    RewardedVideo::Show([self](bool earned) {
      UIShopModel* shop = self.get();
      if (!shop) return;
      if (!earned) {
        // Without the reward there is no start, and Play has to work again.
        shop->startPending_ = false;
        return;
      }
      shop->RefreshStats();
      shop->BeginStart();
    });
    return;
  }
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  if (fuel.isEnoughForRace()) {
    fuel.GetFuelForRace();
    // Remembers whether a fee is pending now, so that StartRace can tell after its wait whether it
    // has been given back.
    feeCharged_ = GameEnergyLogic::RaceFuelPending();
    RefreshStats();
    BeginStart();
    return;
  }
  ShowCoinsPanel(false);
  Audio::PlayAsync("no_oil_to_start");
}

void UIShopModel::BeginStart() {
  startPending_ = true;
  StartRoutine(StartRace());
}

engine::Routine UIShopModel::StartRace() {
  co_await engine::WaitRealSeconds{0.5f};
  // Leaving the garage meanwhile gives the fee back; when the scene to leave for was not there the
  // garage stays, and this start is off.
  if (std::exchange(feeCharged_, false) && !GameEnergyLogic::RaceFuelPending()) {
    // Reached only when a fee was charged and is no longer pending. A tournament start charges
    // none and goes on.
    startPending_ = false;
    co_return;
  }
  Audio::Play("car_gas");
  ProgressManager::Levels& levels = ProgressManager::levels();
  uint8_t pack = levels.active_pack;
  uint8_t level = levels.active_level;
  // Coming from the menu, the last available level is taken and stored as the active one;
  // otherwise the level already active is played.
  if (GameManager::instance().previousState() == GameManager::gameState::Menu) {
    levels.SetActiveLastAvailable(pack, level);
    if (pack == 0) pack = 1;
    // From the menu a last open level 9 (the boss) starts level 8, and a level 0 level 1.
    if (level == 9) level = 8;
    if (level == 0) level = 1;
    levels.active_pack = pack;
    levels.active_level = level;
    ProgressManager::SetLevels(levels);
  }
  // On the other path zeros are raised to 1 just for this load, and the stored record keeps its
  // values.
  if (pack == 0) pack = 1;
  if (level == 0) level = 1;
  const std::optional<LevelData> entry = FindLevelEntry(pack, level);
  // Without a table entry the scene name is built with base level 0.
  const std::string scene = LevelSceneName(pack, entry ? entry->baseLevel : 0);
  ProgressManager::Save(ProgressManager::SaveType::CarUpgrades);
  ProgressManager::Save(ProgressManager::SaveType::Game);
  GameManager::instance().LoadLevel(scene, true);
  // A scene that did not load leaves the garage as it was, and Play works again.
  startPending_ = false;
}

void UIShopModel::Back() {
  // Both flags must be set to return to the level list; in any other case the way back is the car
  // selection.
  const bool toLevels = ProgressManager::levels().isTurnire && ProgressManager::game().activeLevelSelected;
  GameManager::instance().LoadLevel(toLevels ? "Levels" : "CarSelect", false);
}

int UIShopModel::TotalCoins() const { return ProgressManager::game().currency; }
void UIShopModel::SetTotalCoins(int coins) { ProgressManager::game().currency = coins; }
int UIShopModel::CurrentCar() const { return ProgressManager::game().activeCar; }

std::string UIShopModel::ActiveCarName() const {
  static const char* const names[] = {"monstro", "predator", "alien", "dragon", "defender"};
  const int car = CurrentCar();
  // Car 2 gives "alien"; a number outside the five names gives an empty string.
  return car >= 0 && car < 5 ? names[car] : "";
}

int UIShopModel::TotalStars() {
  // Counted afresh on each call, with _totalStars keeping the latest result.
  _totalStars = CountLevels(4, 13, &ProgressManager::LevelInfo::isMissionWin);
  return _totalStars;
}
