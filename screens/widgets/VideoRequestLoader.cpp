/*
 * Polls the advert flow instead of being told of changes; the check on enabling corrects a state
 * left from before without waiting for the late frame.
 */
#include "screens/widgets/VideoRequestLoader.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "services/ads/AdvertWrapper.h"

ENGINE_REGISTER_COMPONENT(VideoRequestLoader);

void VideoRequestLoader::OnEnable() { Follow(); }

void VideoRequestLoader::OnLateFrame() {
  Follow();
  if (spinner && content && content->activeSelf()) spinner->Rotate(turnSpeed * engine::Time::unscaledDeltaTime());
}

void VideoRequestLoader::Follow() {
  const bool running = AdvertWrapper::IsRequestRunning();
  // Switches only on a change, not on every frame.
  if (content && content->activeSelf() != running) content->SetActive(running);
}
