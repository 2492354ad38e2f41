/*
 * Measures the frame rate in a routine that wakes each frame and takes a sample about every half
 * second, while OnGui draws the latest sample and the running average on a button. Show(true) and
 * a press on the button both go through FPS(), which starts the measurement afresh.
 */
#include "devtools/DebugModule/FPSMetter.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Gui.h"

namespace Quorva::DebugModule::FPS {

ENGINE_REGISTER_COMPONENT(FPSMetter);

namespace {
engine::Ref<FPSMetter> theInstance;
}

FPSMetter& FPSMetter::instance() {
  if (FPSMetter* live = theInstance.get(); live && !live->object().destroying()) return *live;
  engine::World& world = engine::World::Current();
  engine::SceneObject& object = world.CreateObject("_fps metter instance");
  world.DontDestroyOnLoad(object);
  FPSMetter* made = object.AddComponent<FPSMetter>();
  theInstance = made;
  return *made;
}

void FPSMetter::Show(bool active) {
  object().SetActive(active);
  if (active) FPS();
}

void FPSMetter::FPS() {
  // Without the stop, an earlier loop would keep running and both would write the same two fields.
  fpsEnumerator.Stop();
  FramesPerSec = 0;
  FramesPerLev = 0;
  fpsEnumerator = StartRoutine(FPSDisplay());
}

void FPSMetter::Destroy() { world().Destroy(object()); }

engine::Routine FPSMetter::FPSDisplay() {
  constexpr float kPeriod = 0.5f;
  float dt = 0;
  int samples = 0;
  long long sum = 0;
  long long lastFrame = engine::Time::frameCount();
  float lastTime = engine::Time::realtimeSinceStartup();
  for (;;) {
    if (dt >= kPeriod) {
      const float seconds = engine::Time::realtimeSinceStartup() - lastTime;
      const long long frameCount = engine::Time::frameCount() - lastFrame;
      // Frames over real time: 30 frames in 0.5 s give 60. The average divides whole numbers, so
      // samples of 60 and 45 give 105 / 2 = 52.
      FramesPerSec = seconds > 0 ? static_cast<int>(std::lround(static_cast<double>(frameCount) / seconds)) : 0;
      ++samples;
      sum += FramesPerSec;
      FramesPerLev = static_cast<int>(sum / samples);
      dt = 0;
      lastFrame = engine::Time::frameCount();
      lastTime = engine::Time::realtimeSinceStartup();
    }
    // Game time only decides when a sample is due; the rate itself uses the real clock, so slowed
    // game time spaces the samples out without lowering the figure.
    dt += engine::Time::deltaTime();
    co_await engine::WaitFrames{1};
  }
}

void FPSMetter::OnGui() {
  if (engine::Gui::Button({0, 30, 100, 100}, std::to_string(FramesPerSec) + " / " + std::to_string(FramesPerLev))) FPS();
}

}  // namespace Quorva::DebugModule::FPS
