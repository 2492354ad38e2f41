#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/DemoAds.h"
#include "services/ads/KTRLoadingAdsEngine.h"
#include "tests/support/AdsFixture.h"

using engine::RectTransform;
using engine::Vector2;
using KTR::KTRLoadingAdsEngine;

namespace {

class LoadingAdsTest : public ads_testing::AdsTest {
 protected:
  /// A root canvas over the whole screen (1280 × 720 when nothing draws).
  RectTransform& Canvas() {
    RectTransform& canvas = RectTransform::Create(world(), "Canvas");
    canvas.object().AddComponent<engine::Canvas>();
    // Gives the canvas its size now, so that positions worked out from it in the tests have real
    // numbers to use.
    engine::UiSystem::Of(world()).UpdateLayout();
    return canvas;
  }
  RectTransform& Rect(RectTransform& parent, const std::string& name, Vector2 size) {
    RectTransform& rect = RectTransform::Create(world(), name, &parent);
    rect.SetSizeDelta(size);
    return rect;
  }
};

TEST_F(LoadingAdsTest, ThePlaceholderCornerFollowsTheNineAnchorCodes) {
  struct Case {
    int code;
    Vector2 corner;
  };
  const Vector2 screen{1000, 500}, ad{200, 100};
  // The result is the ad's lower left corner measured from the screen centre. Code 7 is the top
  // right: x = 1000/2 − 200 = 300 and y = 500/2 − 100 = 150. Code 0 is the bottom centre: x =
  // −200/2 = −100 and y = −250. Codes outside 0 to 8, here 9 and −1, give the same centred spot as
  // code 4.
  for (Case c : {Case{0, {-100, -250}}, Case{1, {-100, 150}}, Case{2, {-500, -50}}, Case{3, {300, -50}},
                 Case{4, {-100, -50}}, Case{5, {-500, 150}}, Case{6, {-500, -250}}, Case{7, {300, 150}},
                 Case{8, {300, -250}}, Case{9, {-100, -50}}, Case{-1, {-100, -50}}}) {
    SCOPED_TRACE(c.code);
    Vector2 corner = KTRLoadingAdsEngine::_localCalculatePosi(screen, ad, c.code);
    EXPECT_FLOAT_EQ(corner.x, c.corner.x);
    EXPECT_FLOAT_EQ(corner.y, c.corner.y);
  }
}

TEST_F(LoadingAdsTest, ThePlaceholderTakesTheNativeAdsSizeAtTheRemoteAnchorUntilTheNextSceneLoad) {
  MakeAds();
  RectTransform& canvas = Canvas();
  RectTransform& placeholder = Rect(canvas, "Placeholder", {10, 10});
  RectTransform& host = Rect(canvas, "Host", {0, 0});
  host.object().SetActive(false);  // the reference is in place before the placeholder comes alive
  host.object().AddComponent<KTRLoadingAdsEngine>()->_myCustomLoadingAds = &placeholder;
  host.object().SetActive(true);
  // The placeholder was active when made, so the component must have hidden it on coming alive.
  EXPECT_FALSE(placeholder.object().activeSelf());

  activity_->SetNativeAd({490, 235, 300, 250});
  KTR::AdsController::REMOTE_LOADINGBANNER_POS = 7;
  // Set by hand to stand for a small banner on screen, so that the 0 below can only come from
  // hiding it.
  KTR::AdsController::_heightBanner = 50;
  KTR::AdsController::ShowNativeBannerInEngine();
  EXPECT_EQ(KTR::AdsController::_heightBanner, 0) << "the small banner is hidden first";
  EXPECT_EQ(activity_->Count("getBannerWidth"), 1u);
  EXPECT_NE(std::find(activity_->Calls().begin(), activity_->Calls().end(),
                      "getBannerWidth(loading_ad, 1280.000000, 720.000000, 4)"),
            activity_->Calls().end());
  ASSERT_TRUE(placeholder.object().activeSelf());
  EXPECT_FLOAT_EQ(placeholder.sizeDelta().x, 300);
  EXPECT_FLOAT_EQ(placeholder.sizeDelta().y, 250);
  // On the 1280 × 720 canvas the centre lies at 640 − 300/2 = 490 and 360 − 250/2 = 235. The log
  // line below gives the lower left corner of the same rect instead: 640 − 300 = 340 and 360 − 250
  // = 110.
  EXPECT_FLOAT_EQ(placeholder.localPosition().x, 490);  // the top-right corner, by its centre
  EXPECT_FLOAT_EQ(placeholder.localPosition().y, 235);
  EXPECT_TRUE(log().Contains("Ads: Local banner pos: (340.0, 110.0)"));

  activity_->ClearCalls();
  // An additive load keeps the canvas and its placeholder alive, so the test can still ask whether
  // it was hidden.
  world().LoadScene("Empty", engine::LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_FALSE(placeholder.object().activeSelf());
  EXPECT_GE(activity_->Count("HideLoadingBanner"), 1u);

  // No ad (as without an activity) leaves it hidden.
  activity_->SetNativeAd({0, 0, 0, 0});
  KTR::AdsController::ShowNativeBannerInEngine();
  EXPECT_FALSE(placeholder.object().activeSelf());
}

TEST_F(LoadingAdsTest, TestModeShowsTheMockAdsWhenThereAreSome) {
  MakeAds(/*testMode=*/true);
  RectTransform& canvas = Canvas();
  engine::SceneObject& holder = world().CreateObject("Mock ads");
  holder.SetActive(false);  // the references are in place before the mock ads come alive
  auto* mock = holder.AddComponent<DemoAds>();
  mock->_banner = &Rect(canvas, "Banner", {320, 50});
  mock->_inter = &Rect(canvas, "Inter", {1280, 720});
  mock->_nativeBanner = &Rect(canvas, "Native", {300, 250});
  holder.SetActive(true);
  EXPECT_FALSE(mock->_banner->object().activeSelf());
  EXPECT_FALSE(mock->_nativeBanner->object().activeSelf());

  KTR::AdsController::ShowBanner(2);
  EXPECT_TRUE(mock->_banner->object().activeSelf());
  EXPECT_EQ(mock->_banner->anchorMin().y, 0) << "any position but 1 is the bottom";
  KTR::AdsController::ShowBanner(1);
  // A pivot at the top edge goes with position 1, the top of the screen.
  EXPECT_EQ(mock->_banner->pivot().y, 1);
  KTR::AdsController::HideBanner();
  EXPECT_FALSE(mock->_banner->object().activeSelf());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Demo ads show banner"));

  int shown = 0;
  // The callback runs inside the call, as the count right after it shows. Code 7 anchors the rect
  // at (1, 1), the top right.
  KTR::AdsController::ShowLargeBanner(7, [&] { ++shown; });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(mock->_nativeBanner->anchorMin().x, 1);
  EXPECT_EQ(mock->_nativeBanner->anchorMin().y, 1);
  // The anchors have just changed, so the layout must be worked out again before the corner is
  // read.
  engine::UiSystem::Of(world()).UpdateLayout();
  Vector2 corner = DemoAds::GetPositionNativeBanner();
  EXPECT_FLOAT_EQ(corner.x, 340);  // 640 − 300: flush with the right edge of the centred frame
  EXPECT_FLOAT_EQ(corner.y, 110);
  KTR::AdsController::ShowLargeBanner(9, [&] { ++shown; });
  EXPECT_EQ(mock->_nativeBanner->anchorMin().x, 0.5f) << "an unknown code is the bottom centre";
  EXPECT_EQ(mock->_nativeBanner->anchorMin().y, 0);

  int closed = 0;
  DemoAds::ShowInterstitial([&] { ++closed; });
  EXPECT_TRUE(mock->_inter->object().activeSelf());
  // The mock interstitial stays open until its close button is pressed, and only then does the
  // callback run.
  mock->BtnCloseInter();
  EXPECT_FALSE(mock->_inter->object().activeSelf());
  EXPECT_EQ(closed, 1);

  // Switched off, the mock ads only write their lines: no banner and no callback.
  mock->isShowDemoADs = false;
  KTR::AdsController::HideLargeBanner();
  KTR::AdsController::ShowLargeBanner(4, [&] { ++shown; });
  // Still 2, from codes 7 and 9 above; the request made while switched off added nothing.
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(mock->_nativeBanner->object().activeSelf());
  DemoAds::ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 2) << "closes at once when off";
  EXPECT_TRUE(activity_->Calls().empty());
}

}  // namespace
