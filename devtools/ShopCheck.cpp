#include "devtools/ShopCheck.h"

#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "garage/fortune/Fortune.h"

ENGINE_REGISTER_COMPONENT(ShopCheck);

namespace {
const char* KindName(FortuneSector::SectorType type) {
  switch (type) {
    case FortuneSector::SectorType::Coins: return "coins";
    case FortuneSector::SectorType::Fuel: return "fuel";
    default: return "discount";
  }
}
}  // namespace

std::string ShopCheck::Wallet() {
  return "coins " + engine::Text::FormatInt(ProgressManager::game().currency) + ", fuel " +
         engine::Text::FormatInt(GameEnergyLogic::instance().Energy());
}

void ShopCheck::OnStart() {
  // A first run fills the tank when the fuel first reads its clock; the windows show it filled.
  GameEnergyLogic::instance().lastAddedDate();
  // The level map makes the first pack's entry before any screen opens these windows.
  ProgressManager::levels().Pack(1);
  engine::Log::Info("ShopCheck: " + Wallet());
  if (open == "wheel") OpenWheel();
  else if (open == "coins") OpenShop(true);
  else if (open == "fuel") OpenShop(false);
}

bool ShopCheck::OnMessage(std::string_view message, const std::any&) {
  if (message == "OpenCoins") OpenShop(true);
  else if (message == "OpenFuel") OpenShop(false);
  else if (message == "OpenWheel") OpenWheel();
  else if (message == "UseFuel") UseFuel();
  else return false;
  return true;
}

void ShopCheck::OpenShop(bool isCoins) {
  engine::Log::Info(std::string("ShopCheck: the coins-and-fuel window on its ") + (isCoins ? "coins" : "fuel") + " tab");
  StartRoutine(shopWindow_.LoadAndShow(&shopWindowModel_, isCoins, [](ProgressManager::Game&) {
    engine::Log::Info("ShopCheck: the window reports " + Wallet());
  }));
}

void ShopCheck::UseFuel() {
  const bool charged = GameEnergyLogic::instance().GetFuelForRace();
  // No race follows: the fuel stays used.
  GameEnergyLogic::RaceStarted();
  engine::Log::Info(std::string("ShopCheck: one race's fuel ") + (charged ? "used" : "refused") + "; " + Wallet());
}

void ShopCheck::OpenWheel() {
  engine::Log::Info("ShopCheck: the wheel of fortune");
  Fortune::Show([] { engine::Log::Info("ShopCheck: the wheel's callback"); });
  Fortune* wheel = Fortune::instance();
  if (!wheel || watched_.get() == wheel) return;
  watched_ = wheel;
  // A seed the run was given wins over the scene's.
  if (seed >= 0 && !engine::Random::Current().seedAsked()) wheel->Seed(static_cast<unsigned>(seed));
  engine::Ref<ShopCheck> self(this);
  wheel->OnSpinEnded.Add([self](int sectorNum) {
    if (self) self->OnPrize(sectorNum);
  });
}

void ShopCheck::OnPrize(int sectorNum) {
  Fortune* wheel = watched_.get();
  if (!wheel) return;
  std::string prize = "sector " + engine::Text::FormatInt(sectorNum);
  if (sectorNum >= 0 && static_cast<size_t>(sectorNum) < wheel->sectors.size() && wheel->sectors[sectorNum]) {
    const FortuneSector& sector = *wheel->sectors[sectorNum];
    prize += std::string(": ") + KindName(sector.sectorType) + " " + engine::Text::FormatInt(sector.amount);
  }
  engine::Log::Info("ShopCheck: the wheel stopped on " + prize + "; before the prize " + Wallet());
  StartRoutine(AwaitPayout(watched_));
}

engine::Routine ShopCheck::AwaitPayout(engine::Ref<Fortune> wheel) {
  // The screen holds the wheel until its prize clip has ended and the prize is paid.
  co_await engine::NextFrame{};
  while (wheel && wheel->isDraging()) co_await engine::NextFrame{};
  engine::Log::Info("ShopCheck: the prize is paid; after the prize " + Wallet());
}
