#pragma once
// The cards of the main menu: each shows its pack open or closed, tinted to match, with stars,
// cups and percentage; a completed pack shows its completion animation, whose first showing is
// remembered per pack. A tap on a closed card only plays the refusal sound.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "map/locations/LocationsSelectLogic.h"

class LocationsSelectView final : public LocationsSelectLogic {
 public:
  struct LocationView {
    engine::Ref<engine::SceneObject> Open;
    engine::Ref<engine::SceneObject> Closed;
    std::vector<engine::Ref<engine::UiImage>> ColoredImages;
    std::vector<engine::Ref<engine::UiText>> ColoredTexts;
    /// Trigger "isShowed" (the first showing), bool "Compleated".
    engine::Ref<engine::Animator> CompleatedAnimator;
    engine::Ref<engine::UiText> Starstext;
    engine::Ref<engine::UiText> CupText;
    engine::Ref<engine::UiText> ProgressText;
    engine::Ref<engine::Button> Btn;

    template <class V>
    void Fields(V& v) {
      v("Open", Open);
      v("Closed", Closed);
      v("ColoredImages", ColoredImages);
      v("ColoredTexts", ColoredTexts);
      v("CompleatedAnimator", CompleatedAnimator);
      v("Starstext", Starstext);
      v("CupText", CupText);
      v("ProgressText", ProgressText);
      v("Btn", Btn);
    }
  };

  engine::Color OpenColor = engine::Color::White();
  engine::Color ClosedColor{0.5f, 0.5f, 0.5f, 1};
  /// Card k for pack k + 1; at most six.
  std::vector<LocationView> LocationsView;

  template <class V>
  void Fields(V& v) {
    v("OpenColor", OpenColor);
    v("ClosedColor", ClosedColor);
    v("LocationsView", LocationsView);
  }

  void ResetInfo() override;
  void SelectLocation(int p) override;
};
