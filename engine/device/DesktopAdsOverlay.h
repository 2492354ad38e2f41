#pragma once
// Puts the desktop activity's ads into the game window: drawn over the widgets each frame, and
// while an interstitial or a rewarded video is open it takes every touch (a lift on its buttons
// ends it), so nothing of the game underneath reacts.
#include <memory>

#include "engine/core/World.h"

namespace engine {

class UiSystem;

class DesktopAdsOverlay final : public System {
 public:
  /// Adds the overlay to a world whose widget pass exists (after it, so it draws on top).
  static DesktopAdsOverlay& Install(World& world, UiSystem& ui);
  void OnPresent() override;
};

}  // namespace engine
