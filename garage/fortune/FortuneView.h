#pragma once
// The screen half of the wheel-of-fortune window, on the same object as the wheel (Fortune). It
// offers a free spin (a stored one, or one each `freeFortune` seconds), a spin for a rewarded
// video (one each `videoFortune` seconds) and a spin for coins, shows the countdowns, starts the
// wheel's fake spin, lets the player stop it, and pays the prize with a short count-up once the
// "Prize" clip has played. The progress is saved as soon as a prize is paid.
//
// The spin stamps are stored stamps (StoredStamp) at keys of the settings store:
// "fortuneLastFreeSpin" and "fortuneLastVideoSpin". Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class Fortune;

class FortuneView final : public engine::Component {
 public:
  enum class SpinType { Default, Free, Video, Coins };

  static constexpr const char* kFreeSpinKey = "fortuneLastFreeSpin";
  static constexpr const char* kVideoSpinKey = "fortuneLastVideoSpin";

  engine::Ref<engine::UiText> txtFuel;
  engine::Ref<engine::UiText> txtCoins;
  /// The unlimited-fuel sign, shown in place of the fuel figure.
  engine::Ref<engine::SceneObject> inf;
  engine::Ref<engine::Button> btnFree;
  engine::Ref<engine::Button> btnFreeStop;
  engine::Ref<engine::Button> btnVideo;
  engine::Ref<engine::Button> btnVideoStop;
  engine::Ref<engine::Button> btnBuy;
  engine::Ref<engine::Button> btnBuyStop;
  engine::Ref<engine::UiText> txtFreeText;
  engine::Ref<engine::UiText> txtFreeTimer;
  engine::Ref<engine::UiText> txtVideoText;
  engine::Ref<engine::UiText> txtVideoTimer;
  engine::Ref<engine::UiText> txtCoinsText;
  engine::Color btnFreeEnabled = engine::Color::White();
  engine::Color btnFreeDisabled{0.5f, 0.5f, 0.5f, 1};
  engine::Color btnVideoEnabled = engine::Color::White();
  engine::Color btnVideoDisabled{0.5f, 0.5f, 0.5f, 1};
  engine::Color itmVideoEnabled = engine::Color::White();
  engine::Color itmVideoDisabled{0.5f, 0.5f, 0.5f, 1};
  engine::Color btnCoinsEnabled = engine::Color::White();
  engine::Color btnCoinsDisabled{0.5f, 0.5f, 0.5f, 1};
  engine::Color itmCoinsEnabled = engine::Color::White();
  engine::Color itmCoinsDisabled{0.5f, 0.5f, 0.5f, 1};
  engine::Color btnStopEnabled = engine::Color::White();
  engine::Color btnStopDisabled{0.5f, 0.5f, 0.5f, 1};
  /// Plays the window's show and hide clips.
  engine::Ref<engine::Animation> windowAnimator;
  std::string showAnimationName;
  std::string hideAnimationName;
  /// Plays "Prize"; the prize is paid when it ends.
  engine::Ref<engine::Animation> winAnimator;
  /// Play "FuelIcoAnim" and "coinIcoAnim".
  engine::Ref<engine::Animation> winAnimatorFuel;
  engine::Ref<engine::Animation> winAnimatorCoins;
  /// Recoloured with the video spin's state.
  std::vector<engine::Ref<engine::UiImage>> ItmFree;
  engine::Ref<engine::SceneObject> iPhoneAdTransparent;
  /// The count of free spins shown on the free button.
  engine::Ref<engine::UiText> Freespins;
  /// Run when the window goes.
  std::function<void()> callbackClose = [] {};
  int pTicketPrice = 500;

  SpinType spinType = SpinType::Default;
  /// Kept for the content; the stamps have their own fixed format.
  std::string dateTimeFormat;
  engine::DateTime lastFreeSpin;
  engine::DateTime lastVideoSpin;
  /// The free spin under way used a stored free spin.
  bool forRealfree = false;

  template <class V>
  void Fields(V& v) {
    v("txtFuel", txtFuel);
    v("txtCoins", txtCoins);
    v("inf", inf);
    v("btnFree", btnFree);
    v("btnFreeStop", btnFreeStop);
    v("btnVideo", btnVideo);
    v("btnVideoStop", btnVideoStop);
    v("btnBuy", btnBuy);
    v("btnBuyStop", btnBuyStop);
    v("txtFreeText", txtFreeText);
    v("txtFreeTimer", txtFreeTimer);
    v("txtVideoText", txtVideoText);
    v("txtVideoTimer", txtVideoTimer);
    v("txtCoinsText", txtCoinsText);
    v("btnFreeEnabled", btnFreeEnabled);
    v("btnFreeDisabled", btnFreeDisabled);
    v("btnVideoEnabled", btnVideoEnabled);
    v("btnVideoDisabled", btnVideoDisabled);
    v("itmVideoEnabled", itmVideoEnabled);
    v("itmVideoDisabled", itmVideoDisabled);
    v("btnCoinsEnabled", btnCoinsEnabled);
    v("btnCoinsDisabled", btnCoinsDisabled);
    v("itmCoinsEnabled", itmCoinsEnabled);
    v("itmCoinsDisabled", itmCoinsDisabled);
    v("btnStopEnabled", btnStopEnabled);
    v("btnStopDisabled", btnStopDisabled);
    v("windowAnimator", windowAnimator);
    v("showAnimationName", showAnimationName);
    v("hideAnimationName", hideAnimationName);
    v("winAnimator", winAnimator);
    v("winAnimatorFuel", winAnimatorFuel);
    v("winAnimatorCoins", winAnimatorCoins);
    v("ItmFree", ItmFree);
    v("iPhoneAdTransparent", iPhoneAdTransparent);
    v("Freespins", Freespins);
    v("dateTimeFormat", dateTimeFormat);
    v("pTicketPrice", pTicketPrice);
  }

  /// -1 when a free or a video spin is ready, else the seconds until the first of them. Stored
  /// free spins do not count.
  static int minTimeToFreeOrVideoSpin();
  /// A spin stamp, or the earliest date-time when there is none (or it does not read).
  static engine::DateTime ReadStamp(const char* key);
  /// Seconds as a clock time "HH:mm:ss"; whole days are dropped (90,000 s shows "01:00:00").
  static std::string ClockText(double seconds);

  /// The coin spin's price: 0 while the social login's free spin is unused.
  int ticketPrice() const;
  Fortune* fortune() const { return fortune_.get(); }

  /// Plays the show clip (Fortune::Show calls it).
  void Show();
  /// Keeps the callback and activates the window.
  void Show(std::function<void()> callbackClose);
  /// Plays the hide clip, which ends with the window deactivated, then runs `callback`.
  void Hide(std::function<void()> callback);

  void SpinFree();
  void SpinVideo();
  void SpinCoins();
  void StopFakeSpin();
  void UpdateValues() {}
  /// Counts `txt` up from `from` to `to` over 40 frames.
  void AnimateTextFromTo(engine::UiText* txt, int from, int to);
  /// The rewarded video's answer: a video spin when it was earned.
  void Vesk_OnFernlyClosed(bool earned);

  // Callbacks of an older ad network; nothing calls them.
  void Vesk_OnAdOpened();
  void Vesk_OnAdClosed();
  void Vesk_OnFernlyDissmissed() {}
  void IOSAdOpen() {}
  void IOSAdClose() {}
  void Vesk_OnVideoReward() { Vesk_OnFernlyClosed(true); }
  void VeskVideoIsNotAvailable();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override { UpdateTimers(); }

 private:
  void UpdateTimers();
  /// While the social-login spin is unused the price label reads "FREE" in the language loaded
  /// now, written again after each change of language.
  void ShowFreePrice();
  /// No spin is under way, nor a prize showing: a new spin can start.
  bool WheelIsFree() const;
  void FakeSpin();
  void OnSpinStarted();
  void OnSpinEnded(int sectorNum);
  void SaveAndResetSpinType();
  void PayPrize(int sectorNum);
  void RefreshbtnsStop();
  void AnimateCoins();
  void AnimateFuel();
  engine::Button* StopButtonOf(SpinType type) const;
  engine::Routine EnableStopButtons();
  engine::Routine StartFakeSpin();
  engine::Routine IAnimateTextFromTo(engine::Ref<engine::UiText> txt, int from, int to);

  engine::Ref<Fortune> fortune_;
  /// An earned video whose spin waits for the wheel to be free.
  bool videoSpinOwed_ = false;
  engine::Event<int>::Id endSubscription_ = 0;
  engine::Event<>::Id startSubscription_ = 0;
  /// The language the price label's "FREE" was last written in.
  std::optional<std::string> freePriceLanguage_;
};
