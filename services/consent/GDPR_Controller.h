#pragma once
// The ad-consent question of the first scene, "PreSplash": players whose country (from the
// IP-geolocation service) is on the list are asked once whether ads may be personalised; the
// answer goes to the settings record and to the ad SDK as consent metadata, then "Splash" loads.
// No usable answer from the service means no question: the game goes on to "Splash".
//
// The settings window brings the same window back by loading "PreSplash" additively; the
// controller then shows its window at once, and an answer given there loads nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/GeoLocation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

class GDPR_Controller final : public engine::Component {
 public:
  /// The countries asked, in the order they are tested; the settings window's consent button uses
  /// the same list. Greece is there twice: "EL" as the European Union writes it, "GR" as the
  /// geolocation service answers.
  static constexpr std::array<std::string_view, 33> kCountries = {
      "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "NO", "MT",
      "SK", "DE", "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "CH", "LI", "IS", "GB", "GR"};
  /// Whether a country code from the service is on the list (a code inside it counts).
  static bool IsListed(std::string_view countryCode);
  /// The text "countryCode" of a finished geolocation answer; none on a transport error, a reply
  /// that is not an object, or one without that text. The settings window reads it here too.
  static std::optional<std::string> CountryOf(const engine::net::GeoLocationRequest& request);

  // Set on the object; any may be absent.
  engine::Ref<engine::SceneObject> _GdprWindow;
  engine::Ref<engine::Button> _yesGdprBtn;
  engine::Ref<engine::Button> _noGdprBtn;
  engine::Ref<engine::Button> _showGdprBtn;
  engine::Ref<engine::Button> _link;
  std::string URL;
  engine::Ref<engine::Camera> cam;
  bool NeedCheckRegion = true;

  template <class V>
  void Fields(V& v) {
    v("_GdprWindow", _GdprWindow);
    v("_yesGdprBtn", _yesGdprBtn);
    v("_noGdprBtn", _noGdprBtn);
    v("_showGdprBtn", _showGdprBtn);
    v("_link", _link);
    v("URL", URL);
    v("cam", cam);
    v("NeedCheckRegion", NeedCheckRegion);
  }

  void YesGDPR();
  void NoGDPR();
  /// Shows the window remembered after an answer from the settings window, or loads "PreSplash"
  /// additively the first time.
  void ShowWindow();
  void Link();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine CheckRegion();
  void Answer(bool yes);
  void SetWindowShown(bool shown);
  void DisableCamera();
  void UpdateShowButton();

  std::string region;
  engine::Ref<engine::SceneObject> cahs;
};
