/*
 * Lays out, draws and hit-tests the two full-window ad overlays. Draw and Tap both take their
 * rectangles from LayOut, so a button answers where it is painted as long as both get the same
 * screen size. Nothing is kept between calls: the activity's state and the screen size decide the
 * result.
 */
#include "engine/device/DesktopAdsView.h"

#include <string>

namespace engine {

namespace {

constexpr Color kShade = Color::FromBytes(0, 0, 0, 220);
constexpr Color kButton = Color::FromBytes(40, 120, 200);
constexpr Color kCaption = Color::White();
constexpr Vector2 kButtonSize{220, 56};

void Fill(RenderBackend& backend, const Rect& rect, Color color) {
  QuadDraw quad;
  quad.destination = rect;
  quad.color = color;
  backend.DrawQuad(quad);
}

void Caption(RenderBackend& backend, const Rect& box, std::string text, int size) {
  TextDraw draw;
  draw.text = std::move(text);
  draw.size = size;
  draw.color = kCaption;
  draw.box = box;
  draw.alignment = TextAnchor::MiddleCenter;
  backend.DrawText(draw);
}

void Button(RenderBackend& backend, const Rect& rect, std::string text) {
  Fill(backend, rect, kButton);
  Caption(backend, rect, std::move(text), 20);
}

}  // namespace

// An overlay's buttons are set together with the overlay itself, which is why Draw and Tap
// dereference them after testing only the overlay.
DesktopAdsView::Layout DesktopAdsView::LayOut(const DesktopActivity::Snapshot& state, Vector2 screen) {
  Layout layout;
  Rect whole{0, 0, screen.x, screen.y};
  if (state.interstitialOpen) {
    layout.interstitial = whole;
    // On a 1280 by 720 screen the left edge is 1280 - 220 - 20 = 1040 and the top is 20.
    layout.interstitialClose = Rect{screen.x - kButtonSize.x - 20, 20, kButtonSize.x, kButtonSize.y};
  }
  if (state.videoOpen) {
    layout.video = whole;
    // The buttons stand 10 pixels either side of the centre line: on 1280 by 720 both start at y
    // 380, one at x 410 and the other at x 650.
    float y = screen.y / 2 + 20;
    layout.videoWatched = Rect{screen.x / 2 - kButtonSize.x - 10, y, kButtonSize.x, kButtonSize.y};
    layout.videoClose = Rect{screen.x / 2 + 10, y, kButtonSize.x, kButtonSize.y};
  }
  return layout;
}

void DesktopAdsView::Draw(const DesktopActivity::Snapshot& state, RenderBackend& backend) {
  Vector2 screen{static_cast<float>(backend.width()), static_cast<float>(backend.height())};
  Layout layout = LayOut(state, screen);
  if (layout.interstitial) {
    Fill(backend, *layout.interstitial, kShade);
    Caption(backend, *layout.interstitial, "Interstitial ad", 32);
    Button(backend, *layout.interstitialClose, "Close");
  }
  // Drawn second, so the video covers an interstitial open at the same time; Tap tests them in the
  // matching order.
  if (layout.video) {
    Fill(backend, *layout.video, kShade);
    Rect title{0, screen.y / 2 - 80, screen.x, 60};
    Caption(backend, title, "Rewarded video", 32);
    Button(backend, *layout.videoWatched, "Watch to the end");
    Button(backend, *layout.videoClose, "Close");
  }
}

bool DesktopAdsView::Tap(DesktopActivity& activity, Vector2 pixel, Vector2 screen) {
  Layout layout = LayOut(activity.State(), screen);
  // The video overlay lies over the interstitial when both are open.
  if (layout.video) {
    if (layout.videoWatched->Contains(pixel)) activity.FinishVideo(true);
    else if (layout.videoClose->Contains(pixel)) activity.FinishVideo(false);
    // Taken even when the tap missed both buttons, so it never falls through to an interstitial
    // underneath.
    return true;
  }
  if (layout.interstitial) {
    if (layout.interstitialClose->Contains(pixel)) activity.CloseInterstitial();
    return true;
  }
  return false;
}

}  // namespace engine
