/*
 * Routes rewarded-video requests through one swappable handler, with the game manager as the
 * fallback.
 */
#include "services/ads/RewardedVideo.h"

#include <utility>

#include "core/flow/GameManager.h"

namespace RewardedVideo {
namespace {
// Built on first use, so it is ready even during static initialisation.
Request& Installed() {
  static Request request;
  return request;
}
}  // namespace

void Show(Answer answer) {
  if (Installed()) Installed()(std::move(answer));
  else GameManager::instance().ShowVeskVideo(true, std::move(answer));
}

Request Install(Request request) { return std::exchange(Installed(), std::move(request)); }

}  // namespace RewardedVideo
