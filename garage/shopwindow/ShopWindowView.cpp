/*
 * Keeps the window's widgets in step with the tank, the coins and the two video cool-downs. Init
 * wires the buttons once; presses go to the current controller, except that the two video buttons
 * start their videos here. OnFrame then redraws the fuel text, the countdown, the toggle's icon
 * and the video locks. The methods share _restoreFuel: SetFirstFuelItem raises it while the tank
 * is short, OnFrame drives the countdown by it, and a full tank, the coins tab or closing clears
 * it. Both videos end in Vesk_OnFernlyClosed, which picks the reward by videoState.
 */
#include "garage/shopwindow/ShopWindowView.h"

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/ConfigFormap.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "services/ads/RewardedVideo.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"

ENGINE_REGISTER_COMPONENT(ShopWindowView);

namespace {

// A widget reference may be empty, so both overloads turn a missing widget into a no-op and
// callers need no check of their own.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetActive(engine::Button* button, bool active) {
  if (button) button->object().SetActive(active);
}

/// The first text at or below an object, inactive ones included.
engine::UiText* FirstText(const engine::Component* widget) {
  return widget ? widget->object().GetComponentInChildren<engine::UiText>(true) : nullptr;
}

}  // namespace

// Gives null both for a list that is too short and for an empty entry, so callers have one case to
// test.
engine::Button* ShopWindowView::FuelButton(size_t i) const {
  return i < _buyFuelBtns.size() ? _buyFuelBtns[i].get() : nullptr;
}

void ShopWindowView::DropController(const IShopWindowController* gone) {
  // The comparison matters when a newer controller has already taken over: the old one's farewell
  // must not cut off the new one.
  if (controller_ == gone) controller_ = nullptr;
}

void ShopWindowView::Init(IShopWindowController* controller) {
  // The window starts closed and stays so until ShowMainPanel. A repeated Init also hides an open
  // panel at once, without the closing animation.
  SetActive(_mainPanel, false);
  controller_ = controller;
  // The buttons call whichever controller is current, so a second controller over this view
  // (a new opener in the same scene) does not make each press count twice.
  if (wired_) return;
  wired_ = true;
  auto wire = [](engine::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
  };
  wire(_showGetCoinsBtn.get(), [this] { if (controller_) controller_->OnCoinsButtonClick(); });
  wire(_showGetFuelBtn.get(), [this] { if (controller_) controller_->OnFuelButtonClick(); });
  wire(_showCoinsFuelNewButton.get(), [this] { ChangeContentButton(); });
  wire(_closeBtn.get(), [this] { if (controller_) controller_->OnCloseButtonClick(); });
  if (!_buyCoinsBtns.empty()) wire(_buyCoinsBtns[0].get(), [this] { ShowVideoForCoins(); });
  for (size_t i : {size_t{0}, size_t{2}, size_t{3}}) {
    engine::Button* button = FuelButton(i);
    if (!button) continue;
    // The button's name is read at the press, not here. The button in slot 2 is named 3, so the
    // controller gets "3" and charges price entry 2.
    engine::Ref<engine::SceneObject> object(&button->object());
    wire(button, [this, object] {
      if (controller_ && object) controller_->OnBuyFuelClick(object->name());
    });
  }
  wire(FuelButton(1), [this] { ShowVideoForFuel(); });
  wire(_closeVideoWindowBtn.get(), [this] { if (controller_) controller_->OnCloseVideoWindowButtonClick(); });
}

void ShopWindowView::ChangeContentButton() {
  if (!controller_) return;
  // Goes by the content really on screen, not by isCoins. Without a coins content object the
  // toggle leads to the coins tab.
  if (_getCoinsContent && _getCoinsContent->activeSelf()) controller_->OnFuelButtonClick();
  else controller_->OnCoinsButtonClick();
}

void ShopWindowView::ShowCoins() {
  isCoins = true;
  // The countdown belongs to the fuel tab; ShowFuel works the flag out afresh when that tab comes
  // back.
  _restoreFuel = false;
  SetActive(_mainPanel, true);
  SetActive(_getCoinsContent, true);
  SetActive(_getFuelContent, false);
  SwitchMainPanelBtns(true);
  if (!_currencyPacksAmount.empty() && _currencyPacksAmount[0])
    _currencyPacksAmount[0]->SetText(engine::Text::FormatInt(VideoCoolDown::CoinsForVideo()));
}

void ShopWindowView::ShowFuel(bool isFull) {
  isCoins = false;
  SetActive(_mainPanel, true);
  SetActive(_getFuelContent, true);
  SetActive(_getCoinsContent, false);
  SwitchMainPanelBtns(false);
  SetFirstFuelItem(isFull);
}

void ShopWindowView::ShowMainPanel(bool isEnergyFull, int currency, bool isCoinsPanel) {
  Audio::PlayAsync("screen_on");
  SetMainPanel(true, isEnergyFull, isCoinsPanel);
  // The coins text needs a value on opening because OnFrame does not write it, unlike the fuel
  // text.
  if (_coinsText) _coinsText->SetText(engine::Text::FormatInt(currency));
}

void ShopWindowView::HideMainPanel() {
  Audio::Play("screen_off");
  _restoreFuel = false;
  SetMainPanel(false, false, false);
}

// Opening fills the tab first and then plays the animation forward; closing plays it in reverse
// and switches the panel off at its end.
void ShopWindowView::SetMainPanel(bool direction, bool isEnergyFull, bool isCoinsPanel) {
  isCoins = isCoinsPanel;
  if (direction) {
    if (isCoinsPanel) ShowCoins();
    else ShowFuel(isEnergyFull);
  }
  engine::SceneObject* panel = _mainPanel.get();
  if (!panel) return;
  engine::Animation* animation = panel->GetComponentInChildren<engine::Animation>(true);
  engine::legacy::WindowAnimation* player =
      animation ? engine::legacy::WindowAnimation::Play(
                      *animation, "", direction ? engine::legacy::Direction::Forward : engine::legacy::Direction::Reverse)
                : nullptr;
  if (direction) return;
  // The animation ends later, when the panel may be gone, so the closing step holds a checked
  // reference instead of the raw pointer.
  engine::Ref<engine::SceneObject> closing(panel);
  auto close = [closing] {
    if (closing) closing->SetActive(false);
  };
  // Without an animation to wait for, the panel closes at once.
  if (player) player->onFinished.Add(close, true);
  else close();
}

// The selected tab's button takes the _coinsBtnPosX or _fuelBtnPosX place and the other one its
// _press place. With the default values and the coins tab open, the coins button sits at x 554 in
// the Pressed colour and the fuel button at 460 in Original.
void ShopWindowView::SwitchMainPanelBtns(bool coins) {
  auto place = [](engine::Button* button, int x, engine::Color color) {
    if (!button) return;
    engine::Transform& t = button->transform();
    // On a RectTransform only the anchored x moves and y is kept; a plain transform keeps its
    // local y and gets z 0.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&t)) {
      rect->SetAnchoredPosition({static_cast<float>(x), rect->anchoredPosition().y});
    } else {
      const engine::Vector3 p = t.localPosition();
      t.SetLocalPosition({static_cast<float>(x), p.y, 0});
    }
    engine::Graphic* graphic = button->targetGraphic ? button->targetGraphic.get() : button->GetComponent<engine::Graphic>();
    if (graphic) graphic->color = color;
  };
  place(_showGetCoinsBtn.get(), coins ? _coinsBtnPosX : _pressCoinsBtnPosX, coins ? Pressed : Original);
  place(_showGetFuelBtn.get(), coins ? _pressFuelBtnPosX : _fuelBtnPosX, coins ? Original : Pressed);
  engine::legacy::TweenScale* fuelTween = _tweenIcons.size() > 0 ? _tweenIcons[0].get() : nullptr;
  engine::legacy::TweenScale* coinsTween = _tweenIcons.size() > 1 ? _tweenIcons[1].get() : nullptr;
  engine::legacy::TweenScale* on = coins ? coinsTween : fuelTween;
  engine::legacy::TweenScale* off = coins ? fuelTween : coinsTween;
  if (off) off->SetEnabled(false);
  if (on) {
    on->SetEnabled(true);
    on->PlayForward();
  }
}

void ShopWindowView::SetFirstFuelItem(bool isFull) {
  if (isFull) {
    _restoreFuel = false;
    // OnFrame moves the fill only while the countdown runs, so a full tank has to be drawn here.
    if (_jerrycanFill) _jerrycanFill->SetFillAmount(1);
  } else {
    _restoreFuel = true;
  }
  RefreshFuelItems();
}

void ShopWindowView::RefreshFuelItems() {
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  // Slot 1 is left out: it is the video button, which has no price and is locked by its cool-down.
  for (size_t i : {size_t{0}, size_t{2}, size_t{3}}) {
    engine::Button* button = FuelButton(i);
    const bool timerShown = i == 0 && _restoreFuel;
    if (i == 0) {
      // Slot 0 shows either the countdown or the pack button, never both, and the price is written
      // only when the pack is the one shown.
      SetActive(_fuelTimerBtn.get(), _restoreFuel);
      SetActive(button, !_restoreFuel);
    }
    if (!timerShown && button && i < fuel.Prices().size())
      if (engine::UiText* price = FirstText(button)) price->SetText(engine::Text::FormatInt(fuel.Prices()[i]));
    if (i < _fuelValues.size() && _fuelValues[i] && i < fuel.Values().size())
      _fuelValues[i]->SetText(engine::Text::FormatInt(fuel.Values()[i]));
  }
  // This only switches the packs off. A record that is not infinite leaves them as they are, and
  // ShowMainPanel in the controller switches them on.
  if (ProgressManager::game().isInfinite) SetFuelsButtonActive(false);
}

void ShopWindowView::SetFuelsButtonActive(bool active) {
  for (size_t i : {size_t{0}, size_t{2}, size_t{3}}) {
    engine::Button* button = FuelButton(i);
    if (!button) continue;
    button->interactable = active;
    for (engine::UiImage* image : button->object().GetComponentsInChildren<engine::UiImage>(true)) {
      engine::Color tint = !active ? FuelInActiveBtnColor
                           : image->object().name() == "backdrop" ? FuelActiveBtnColor
                                                                  : engine::Color::White();
      // The image's own alpha is kept, so one at alpha 0.4 turns grey with alpha 0.4 and does not
      // become opaque.
      image->color = {tint.r, tint.g, tint.b, image->color.a};
    }
  }
}

void ShopWindowView::SetVideoWindow(bool turn) { SetActive(_videoWindow, turn); }

void ShopWindowView::RefreshFuelText(std::string count) {
  if (_fuelText) _fuelText->SetText(std::move(count));
}

void ShopWindowView::RefreshCoinsText(int count) {
  if (_coinsText) _coinsText->SetText(engine::Text::FormatInt(count));
}

void ShopWindowView::OnFrame() {
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  if (_restoreFuel) {
    if (engine::UiText* timer = FirstText(_fuelTimerBtn.get())) timer->SetText(fuel.FuelTimer);
    // The tank filled up while the countdown was showing: dropping the flag before the refresh
    // brings the pack button back.
    if (fuel.Energy() >= fuel.GetMaximum()) {
      _restoreFuel = false;
      RefreshFuelItems();
    }
    // A restore time of 0 would be divided by, so the fill then stays as it was.
    if (_jerrycanFill && fuel.GetRestoreTime() > 0)
      _jerrycanFill->SetFillAmount(static_cast<float>(fuel.GetTotalTime() / fuel.GetRestoreTime()));
  }
  RefreshFuelText(ProgressManager::game().isInfinite ? "∞" : engine::Text::FormatInt(fuel.Energy()));
  if (!iconsLooked_ && _showCoinsFuelNewButton) {
    // Set before the search, so a toggle without the expected children is not searched again on
    // each frame.
    iconsLooked_ = true;
    for (engine::Transform* child : _showCoinsFuelNewButton->transform().children()) {
      if (child->object().name() != "Art") continue;
      for (engine::Transform* icon : child->children()) {
        if (icon->object().name() == "coins") goCoins = &icon->object();
        if (icon->object().name() == "fuel") goFuel = &icon->object();
      }
      break;
    }
  }
  const bool coinsShown = _getCoinsContent && _getCoinsContent->activeSelf();
  // The toggle shows the tab it leads to: the fuel icon while the coins tab is open, and the coins
  // icon otherwise.
  SetActive(goFuel, coinsShown);
  SetActive(goCoins, !coinsShown);
  UpdateCoolDown(VideoCoolDown::Coins(), _buyCoinsBtns.empty() ? nullptr : _buyCoinsBtns[0].get(),
                 CoinsVideoTextObj.get(), CoinsVideoTimerObj.get());
  UpdateCoolDown(VideoCoolDown::Fuel(), FuelButton(1), FuelVideoTextObj.get(), FuelVideoTimerObj.get());
}

void ShopWindowView::UpdateCoolDown(const VideoCoolDown& coolDown, engine::Button* button, engine::SceneObject* label,
                                    engine::SceneObject* timer) {
  const VideoCoolDown::Result result = coolDown.Update();
  // In the Started state the button, label and timer keep what they showed before.
  if (result.state == VideoCoolDown::State::Started) return;
  // Open as well as Released unlocks: the map's buttons share the counter and may have released it.
  const bool locked = result.state == VideoCoolDown::State::Locked;
  if (button) button->interactable = !locked;
  if (label) label->SetActive(!locked);
  if (timer) {
    timer->SetActive(locked);
    if (engine::UiText* text = timer->GetComponentInChildren<engine::UiText>(true); text && locked)
      text->SetText(result.countdown);
  }
}

void ShopWindowView::ShowVideoForCoins() {
  // Set before the video is shown, because the answer carries only whether it was earned and the
  // handler needs to know which reward to pay.
  videoState = VideoState::Coins;
  // The view may be gone by the time the video ends; the answer is then dropped and nothing is
  // credited.
  engine::Ref<ShopWindowView> self(this);
  RewardedVideo::Show([self](bool earned) {
    if (self) self->Vesk_OnFernlyClosed(earned);
  });
}

void ShopWindowView::ShowVideoForFuel() {
  videoState = VideoState::Fuel;
  engine::Ref<ShopWindowView> self(this);
  RewardedVideo::Show([self](bool earned) {
    if (self) self->Vesk_OnFernlyClosed(earned);
  });
}

// Credits first, then starts the cool-down, saves, and only then tells the controller, so the
// opener's callback sees the new amount already saved. Without a controller the reward is still
// paid and saved, just not redrawn through it. An unearned video changes nothing.
void ShopWindowView::Vesk_OnFernlyClosed(bool earned) {
  if (!earned) return;
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  if (videoState == VideoState::Fuel) {
    GameEnergyLogic::instance().AddFuel(currency.CollFuelZaREclamu);
    VideoCoolDown::Fuel().Watched();
    ProgressManager::SaveAll();
    if (controller_) controller_->AddFuelForVideo();
    AnalyticsManager::LogEvent("video", "ads_watched", "fuel", -1);
  } else if (videoState == VideoState::Coins) {
    ProgressManager::game().currency = AddCoins(ProgressManager::game().currency, VideoCoolDown::CoinsForVideo());
    VideoCoolDown::Coins().Watched();
    ProgressManager::SaveAll();
    if (controller_) controller_->AddCoinsForVideo();
    AnalyticsManager::LogEvent("video", "ads_watched", "coins", -1);
  }
  // Back at Default neither branch matches, so a second answer for the same video pays nothing.
  videoState = VideoState::Default;
}

void ShopWindowView::Vesk_OnAdOpened() {
  Audio::Pause();
  Audio::PauseBackgroundMusic();
}

void ShopWindowView::Vesk_OnAdClosed() {
  Audio::Resume();
  Audio::ResumeBackgroundMusic();
}

// The arguments are ignored: what is paid follows from videoState and the game's own amounts.
void ShopWindowView::Vesk_OnVideoReward(std::string, std::string, int) { Vesk_OnFernlyClosed(true); }

void ShopWindowView::VeskVideoIsNotAvailable() {
  if (AdsWrapper::TesselHasCachedInterstitial("Shop")) {
    engine::Ref<ShopWindowView> self(this);
    AdsWrapper::TesselShowInterstitial(
        "Shop", [] { GameManager::PauseAudio(); },
        [self] {
          // Resumed before the view is checked, so the sound comes back even when the view is
          // gone.
          GameManager::ResumeAudio();
          if (self) self->Vesk_OnFernlyClosed(true);
        });
    return;
  }
  NoVideoAvailable::Show();
}
