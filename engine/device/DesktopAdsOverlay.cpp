/*
 * Adds a world system that paints the ad overlays, and wraps the widgets' input source so that
 * touches meet an open ad first. Both halves look up the installed activity on every call and
 * share no state of their own, so they follow whichever one is installed. With none installed,
 * touches pass through and nothing is drawn.
 */
#include "engine/device/DesktopAdsOverlay.h"

#include "engine/device/DesktopActivity.h"
#include "engine/device/DesktopAdsView.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Stands between the widgets and their touches while an ad covers the window.
class OverlayInput final : public UiInputSource {
 public:
  OverlayInput(std::shared_ptr<UiInputSource> inner, UiSystem& ui) : inner_(std::move(inner)), ui_(ui) {}

  std::vector<UiTouch> Touches() override {
    std::vector<UiTouch> touches = inner_ ? inner_->Touches() : std::vector<UiTouch>{};
    DesktopActivity* activity = DesktopActivity::Installed();
    if (!activity) return touches;
    DesktopActivity::Snapshot state = activity->State();
    if (!state.interstitialOpen && !state.videoOpen) return touches;
    // Touches measure y from the bottom of the screen and the ads view from the top, so y is
    // flipped: on a screen 720 high, a lift at y 700 taps pixel row 20.
    Vector2 screen = ui_.screenSize();
    for (const UiTouch& t : touches)
      if (t.phase == UiTouch::Phase::Ended) DesktopAdsView::Tap(*activity, {t.position.x, screen.y - t.position.y}, screen);
    return {};
  }
  std::string TypedText() override { return inner_ ? inner_->TypedText() : std::string(); }
  int Backspaces() override { return inner_ ? inner_->Backspaces() : 0; }

 private:
  std::shared_ptr<UiInputSource> inner_;
  UiSystem& ui_;
};

}  // namespace

DesktopAdsOverlay& DesktopAdsOverlay::Install(World& world, UiSystem& ui) {
  // A repeat call returns the overlay already in the world, so this function does not wrap the
  // input source a second time.
  if (DesktopAdsOverlay* existing = world.GetSystem<DesktopAdsOverlay>()) return *existing;
  std::shared_ptr<UiInputSource> inner = ui.sharedInputSource();
  auto wrapped = std::make_shared<OverlayInput>(std::move(inner), ui);
  DesktopAdsOverlay& overlay = world.AddSystem<DesktopAdsOverlay>();
  ui.SetInputSource(wrapped);
  return overlay;
}

void DesktopAdsOverlay::OnPresent() {
  DesktopActivity* activity = DesktopActivity::Installed();
  RenderSystem* render = World::Current().GetSystem<RenderSystem>();
  if (activity && render && render->drawing()) DesktopAdsView::Draw(activity->State(), render->backend());
}

}  // namespace engine
