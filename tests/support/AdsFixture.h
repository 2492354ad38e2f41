#pragma once
// A headless world with the ad layer in place: the main-thread dispatcher, the native bridge and
// the ads facade on one kept object, over a fake native activity, remote configuration and device.
#include <memory>
#include <string>
#include <thread>

#include "engine/device/Device.h"
#include "engine/device/NativeActivity.h"
#include "engine/device/RemoteConfig.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsKesmar.h"
#include "services/analytics/LogEventController.h"
#include "services/ads/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameStatics.h"
#include "tests/support/device/FakeDevice.h"
#include "tests/support/device/FakeNativeActivity.h"
#include "tests/support/device/FakeRemoteConfig.h"

namespace ads_testing {

class AdsTest : public testing_support::EngineTest {
 protected:
  AdsTest() {
    previousActivity_ = engine::NativeActivity::Install(activity_);
    previousConfig_ = engine::RemoteConfig::Install(config_);
    previousDevice_ = engine::Device::Install(device_);
    testing_support::ResetGameStatics();
  }
  ~AdsTest() override {
    ResetWorld();  // the ad layer goes while its services are still the test's
    engine::NativeActivity::Install(previousActivity_);
    engine::RemoteConfig::Install(previousConfig_);
    engine::Device::Install(previousDevice_);
    testing_support::ResetGameStatics();
  }

  /// The ad layer's object, started (one frame), on the real path unless `testMode`.
  engine::SceneObject& MakeAds(bool testMode = false) {
    engine::SceneObject& ads = world().CreateObject("Ads");
    ads.AddComponent<MainThreadDispatcher>();
    ads.AddComponent<KTR::AdsKesmar>();
    ads.AddComponent<KTR::AdsController>();
    KTR::AdsController::TEST = testMode;
    RunFrames(1);
    return ads;
  }

  /// Runs `answer` on a thread of its own, as the activity's callbacks arrive.
  static void FromNative(const std::function<void()>& answer) {
    testing_support::FakeNativeActivity::OnActivityThread(answer);
  }

  std::shared_ptr<testing_support::FakeNativeActivity> activity_ = std::make_shared<testing_support::FakeNativeActivity>();
  std::shared_ptr<testing_support::FakeRemoteConfig> config_ = std::make_shared<testing_support::FakeRemoteConfig>();
  std::shared_ptr<testing_support::FakeDevice> device_ = std::make_shared<testing_support::FakeDevice>();
  const std::thread::id mainThread_ = std::this_thread::get_id();

 private:
  std::shared_ptr<engine::NativeActivity> previousActivity_;
  std::shared_ptr<engine::RemoteConfig> previousConfig_;
  std::shared_ptr<engine::Device> previousDevice_;
};

}  // namespace ads_testing
