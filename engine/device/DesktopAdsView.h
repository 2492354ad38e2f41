#pragma once
// How the desktop activity's ads look in the game window: full-window overlays for an interstitial
// (with a close button) and a rewarded video (watch it to the end, or close it early), whose
// buttons end them on a desktop. The small banner and the loading banner draw nothing: a desktop
// has no ad to put there, and a grey box would only cover the screens under it (the activity
// still answers for them, sizes and callbacks alike). Everything is in target pixels from the
// top-left corner, as the drawing backend takes it.
//
// The frame loop draws it over everything else each frame and offers it each tap first (a tap on
// an overlay goes no further), once the render pass and the input system take part.
#include <optional>

#include "engine/device/DesktopActivity.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class DesktopAdsView {
 public:
  /// Where each part sits on a screen of that size; a part that is not shown has no rectangle.
  struct Layout {
    std::optional<Rect> interstitial;
    std::optional<Rect> interstitialClose;
    std::optional<Rect> video;
    std::optional<Rect> videoWatched;
    std::optional<Rect> videoClose;
  };

  static Layout LayOut(const DesktopActivity::Snapshot& state, Vector2 screen);
  /// Draws the activity's ads as they stand now.
  static void Draw(const DesktopActivity::Snapshot& state, RenderBackend& backend);
  /// A tap at a pixel: the overlay's buttons end the video or close the interstitial. True when an
  /// overlay took the tap (anywhere on it).
  static bool Tap(DesktopActivity& activity, Vector2 pixel, Vector2 screen);
};

}  // namespace engine
