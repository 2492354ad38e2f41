#include "devtools/TestTrackStarter.h"

#include "engine/core/Registry.h"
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
}
