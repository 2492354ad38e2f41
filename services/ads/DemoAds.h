#pragma once
// The mock ads of test mode: in a development build the ads facade shows its banners, its loading
// banner (and, for tools, an interstitial) on these in-game rectangles when a mock ads object is
// in the loaded scenes, instead of asking the native layer.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class DemoAds final : public engine::Component {
 public:
  /// The first mock ads object made, or nullptr.
  static DemoAds* instance();

  /// Off: the requests only write their log lines.
  bool isShowDemoADs = true;
  engine::Ref<engine::RectTransform> _banner;
  engine::Ref<engine::RectTransform> _inter;
  engine::Ref<engine::RectTransform> _nativeBanner;

  template <class V>
  void Fields(V& v) {
    v("isShowDemoADs", isShowDemoADs);
    v("_banner", _banner);
    v("_inter", _inter);
    v("_nativeBanner", _nativeBanner);
  }

  /// The mock banner at the top for 1, else at the bottom.
  static void ShowBanner(int pos);
  static void HideBanner();
  /// The mock loading banner at a nine-anchor code (others: bottom centre); `_callback` runs once
  /// it is shown, and never when the mock ads are off.
  static void ShowNativeBanner(int pos, std::function<void()> _callback);
  static void HideNativeBanner();
  /// `close` runs when the mock interstitial's close button is pressed (at once when off).
  static void ShowInterstitial(std::function<void()> close);
  /// The mock interstitial's close button.
  void BtnCloseInter();
  static engine::Vector2 GetSizeNativeBanner();
  /// The lower-left corner of the mock loading banner in its parent.
  static engine::Vector2 GetPositionNativeBanner();

  void OnCreate() override;
  void OnDestroy() override;
  /// "BtnCloseInter" from the mock interstitial's close button.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  static void Place(engine::RectTransform& rect, engine::Vector2 anchor);
  static void SetShown(const engine::Ref<engine::RectTransform>& rect, bool shown);

  std::function<void()> closeInterEvent;
};
