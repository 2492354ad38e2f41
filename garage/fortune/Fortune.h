#pragma once
// The wheel-of-fortune window over any screen, made from the template "CanvasFortune" on first
// use in a scene. Besides the wheel's mechanics it keeps the window's rules: the very first draw
// never lands on sectors 0, 7 or 8; a won car discount is stamped and its sector turns into a
// coins prize at later openings; with unlimited fuel the fuel sectors 0, 2, 3 and 5 cannot be won.
//
//   Fortune::Show([this] { RefreshStats(); });
//
// The screen half (spin buttons, timers, payout) is FortuneView on the same object. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "garage/fortune/FortuneBase.h"
#include "garage/fortune/FortuneSector.h"

class FortuneView;
class LocalizationObjectReferences;

class Fortune final : public FortuneBase {
 public:
  static constexpr const char* kTemplate = "CanvasFortune";
  static constexpr const char* kFirstSpinKey = "FortuneFirstSpin";
  static constexpr const char* kDiscountKey = "DiscountCars";
  /// The first-spin redraw gives up after this many draws.
  static constexpr int kMaxFirstSpinDraws = 1000;

  /// Not used: the discount's stamp has its own fixed form.
  std::string dateFormat;
  engine::Ref<engine::Button> btnClose;
  /// The opener's callback, run when a spin comes to rest and when the window closes.
  std::function<void()> callbackSpinEnded;
  engine::Ref<FortuneView> fortuneView;
  /// In wheel order, as `weight`.
  std::vector<engine::Ref<FortuneSector>> sectors;

  template <class V>
  void Fields(V& v) {
    BaseFields(v);
    v("dateFormat", dateFormat);
    v("btnClose", btnClose);
    v("fortuneView", fortuneView);
    v("sectors", sectors);
  }

  /// Opens the window (made first when there is none in this scene).
  static void Show(std::function<void()> callback);
  /// Destroys the window, when there is one.
  static void CloseAndDestroy();
  /// The window, or nullptr.
  static Fortune* instance();
  /// The window's first text translator, inactive objects included; nullptr without a window.
  static LocalizationObjectReferences* GetFortuneLolization();
  /// A car discount won on the wheel is still running.
  static bool DiscountCarsIsAvailable();
  /// Seconds left of the car discount (negative once over); -1 when none was ever won.
  static int DiscountCarsSecondsAvailable();

  /// The close button: refused while the wheel is dragged, spinning or held.
  void Hide();
  void SpinEndAnalytics(int) {}
  /// The weighted draw with the first-spin rule.
  int getRandomSector() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SpinEnd(int sectorNum);
  void SpinStarted() {}
  void CheckDiscounts();
  /// Makes Hide the close button's one listener.
  void ListenToClose();

  /// The window that Show made, while it lives.
  static inline SceneInstance<Fortune> p_instance;
  engine::Event<>::Id closeListener_ = 0;
  engine::Event<int>::Id endSubscription_ = 0;
  engine::Event<>::Id startSubscription_ = 0;
};
