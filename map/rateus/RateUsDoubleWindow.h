#pragma once
// The rate-us window, made from the template "CanvasRateUs": a row of stars to touch or slide a
// finger across, and the rate, decline, later and close buttons. The rate button is usable once
// the first star is lit; rating opens the app's page in the store. None of the answers closes the
// window by itself; the template's buttons also call Close. Main thread only.
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "map/rateus/RateUsPointers.h"

class RateUsDoubleWindow;

class RateUsDoubleWindow final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "CanvasRateUs";

  /// Its child "Art" holds "Trans", whose image dims the button while it cannot be used.
  engine::Ref<engine::Button> btnRate;
  /// First to last.
  std::vector<engine::Ref<RateUsPointers>> stars;

  template <class V>
  void Fields(V& v) {
    v("btnRate", btnRate);
    v("stars", stars);
  }

  /// Makes the window from its template.
  static void Show();

  /// Lights the stars up to `pointer` and switches the rest off (all off for a star not in the row).
  void OnStartSelect(RateUsPointers& pointer);
  /// Logs the rating (the number of lit stars), stores 1 under "Rated" and opens the store page.
  void RateYes();
  void RateNo();
  void RateLater();
  /// Stores 1 under "Rated" and offers a suggestion by mail (which does nothing here).
  void SendEmail();
  void Close();
  /// The buttons of the template: "RateYes", "RateNo", "RateLater", "SendEmail" and "Close".
  bool OnMessage(std::string_view message, const std::any& argument) override;

  void OnEnable() override;
  void OnStart() override;

 private:
  engine::Routine RefreshNextFrame();
  void RefreshRateButton();
};
