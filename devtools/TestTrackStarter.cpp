/*
 * Brings a test level to life in one pass at start: camera, backdrop, shadows, then the player car
 * if there is one. After that each frame only watches for the car to reach the finish marker.
 * Every piece is optional, so a level without a camera, marker or player car still starts the
 * rest.
 */
#include "devtools/TestTrackStarter.h"

#include <charconv>
#include <string>

#include "cars/player/Car2DController.h"
#include "cars/player/CarObserver.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/camera/CarFollow.h"
#include "race/terrain/ParallaxSystem.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(TestTrackStarter);

void TestTrackStarter::OnStart() {
  engine::SceneObject* followed = car.get();
  if (CarFollow* follow = CarFollow::instance(); follow && followed) {
    follow->car = &followed->transform();
    follow->StartFollow();
    follow->zoom.ZoomOnSpeed = zoomOnSpeed;
  }
  if (CarFollow* follow = CarFollow::instance()) ParallaxSystem::Create(&follow->transform(), location);
  // As a race starts its shadows: thin out what the level placed, then the car's own.
  ShadowPool::DisableHighObjects(10);
  ShadowPool::DisableSizeLess(0.05f);
  ShadowPool::StartShadows();
  if (followed) ShadowPool::Add(followed->transform(), 1);
  if (engine::SceneObject* marker = world().FindWithTag("Finish")) finish_ = &marker->transform();
  // A player car is set up and released as at a race's start.
  if (Car2DController* player = followed ? followed->GetComponent<Car2DController>() : nullptr) {
    // The order matters: the car is initialised before its look is overridden, and it is enabled
    // only after the brake call.
    player->Init();
    if (look >= 0) {
      std::vector<int> rams(4, 1);
      // The remainder keeps this argument within 0 to 3, so look 5 passes 1 here while the other
      // places get 5.
      player->SkinerModule().Init(look, look, look, look, look, &rams, look % 4, -1, look);
      player->SkinerModule().BodySkin.SetBodyColor(1);
    }
    auto* observer = followed->GetOrAddComponent<CarObserver>();
    // The callback holds a bare pointer to the controller, which sits on the same object as the
    // observer.
    observer->OnFlipevent.Add([player](int dir) { player->OnFlip(dir); });
    player->EngineModule.Break(false, nullptr);
    player->SetEnabled(true);
    player->GhostModule.StartRecording();
  }
}

void TestTrackStarter::OnFrame() {
  engine::SceneObject* followed = car.get();
  // Only x is compared, so a car flying high over the marker counts as well. finished_ limits the
  // log to one line.
  if (finished_ || !followed || !finish_ || followed->transform().position().x < finish_->position().x) return;
  finished_ = true;
  char seconds[32];
  // to_chars writes no terminating zero, so the string is built from the start and end pointers. A
  // time of 12.34 reads "12.3".
  auto end = std::to_chars(seconds, seconds + sizeof seconds, engine::Time::time(), std::chars_format::fixed, 1).ptr;
  engine::Log::Info("TestTrack: " + followed->name() + " passed the finish after " + std::string(seconds, end) + " s");
}
