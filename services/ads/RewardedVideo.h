#pragma once
// The rewarded-video request of the garage's windows: the game manager's request, unless a test
// has put its own in place.
#include <functional>

namespace RewardedVideo {

/// Hears once whether the reward was earned.
using Answer = std::function<void(bool)>;
using Request = std::function<void(Answer)>;

/// Asks for a video: GameManager::ShowVeskVideo (which shows the no-video popup itself when there
/// is none), or the installed request.
void Show(Answer answer);
/// Installs a request in place of the game manager's (empty restores it); returns the one before.
Request Install(Request request);

}  // namespace RewardedVideo
