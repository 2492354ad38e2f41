/*
 * Carries a spin from the button press to the saved prize. A spin method sets spinType and calls
 * FakeSpin, which swaps the start button for its stop button and, a few frames later, sets the
 * wheel turning. The wheel answers through OnSpinStarted and OnSpinEnded; the latter stamps the
 * spin, plays the prize clip and leads to PayPrize, which credits, releases the wheel and saves.
 * The wheel's canSpin and draging flags and spinType together block a second spin in the meantime.
 * UpdateTimers runs each frame beside this and derives the start buttons' state from the stamps,
 * stored spins and coins.
 */
#include "garage/fortune/FortuneView.h"

#include <algorithm>
#include <cmath>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/StoredStamp.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "garage/fortune/Fortune.h"
#include "services/ads/RewardedVideo.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"

ENGINE_REGISTER_COMPONENT(FortuneView);

namespace {

/// Every image below the button, its own excepted, takes the colour.
void TintInner(engine::Button* button, engine::Color color) {
  if (!button) return;
  for (engine::UiImage* image : button->object().GetComponentsInChildren<engine::UiImage>(true))
    if (&image->object() != &button->object()) image->color = color;
}

void SetShown(engine::Component* widget, bool shown) {
  if (widget) widget->object().SetActive(shown);
}

/// The image "backdrop" under a stop button's child "Art".
engine::UiImage* Backdrop(engine::Button* button) {
  // Matched by object name, so renaming "Art" or "backdrop" in the scene makes this return null.
  // Callers then leave the colour as it is and carry on.
  if (!button) return nullptr;
  for (engine::Transform* art : button->transform().children()) {
    if (art->object().name() != "Art") continue;
    for (engine::Transform* child : art->children())
      if (child->object().name() == "backdrop") return child->object().GetComponent<engine::UiImage>();
  }
  return nullptr;
}

/// Plays a clip with its animation switched on and switches it off again at the clip's end, then
/// runs `then`. False when nothing plays (no animation or no such clip).
bool PlayWhileEnabled(engine::Animation* animation, const std::string& clip, engine::legacy::EnableCondition enable,
                      engine::legacy::DisableCondition disable, std::function<void()> then = nullptr) {
  // A false result means `then` was not kept and will not run, so a caller that depends on it must
  // do that work itself, as Hide does.
  if (!animation) return false;
  animation->SetEnabled(true);
  auto* player = engine::legacy::WindowAnimation::Play(*animation, clip, engine::legacy::Direction::Forward, enable, disable);
  if (!player) return false;
  // The clip may outlast the animation's object, so the handler holds a Ref and tests it. `then`
  // runs even if the animation is gone.
  engine::Ref<engine::Animation> ref(animation);
  player->onFinished.Add(
      [ref, then] {
        if (ref) ref->SetEnabled(false);
        if (then) then();
      },
      true);
  return true;
}

void SetStop(engine::Button* stop, engine::Color color, bool interactable) {
  if (!stop) return;
  stop->interactable = interactable;
  if (engine::UiImage* backdrop = Backdrop(stop)) backdrop->color = color;
}

}  // namespace

engine::DateTime FortuneView::ReadStamp(const char* key) {
  // A spin never taken (no key) and a stamp that does not read are the earliest time.
  return StoredStamp::ReadKey(key).value_or(engine::DateTime{});
}

std::string FortuneView::ClockText(double seconds) {
  // Worked in whole ticks, so fractions of a second are cut off by the format, not rounded up.
  const int64_t ticks = static_cast<int64_t>(seconds * engine::DateTime::kTicksPerSecond);
  int64_t ofDay = ticks % engine::DateTime::kTicksPerDay;
  // The % operator keeps the sign of a negative count. Adding a day wraps it into range: -1 s
  // becomes "23:59:59".
  if (ofDay < 0) ofDay += engine::DateTime::kTicksPerDay;
  return engine::DateTime(ofDay).Format("HH:mm:ss");
}

int FortuneView::minTimeToFreeOrVideoSpin() {
  const PriceConfig::TimerSettings& timers = PriceConfig::instance().timers;
  const engine::DateTime now = engine::Clock::Now();
  const double sinceFree = now.SecondsSince(ReadStamp(kFreeSpinKey));
  const double sinceVideo = now.SecondsSince(ReadStamp(kVideoSpinKey));
  // One elapsed wait is enough. A missing stamp counts from the earliest time, so its huge elapsed
  // time leaves here and never reaches the int casts below.
  if (sinceFree > timers.freeFortune || sinceVideo > timers.videoFortune) return -1;
  // With waits of 3600 and 1800 s, and 100.7 and 1000.2 s elapsed, this gives min(3500, 800) =
  // 800. Dropping the fraction of the elapsed time rounds the remaining wait up.
  return std::min(timers.freeFortune - static_cast<int>(std::trunc(sinceFree)),
                  timers.videoFortune - static_cast<int>(std::trunc(sinceVideo)));
}

int FortuneView::ticketPrice() const { return ProgressManager::facebook().fb_freeSpin() == 1 ? 0 : pTicketPrice; }

void FortuneView::OnCreate() {
  // Each button is optional; a window without one simply lacks that way to spin.
  if (btnFree) btnFree->onClick.AddListener([this] { SpinFree(); });
  if (btnVideo) btnVideo->onClick.AddListener([this] { SpinVideo(); });
  if (btnBuy) btnBuy->onClick.AddListener([this] { SpinCoins(); });
  for (engine::Button* stop : {btnFreeStop.get(), btnVideoStop.get(), btnBuyStop.get()})
    if (stop) stop->onClick.AddListener([this] { StopFakeSpin(); });
  ShowFreePrice();
}

void FortuneView::ShowFreePrice() {
  if (!txtCoinsText || ProgressManager::facebook().fb_freeSpin() != 1) return;
  engine::Localization& runtime = engine::Localization::Current();
  const std::string language = runtime.LoadedLanguageCode();
  // UpdateTimers calls this each frame, so the label is written only when the loaded language
  // differs from the last one used.
  if (freePriceLanguage_ == language) return;
  freePriceLanguage_ = language;
  txtCoinsText->SetText(runtime.GetText("FREE").value_or("FREE"));
}

void FortuneView::OnEnable() {
  fortune_ = GetComponent<Fortune>();
  if (Fortune* wheel = fortune_.get()) {
    // The ids are kept because OnDisable needs them to remove exactly these handlers; otherwise
    // each reopening would add another pair and a spin would be handled twice.
    startSubscription_ = wheel->OnSpinStarted.Add(this, &FortuneView::OnSpinStarted);
    endSubscription_ = wheel->OnSpinEnded.Add(this, &FortuneView::OnSpinEnded);
  }
  ProgressManager::Game& game = ProgressManager::game();
  if (txtCoins) txtCoins->SetText(engine::Text::FormatInt(game.currency));
  if (txtFuel) txtFuel->SetText(game.isInfinite ? "" : engine::Text::FormatInt(GameEnergyLogic::instance().Energy()));
  if (inf) inf->SetActive(game.isInfinite);
  SetShown(btnFreeStop.get(), false);
  SetShown(btnVideoStop.get(), false);
  SetShown(btnBuyStop.get(), false);
}

void FortuneView::OnDisable() {
  if (Fortune* wheel = fortune_.get()) {
    wheel->OnSpinStarted.Remove(startSubscription_);
    wheel->OnSpinEnded.Remove(endSubscription_);
  }
  // Runs on each disable, however the window was closed, and the callback stays set afterwards.
  if (callbackClose) callbackClose();
}

void FortuneView::Show() {
  PlayWhileEnabled(windowAnimator.get(), showAnimationName, engine::legacy::EnableCondition::DoNothing,
                   engine::legacy::DisableCondition::DoNotDisable);
}

void FortuneView::Show(std::function<void()> callback) {
  callbackClose = std::move(callback);
  object().SetActive(true);
}

void FortuneView::Hide(std::function<void()> callback) {
  // The callback is passed as a copy because the fallback below still needs it when no clip plays.
  if (PlayWhileEnabled(windowAnimator.get(), hideAnimationName, engine::legacy::EnableCondition::DoNothing,
                       engine::legacy::DisableCondition::DisableAfterForward, callback))
    return;
  // No clip to wait for: the window goes at once.
  object().SetActive(false);
  if (callback) callback();
}

void FortuneView::UpdateTimers() {
  const PriceConfig::TimerSettings& timers = PriceConfig::instance().timers;
  ProgressManager::Game& game = ProgressManager::game();
  const engine::DateTime now = engine::Clock::Now();
  if (txtFreeText && txtFreeTimer) {
    // Read again each frame, so the stamp written at the end of a spin starts the countdown
    // without any further call.
    lastFreeSpin = ReadStamp(kFreeSpinKey);
    const double e = now.SecondsSince(lastFreeSpin);
    const bool timed = e >= timers.freeFortune;
    // A stored spin makes the button ready even while the timer is still running.
    const bool ready = timed || game.freespins > 0;
    if (btnFree) btnFree->interactable = ready;
    TintInner(btnFree.get(), ready ? btnFreeEnabled : btnFreeDisabled);
    SetShown(txtFreeText.get(), ready);
    SetShown(txtFreeTimer.get(), !ready);
    // With a wait of 3600 s and 600 s elapsed this shows "00:50:00".
    if (!ready) txtFreeTimer->SetText(ClockText(timers.freeFortune - e));
    else if (Freespins) Freespins->SetText(engine::Text::FormatInt(timed && game.freespins == 0 ? 1 : game.freespins));
  }
  if (txtVideoText && txtVideoTimer) {
    lastVideoSpin = ReadStamp(kVideoSpinKey);
    const double e = now.SecondsSince(lastVideoSpin);
    const bool ready = e >= timers.videoFortune;
    // Not offered while another spin runs or its prize shows.
    if (btnVideo) btnVideo->interactable = ready && WheelIsFree();
    // The colour follows the timer alone, so during another spin the button keeps its ready look
    // although it cannot be pressed.
    TintInner(btnVideo.get(), ready ? btnVideoEnabled : btnVideoDisabled);
    for (const engine::Ref<engine::UiImage>& image : ItmFree)
      if (image) image->color = ready ? itmVideoEnabled : itmVideoDisabled;
    SetShown(txtVideoText.get(), ready);
    SetShown(txtVideoTimer.get(), !ready);
    if (!ready) txtVideoTimer->SetText(ClockText(timers.videoFortune - e));
  }
  ShowFreePrice();
  if (btnBuy) {
    // Having exactly the price is enough. At a price of 0 a player with no coins can still spin.
    const bool affordable = game.currency >= ticketPrice();
    btnBuy->interactable = affordable;
    TintInner(btnBuy.get(), affordable ? btnCoinsEnabled : btnCoinsDisabled);
  }
}

void FortuneView::SpinFree() {
  if (spinType != SpinType::Default) return;
  // Set before FakeSpin, which uses it to pick the buttons and to decide whether to take a stored
  // spin. Readiness is not tested here; UpdateTimers controls that through the button.
  spinType = SpinType::Free;
  FakeSpin();
}

bool FortuneView::WheelIsFree() const {
  const Fortune* wheel = fortune_.get();
  // The parts cover different stages: canSpin is off while FakeSpin waits to start the wheel, and
  // draging is on while the prize shows, when spinType is already back to Default. Without a wheel
  // the answer is false.
  return spinType == SpinType::Default && wheel && !wheel->isSpinning() && !wheel->isDraging() && wheel->canSpin;
}

void FortuneView::SpinVideo() {
  // While a spin runs or its prize shows, a video would earn a spin that could not start.
  if (!WheelIsFree()) return;
  // The view may be destroyed before the video answers, so the callback holds a Ref instead of
  // `this`.
  engine::Ref<FortuneView> self(this);
  RewardedVideo::Show([self](bool earned) {
    if (self) self->Vesk_OnFernlyClosed(earned);
  });
}

void FortuneView::Vesk_OnFernlyClosed(bool earned) {
  if (!earned) return;
  if (!WheelIsFree()) {
    // The answer came while the wheel was busy: the spin it earned runs once the wheel is free.
    videoSpinOwed_ = true;
    return;
  }
  spinType = SpinType::Video;
  FakeSpin();
  // Reached only when the spin is started, so an owed video is logged when its spin runs, not when
  // it was watched.
  AnalyticsManager::LogEvent("video", "ads_watched", "spin", -1);
}

void FortuneView::SpinCoins() {
  Fortune* wheel = fortune_.get();
  // The same wheel conditions as in FakeSpin, tested before any coins are taken, so that FakeSpin
  // cannot turn down a spin already paid for.
  if (!wheel || wheel->isSpinning() || wheel->isDraging() || !wheel->canSpin) return;
  ProgressManager::Game& game = ProgressManager::game();
  if (spinType != SpinType::Default || game.currency < ticketPrice()) return;
  spinType = SpinType::Coins;
  // The price is read while the social-login spin still counts, so that spin costs 0. Otherwise,
  // 1200 coins at a price of 500 leave 700.
  game.currency = AddCoins(game.currency, -static_cast<long long>(ticketPrice()));
  if (txtCoins) txtCoins->SetText(engine::Text::FormatInt(game.currency));
  FakeSpin();
  ProgressManager::Facebook& facebook = ProgressManager::facebook();
  // Cleared only after the charge. From here ticketPrice returns pTicketPrice, which the label
  // then shows in place of "FREE".
  if (facebook.fb_freeSpin() == 1) facebook.p_fb_freeSpin = -1;
  if (txtCoinsText) txtCoinsText->SetText(engine::Text::FormatInt(ticketPrice()));
}

engine::Button* FortuneView::StopButtonOf(SpinType type) const {
  switch (type) {
    case SpinType::Free: return btnFreeStop.get();
    case SpinType::Video: return btnVideoStop.get();
    case SpinType::Coins: return btnBuyStop.get();
    default: return nullptr;
  }
}

void FortuneView::FakeSpin() {
  Fortune* wheel = fortune_.get();
  if (!wheel || wheel->isSpinning() || wheel->isDraging() || !wheel->canSpin) return;
  // Closes the gap until StartFakeSpin runs: a second press in those frames finds canSpin off and
  // is refused.
  wheel->canSpin = false;
  engine::Button* start = spinType == SpinType::Free    ? btnFree.get()
                          : spinType == SpinType::Video ? btnVideo.get()
                          : spinType == SpinType::Coins ? btnBuy.get()
                                                        : nullptr;
  SetShown(start, false);
  if (engine::Button* stop = StopButtonOf(spinType)) {
    SetShown(stop, true);
    // StopFakeSpin left the backdrop in its disabled colour after the previous spin.
    if (engine::UiImage* backdrop = Backdrop(stop)) backdrop->color = btnStopEnabled;
  }
  ProgressManager::Game& game = ProgressManager::game();
  // Stored spins are used before the timed one. forRealfree then tells SaveAndResetSpinType to
  // leave the free stamp alone, so a timed spin that was also ready stays ready.
  if (spinType == SpinType::Free && game.freespins > 0) {
    --game.freespins;
    forRealfree = true;
  }
  // Locked until EnableStopButtons has waited half a second, so a spin cannot be stopped the
  // moment it starts.
  for (engine::Button* stop : {btnFreeStop.get(), btnVideoStop.get(), btnBuyStop.get()})
    if (stop) stop->interactable = false;
  StartRoutine(EnableStopButtons());
  StartRoutine(StartFakeSpin());
}

engine::Routine FortuneView::EnableStopButtons() {
  co_await engine::WaitSeconds{0.5f};
  // Unlocking all three is harmless because FakeSpin shows only the one for the current spin.
  for (engine::Button* stop : {btnFreeStop.get(), btnVideoStop.get(), btnBuyStop.get()})
    if (stop) stop->interactable = true;
}

engine::Routine FortuneView::StartFakeSpin() {
  co_await engine::WaitFrames{5};
  // The wheel is fetched again after the wait, as it may have gone in those frames. canSpin comes
  // back on just before the start, and OnSpinStarted turns it off again.
  if (Fortune* wheel = fortune_.get()) {
    wheel->canSpin = true;
    wheel->DoFakeSpin();
  }
}

void FortuneView::StopFakeSpin() {
  // Only ends the fake phase. spinType stays set, because OnSpinEnded still needs it to know that
  // the spin counts.
  if (Fortune* wheel = fortune_.get()) wheel->SetIsFakeSpining(false);
  SetStop(StopButtonOf(spinType), btnStopDisabled, false);
}

void FortuneView::OnSpinStarted() {
  if (Fortune* wheel = fortune_.get()) wheel->canSpin = false;
  Audio::Play("fortune_spin");
}

void FortuneView::OnSpinEnded(int sectorNum) {
  Fortune* wheel = fortune_.get();
  if (spinType == SpinType::Default) {
    // Nobody paid for this spin (no free spin, video or coins): it wins nothing.
    if (wheel) wheel->canSpin = true;
    return;
  }
  if (wheel) {
    wheel->canSpin = true;
    // Holds the wheel, and the window open, while the prize shows.
    wheel->draging = true;
  }
  // Resets spinType before the prize clip, so a further end event during the clip takes the unpaid
  // branch above and cannot pay twice.
  SaveAndResetSpinType();
  Audio::Play("fortune_win");
  engine::legacy::WindowAnimation* player = nullptr;
  if (engine::Animation* prize = winAnimator.get())
    player = engine::legacy::WindowAnimation::Play(*prize, "Prize", engine::legacy::Direction::Forward,
                                                   engine::legacy::EnableCondition::EnableThenPlay,
                                                   engine::legacy::DisableCondition::DisableAfterForward);
  if (player) {
    engine::Ref<FortuneView> self(this);
    // Payment waits for the clip's end; the Ref covers a view destroyed while it plays.
    player->onFinished.Add([self, sectorNum] { if (self) self->PayPrize(sectorNum); }, true);
    return;
  }
  // Without the prize clip nothing would ever pay or let go of the wheel.
  PayPrize(sectorNum);
}

void FortuneView::SaveAndResetSpinType() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const std::string now = StoredStamp::Write(engine::Clock::Now());
  // The stamp is not saved here: PayPrize saves it with the prize in one commit once the prize
  // has shown, so a game killed in between neither keeps the spin used nor loses its prize.
  if (spinType == SpinType::Video) {
    store.SetString(kVideoSpinKey, now);
  } else if (spinType == SpinType::Free) {
    // A stored spin only clears its mark, so the timed countdown is not restarted. Coin spins
    // write no stamp at all.
    if (forRealfree) forRealfree = false;
    else store.SetString(kFreeSpinKey, now);
  }
  spinType = SpinType::Default;
}

void FortuneView::PayPrize(int sectorNum) {
  if (engine::Animation* prize = winAnimator.get()) prize->SetEnabled(true);
  Fortune* wheel = fortune_.get();
  // An index out of range or an empty slot gives no sector. Nothing is credited then, but the
  // buttons, the wheel and the save below are still handled.
  FortuneSector* sector = wheel && sectorNum >= 0 && static_cast<size_t>(sectorNum) < wheel->sectors.size()
                              ? wheel->sectors[sectorNum].get()
                              : nullptr;
  ProgressManager::Game& game = ProgressManager::game();
  // Only fuel and coins are credited here; a discount sector matches neither branch.
  if (sector && sector->sectorType == FortuneSector::SectorType::Fuel) {
    AnimateFuel();
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    // Must come before AddFuel, since the count-up starts from the old level. With unlimited fuel
    // the figure is left blank, yet the fuel is still added.
    if (!game.isInfinite) AnimateTextFromTo(txtFuel.get(), fuel.Energy(), AddFuelUnits(fuel.Energy(), sector->amount));
    fuel.AddFuel(sector->amount);
  } else if (sector && sector->sectorType == FortuneSector::SectorType::Coins) {
    AnimateCoins();
    // Also ahead of the credit: 250 coins and a prize of 100 count from 250 to 350, and only then
    // does the balance change.
    AnimateTextFromTo(txtCoins.get(), game.currency, AddCoins(game.currency, sector->amount));
    game.currency = AddCoins(game.currency, sector->amount);
  }
  RefreshbtnsStop();
  // Lets go of the wheel held since OnSpinEnded. This has to precede the owed spin below, which
  // would otherwise find the wheel busy and be put off again.
  if (wheel) wheel->draging = false;
  spinType = SpinType::Default;
  // The prize and the spin's stamp (and a paid ticket) in one commit: a prize only in memory would
  // be lost if the game were killed before the next save.
  ProgressManager::SaveAll();
  if (videoSpinOwed_) {
    // Cleared before the call, because the call sets it again if the wheel still cannot take the
    // spin.
    videoSpinOwed_ = false;
    Vesk_OnFernlyClosed(true);
  }
}

void FortuneView::RefreshbtnsStop() {
  // Restores all three pairs without asking which spin ran, since spinType was already reset when
  // the wheel stopped.
  for (engine::Button* button : {btnFree.get(), btnVideo.get(), btnBuy.get()}) SetShown(button, true);
  for (engine::Button* button : {btnFreeStop.get(), btnVideoStop.get(), btnBuyStop.get()}) SetShown(button, false);
}

void FortuneView::AnimateCoins() {
  PlayWhileEnabled(winAnimatorCoins.get(), "coinIcoAnim", engine::legacy::EnableCondition::EnableThenPlay,
                   engine::legacy::DisableCondition::DoNotDisable);
}

void FortuneView::AnimateFuel() {
  PlayWhileEnabled(winAnimatorFuel.get(), "FuelIcoAnim", engine::legacy::EnableCondition::EnableThenPlay,
                   engine::legacy::DisableCondition::DoNotDisable);
}

void FortuneView::AnimateTextFromTo(engine::UiText* txt, int from, int to) {
  if (txt) StartRoutine(IAnimateTextFromTo(txt, from, to));
}

engine::Routine FortuneView::IAnimateTextFromTo(engine::Ref<engine::UiText> txt, int from, int to) {
  // Widened before subtracting so that distant values cannot overflow int. From 100 to 350 the
  // step is 25.
  const long long step = (static_cast<long long>(to) - from) / 10;
  for (int i = 0; i < 10; ++i) {
    if (txt) txt->SetText(engine::Text::FormatInt(SaturatingAdd(from, i * step)));
    co_await engine::WaitFrames{4};
  }
  // Integer division drops the remainder, so the exact target is written last: from 0 to 25 the
  // step is 2, the loop ends on 18, and this line shows 25.
  if (txt) txt->SetText(engine::Text::FormatInt(to));
}

void FortuneView::Vesk_OnAdOpened() {
  Audio::Pause();
  Audio::PauseBackgroundMusic();
}

void FortuneView::Vesk_OnAdClosed() {
  if (btnVideo) btnVideo->interactable = false;
  Audio::Resume();
  Audio::ResumeBackgroundMusic();
}

void FortuneView::VeskVideoIsNotAvailable() {
  // A cached interstitial stands in for the video, and closing it counts as an earned video. With
  // none cached the player gets the no-video window.
  if (AdsWrapper::TesselHasCachedInterstitial("Wheel Of Fortune")) {
    engine::Ref<FortuneView> self(this);
    AdsWrapper::TesselShowInterstitial(
        "Wheel Of Fortune", [] { GameManager::PauseAudio(); },
        [self] {
          // The sound comes back before the view is tested, so it is restored even if the window
          // was destroyed during the ad.
          Audio::Resume();
          Audio::ResumeBackgroundMusic();
          if (self) self->Vesk_OnFernlyClosed(true);
        });
    return;
  }
  NoVideoAvailable::Show();
}
