#pragma once
// The start-up screens over a headless world: a fresh progress, and fakes for the notifications,
// the game services and the device. Scenes come from the real content.
#include <memory>
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/Device.h"
#include "engine/device/GameServices.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/device/FakeDevice.h"
#include "tests/support/device/FakeGameServices.h"

namespace screens_testing {

class ScreensTest : public testing_support::ProgressTest {
 protected:
  ScreensTest() {
    previousNotifications_ = engine::Notifications::Install(notifications_);
    previousServices_ = engine::GameServices::Install(services_);
    previousDevice_ = engine::Device::Install(device_);
    GameCenterWrapper::isInited = false;
    world().sceneLoaded.Add([this](const std::string& name, engine::LoadSceneMode) { loaded_.push_back(name); });
  }
  ~ScreensTest() override {
    ResetWorld();  // the scenes go while the fakes are still installed
    engine::Notifications::Install(previousNotifications_);
    engine::GameServices::Install(previousServices_);
    engine::Device::Install(previousDevice_);
    GameCenterWrapper::isInited = false;
  }

  /// The race tutorial was shown to its end in an earlier run.
  void FinishTutorial() { ProgressManager::tutorial().p_tutorRace = 1; }
  /// Scenes loaded since the test began, in order (the ones a test loads itself included).
  const std::vector<std::string>& loaded() const { return loaded_; }
  void LoadScene(const std::string& name) { ASSERT_TRUE(world().LoadSceneNow(name)) << name; }
  /// Runs frames until the scene has loaded or `maxFrames` have passed; the frames it took.
  int RunUntilLoaded(const std::string& name, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      RunFrames(1);
      if (world().activeSceneName() == name) return frame;
    }
    return -1;
  }

  std::shared_ptr<engine::DesktopNotifications> notifications_ = std::make_shared<engine::DesktopNotifications>();
  std::shared_ptr<testing_support::FakeGameServices> services_ = std::make_shared<testing_support::FakeGameServices>();
  std::shared_ptr<testing_support::FakeDevice> device_ = std::make_shared<testing_support::FakeDevice>();

 private:
  std::shared_ptr<engine::Notifications> previousNotifications_;
  std::shared_ptr<engine::GameServices> previousServices_;
  std::shared_ptr<engine::Device> previousDevice_;
  std::vector<std::string> loaded_;
};

}  // namespace screens_testing
