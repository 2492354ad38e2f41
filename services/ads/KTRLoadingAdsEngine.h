#pragma once
// An in-game stand-in for the native loading banner: on request it asks the native layer for the
// size of the loading ad and lays an in-game rectangle of that size at the anchor of the remote
// setting REMOTE_LOADINGBANNER_POS; every scene load hides it again (and the loading banner).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace KTR {

/// The point of a nine-anchor position code (0 bottom centre, 1 top centre, 2 middle left,
/// 3 middle right, 4 centre, 5 top left, 6 bottom left, 7 top right, 8 bottom right) as fractions
/// of a frame from its lower-left corner; `otherwise` for any other code.
engine::Vector2 NineAnchorPoint(int code, engine::Vector2 otherwise);
/// A vector as the ad layer's log lines write it: "(x.x, y.y)".
std::string VectorText(engine::Vector2 v);

class KTRLoadingAdsEngine final : public engine::Component {
 public:
  /// The placeholder made last, or nullptr.
  static KTRLoadingAdsEngine* _instance();

  /// The in-game rectangle (set on the object); hidden until laid out.
  engine::Ref<engine::RectTransform> _myCustomLoadingAds;

  template <class V>
  void Fields(V& v) {
    v("_myCustomLoadingAds", _myCustomLoadingAds);
  }

  /// Hides the small banner, asks for the loading ad's size and shows the rectangle at the remote
  /// anchor when the ad has a size.
  void ShowEngineLoadingBanner();
  /// The lower-left corner of an `_adsSize` rectangle at anchor `posAds` inside a `_screenSize`
  /// frame centred on the origin; codes outside 0 to 8 centre it.
  static engine::Vector2 _localCalculatePosi(engine::Vector2 _screenSize, engine::Vector2 _adsSize, int posAds);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetShown(bool shown);

  engine::Ref<engine::RectTransform> _myHolderAds;
  engine::Event<const std::string&, engine::LoadSceneMode>::Id sceneLoadSubscription_ = 0;
};

}  // namespace KTR
