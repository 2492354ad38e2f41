#include "screens/boot/PostProcessLoader.h"

#include <optional>
#include <vector>

#include "core/fuel/GameEnergyLogic.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/device/GameServices.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "services/notifications/NotificationsWrapper.h"

ENGINE_REGISTER_COMPONENT(PostProcessLoader);

namespace {

// Saves from before the sixth location held six pack entries (the unused entry 0 and packs 1 to 5).
constexpr size_t kOldPackCount = 6;

}  // namespace

void PostProcessLoader::OnStart() { StartRoutine(Boot()); }

engine::Routine PostProcessLoader::Boot() {
  engine::Time::SetTargetFrameRate(60);
  NotificationsWrapper::ClearAll();
  // The grown list is written with the next full save, like every other change of the progress.
  auto& packs = ProgressManager::levels()._pack;
  if (packs.size() <= kOldPackCount) {
    std::vector<std::optional<ProgressManager::PackInfo>> grown(packs.begin(), packs.end());
    grown.emplace_back(ProgressManager::PackInfo{});
    packs = std::move(grown);
  }
  co_await engine::NextFrame{};

  // The older ad layer gets a second of real time (it passes while the game is paused too).
  float adsWait = 1;
  while (adsWait > 0 && !AdsWrapper::TesselIsInited()) {
    co_await engine::NextFrame{};
    adsWait -= engine::Time::unscaledDeltaTime();
  }

  AnalyticsManager::StartSession();
  co_await engine::NextFrame{};

  GameManager::instance().InitAll();
  co_await engine::NextFrame{};

  GameEnergyLogic::Init();
  GameCenterWrapper::Init();
  ProgressManager::levels().SendRetention();
  co_await engine::NextFrame{};

  StartRoutine(WaitAnConnetToGamecenter());
}

engine::Routine PostProcessLoader::WaitAnConnetToGamecenter() {
  co_await engine::NextFrame{};
  login();
  GameManager::instance().InitAll();
  GameCenterWrapper::Init();
}

void PostProcessLoader::login() {
  engine::Ref<PostProcessLoader> self(this);
  engine::GameServices::Current().Authenticate([self](bool success) { OnSignedIn(self, success); });
}

void PostProcessLoader::OnSignedIn(engine::Ref<PostProcessLoader> loader, bool success) {
  engine::Log::Info(std::string("Login to GP success  ==> ") + (success ? "True" : "False"));
  GameCenterWrapper::SetIsLoggedIn(success);
  ProgressManager::game().LoginToGP = success;
  engine::Log::Info("WAITING FOR GAME_CENTER");
  // A late answer finds the title scene gone; the wait for the saves then has nothing to run on.
  if (loader) loader->StartRoutine(GameCenterWrapper::WaitForGameCenter());
}
