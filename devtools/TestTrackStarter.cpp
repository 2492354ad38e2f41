#include "devtools/TestTrackStarter.h"

#include "engine/core/Registry.h"
#include "race/camera/CarFollow.h"

ENGINE_REGISTER_COMPONENT(TestTrackStarter);

void TestTrackStarter::OnStart() {
  engine::SceneObject* followed = car.get();
  if (CarFollow* follow = CarFollow::instance(); follow && followed) {
    follow->car = &followed->transform();
    follow->StartFollow();
    follow->zoom.ZoomOnSpeed = zoomOnSpeed;
  }
}
