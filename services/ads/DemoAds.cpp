/*
 * Stands in for real ads with three in-game rectangles. The static calls reach the live component
 * through instance(); without one, or with isShowDemoADs off, a show request displays nothing.
 * Banners are pinned to a point of their parent by Place, while an interstitial parks its callback
 * in closeInterEvent until BtnCloseInter, called directly or through OnMessage, hides it and runs
 * the callback. The hide calls ignore isShowDemoADs, so a rectangle already on screen can still be
 * removed after the switch goes off.
 */
#include "services/ads/DemoAds.h"

#include "engine/core/Log.h"
#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "services/ads/KTRLoadingAdsEngine.h"

ENGINE_REGISTER_COMPONENT(DemoAds);

namespace {

constinit SceneInstance<DemoAds> theAds;

}  // namespace

DemoAds* DemoAds::instance() { return theAds.get(); }

void DemoAds::OnCreate() {
  theAds.Claim(*this);
  SetShown(_banner, false);
  SetShown(_inter, false);
  SetShown(_nativeBanner, false);
}

void DemoAds::OnDestroy() { theAds.Release(*this); }

void DemoAds::SetShown(const engine::Ref<engine::RectTransform>& rect, bool shown) {
  if (rect) rect->object().SetActive(shown);
}

void DemoAds::Place(engine::RectTransform& rect, engine::Vector2 anchor) {
  // Equal anchors tie the rectangle to one point of the parent, and the same value as pivot keeps
  // it inside: with {0.5, 1} its top centre meets the parent's top centre.
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition({0, 0});
  rect.object().SetActive(true);
}

void DemoAds::ShowBanner(int pos) {
  engine::Log::Error("Demo ads show banner");
  DemoAds* ads = instance();
  if (!ads || !ads->isShowDemoADs || !ads->_banner) return;
  Place(*ads->_banner, pos == 1 ? engine::Vector2{0.5f, 1} : engine::Vector2{0.5f, 0});
}

void DemoAds::HideBanner() {
  engine::Log::Error("Demo ads hide banner");
  if (DemoAds* ads = instance()) SetShown(ads->_banner, false);
}

void DemoAds::ShowNativeBanner(int pos, std::function<void()> _callback) {
  engine::Log::Error("Demo ads show native banner");
  DemoAds* ads = instance();
  if (!ads || !ads->isShowDemoADs) return;
  if (ads->_nativeBanner) Place(*ads->_nativeBanner, KTR::NineAnchorPoint(pos, {0.5f, 0}));
  // Runs even when _nativeBanner is not set, so the caller's flow goes on without a rectangle to
  // show.
  if (_callback) _callback();
}

void DemoAds::HideNativeBanner() {
  engine::Log::Error("Demo ads hide native banner");
  if (DemoAds* ads = instance()) SetShown(ads->_nativeBanner, false);
}

void DemoAds::ShowInterstitial(std::function<void()> close) {
  engine::Log::Error("Demo ads show inter");
  DemoAds* ads = instance();
  if (!ads || !ads->isShowDemoADs) {
    // Nothing will be shown that could be closed, so the callback runs now and the waiting flow
    // continues.
    if (close) close();
    return;
  }
  ads->closeInterEvent = std::move(close);
  SetShown(ads->_inter, true);
}

void DemoAds::BtnCloseInter() {
  SetShown(_inter, false);
  if (closeInterEvent) {
    // The copy keeps the running function alive if it asks for another interstitial, which assigns
    // closeInterEvent.
    std::function<void()> close = closeInterEvent;
    close();
  }
}

bool DemoAds::OnMessage(std::string_view message, const std::any&) {
  if (message != "BtnCloseInter") return false;
  BtnCloseInter();
  return true;
}

engine::Vector2 DemoAds::GetSizeNativeBanner() {
  DemoAds* ads = instance();
  return ads && ads->_nativeBanner ? ads->_nativeBanner->size() : engine::Vector2{};
}

engine::Vector2 DemoAds::GetPositionNativeBanner() {
  DemoAds* ads = instance();
  if (!ads || !ads->_nativeBanner) return {};
  const engine::RectTransform& rect = *ads->_nativeBanner;
  const engine::Vector3 local = rect.localPosition();
  const engine::Vector2 size = rect.size();
  // The local position is that of the pivot, so the pivot's share of the size is taken off: local
  // (0, -400), pivot (0.5, 0) and size 300 x 250 give (-150, -400).
  return {local.x - rect.pivot().x * size.x, local.y - rect.pivot().y * size.y};
}
