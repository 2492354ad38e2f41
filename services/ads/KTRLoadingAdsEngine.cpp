/*
 * Reserves the place of the native loading ad with an in-game rectangle. ShowEngineLoadingBanner
 * gets the ad's size from AdsController, measured against the canvas found in OnCreate, and
 * _localCalculatePosi turns the remote anchor code into a corner. While the component is enabled,
 * a scene-load listener hides the rectangle and the large banner. That listener captures this, so
 * the removal in OnDisable must stay paired with OnEnable.
 */
#include "services/ads/KTRLoadingAdsEngine.h"

#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/ui/Canvas.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT_AS(KTR::KTRLoadingAdsEngine, "KTRLoadingAdsEngine");

namespace KTR {

engine::Vector2 NineAnchorPoint(int code, engine::Vector2 otherwise) {
  switch (code) {
    case 0: return {0.5f, 0};
    case 1: return {0.5f, 1};
    case 2: return {0, 0.5f};
    case 3: return {1, 0.5f};
    case 4: return {0.5f, 0.5f};
    case 5: return {0, 1};
    case 6: return {0, 0};
    case 7: return {1, 1};
    case 8: return {1, 0};
    // Each caller picks its own fallback: DemoAds passes bottom centre, _localCalculatePosi the
    // centre.
    default: return otherwise;
  }
}

std::string VectorText(engine::Vector2 v) {
  return "(" + engine::Text::FormatFixed(v.x, 1) + ", " + engine::Text::FormatFixed(v.y, 1) + ")";
}

namespace {

// The newest placeholder wins: it belongs to the canvas that came last.
constinit SceneInstance<KTRLoadingAdsEngine> theEngine;

}  // namespace

KTRLoadingAdsEngine* KTRLoadingAdsEngine::_instance() { return theEngine.get(); }

void KTRLoadingAdsEngine::OnCreate() {
  theEngine.Take(*this);
  SetShown(false);
  // Without a canvas above this object _myHolderAds stays empty, and the ad is then measured
  // against a zero-sized holder.
  if (engine::Canvas* canvas = object().GetComponentInParent<engine::Canvas>())
    _myHolderAds = canvas->rectTransform();
}

void KTRLoadingAdsEngine::OnDestroy() {
  theEngine.Release(*this);
}

void KTRLoadingAdsEngine::OnEnable() {
  sceneLoadSubscription_ = world().sceneLoaded.Add([this](const std::string&, engine::LoadSceneMode) {
    AdsController::HideLargeBanner();
    SetShown(false);
  });
}

void KTRLoadingAdsEngine::OnDisable() {
  world().sceneLoaded.Remove(sceneLoadSubscription_);
  sceneLoadSubscription_ = 0;
}

void KTRLoadingAdsEngine::SetShown(bool shown) {
  if (_myCustomLoadingAds) _myCustomLoadingAds->object().SetActive(shown);
}

engine::Vector2 KTRLoadingAdsEngine::_localCalculatePosi(engine::Vector2 _screenSize, engine::Vector2 _adsSize,
                                                         int posAds) {
  const engine::Vector2 anchor = NineAnchorPoint(posAds, {0.5f, 0.5f});
  // The anchor's share of the free space gives the corner from the frame's lower-left; taking off
  // half the frame moves the origin to its centre. A 300 x 250 ad in a 1920 x 1080 frame at code 0
  // gives x = 0.5 * 1620 - 960 = -150 and y = 0 - 540 = -540.
  return {anchor.x * (_screenSize.x - _adsSize.x) - _screenSize.x / 2,
          anchor.y * (_screenSize.y - _adsSize.y) - _screenSize.y / 2};
}

void KTRLoadingAdsEngine::ShowEngineLoadingBanner() {
  AdsController::HideBanner();
  const engine::Vector2 holder = _myHolderAds ? _myHolderAds->size() : engine::Vector2{};
  const engine::Vector2 size = AdsController::GetSizeNativeBanner("loading_ad", holder.x, holder.y, 4);
  // Used only for the log line below; the rectangle is laid out from corner.
  const engine::Vector2 position = AdsController::GetPositionNativeBanner("loading_ad", holder.x, holder.y, 4);
  const engine::Vector2 corner = _localCalculatePosi(holder, size, AdsController::REMOTE_LOADINGBANNER_POS);
  engine::Log::Info("Ads: Native banner size: " + VectorText(size));
  engine::Log::Info("Ads: Native banner pos: " + VectorText(position));
  engine::Log::Info("Ads: Local banner pos: " + VectorText(corner));
  // An ad without a size leaves the rectangle as it was, though the small banner has already been
  // hidden.
  if (size.x <= 0 || size.y <= 0 || !_myCustomLoadingAds) return;
  _myCustomLoadingAds->SetSizeDelta(size);
  SetShown(true);
  // Moves from the corner to the middle, which fits a rectangle with a centred pivot: corner
  // (-150, -540) with size 300 x 250 gives (0, -415).
  _myCustomLoadingAds->SetLocalPosition({corner.x + size.x / 2, corner.y + size.y / 2, 0});
}

}  // namespace KTR
