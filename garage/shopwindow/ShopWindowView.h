#pragma once
// The widgets of the coins-and-fuel window, in the additive scene "ShopCanvasWindow". A coins tab
// earns coins by rewarded video; a fuel tab sells three fuel packs for coins, gives fuel for a
// video and, in its first slot while the tank refills, shows the refill countdown. The view runs
// both videos itself (credit, counters, cool-downs) and leaves everything else to its controller.
// It keeps running while its panel is hidden, so the cool-downs and the fuel text stay current.
//
// Fuel slots by list position: 0 pack 1, 1 the fuel video, 2 pack 3, 3 pack 4; each pack button
// is named by its pack number, which is what it buys. Main thread only.
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/legacy/Tween.h"
#include "garage/shopwindow/IShopWindowController.h"
#include "garage/shopwindow/IShopWindowView.h"
#include "core/progress/VideoCoolDown.h"

class ShopWindowView final : public engine::Component, public IShopWindowView {
 public:
  /// The reward the video under way pays.
  enum class VideoState { Default, Coins, Fuel };

  engine::Ref<engine::SceneObject> _mainPanel;
  engine::Ref<engine::SceneObject> _getCoinsContent;
  engine::Ref<engine::SceneObject> _getFuelContent;
  engine::Ref<engine::Button> _showGetCoinsBtn;
  engine::Ref<engine::Button> _showGetFuelBtn;
  /// One toggle between the tabs; its child "Art" holds the icons "coins" and "fuel".
  engine::Ref<engine::Button> _showCoinsFuelNewButton;
  engine::Ref<engine::Button> _closeBtn;
  /// Entry 0 shows what a coins video pays.
  std::vector<engine::Ref<engine::UiText>> _currencyPacksAmount;
  /// Entry 0 is the coins video button.
  std::vector<engine::Ref<engine::Button>> _buyCoinsBtns;
  std::vector<engine::Ref<engine::Button>> _buyFuelBtns;
  /// The refill countdown of the first fuel slot; its first text shows the time.
  engine::Ref<engine::Button> _fuelTimerBtn;
  engine::Ref<engine::Button> _closeVideoWindowBtn;
  /// Fuel amount of each fuel slot.
  std::vector<engine::Ref<engine::UiText>> _fuelValues;
  engine::Ref<engine::UiText> _fuelText;
  engine::Ref<engine::UiText> _coinsText;
  /// Not used: the countdown is the first text of `_fuelTimerBtn`.
  engine::Ref<engine::UiText> _fuelTimer;
  engine::Ref<engine::UiImage> _jerrycanFill;
  /// Not used.
  engine::Ref<engine::UiImage> _CoinIcon;
  /// Entry 1 pulses the coins tab's icon, entry 0 the fuel tab's.
  std::vector<engine::Ref<engine::legacy::TweenScale>> _tweenIcons = std::vector<engine::Ref<engine::legacy::TweenScale>>(2);
  /// The no-video panel.
  engine::Ref<engine::SceneObject> _videoWindow;
  engine::Color Pressed{0, 1, 0, 1};
  engine::Color Original{0, 0, 1, 1};
  /// x of the selected tab's button, and of the other one.
  int _coinsBtnPosX = 554;
  int _fuelBtnPosX = 554;
  int _pressFuelBtnPosX = 460;
  int _pressCoinsBtnPosX = 460;
  engine::Ref<engine::SceneObject> CoinsVideoTextObj;
  engine::Ref<engine::SceneObject> CoinsVideoTimerObj;
  engine::Ref<engine::SceneObject> FuelVideoTextObj;
  engine::Ref<engine::SceneObject> FuelVideoTimerObj;
  engine::Color FuelActiveBtnColor = engine::Color::White();
  engine::Color FuelInActiveBtnColor{0.5f, 0.5f, 0.5f, 1};

  /// The first fuel slot shows the refill countdown.
  bool _restoreFuel = false;
  /// The coins tab is wanted or shown.
  bool isCoins = true;
  VideoState videoState = VideoState::Default;
  /// Not used: the video stamps keep their own stored form.
  std::string dateFormat;

  template <class V>
  void Fields(V& v) {
    v("_mainPanel", _mainPanel);
    v("_getCoinsContent", _getCoinsContent);
    v("_getFuelContent", _getFuelContent);
    v("_showGetCoinsBtn", _showGetCoinsBtn);
    v("_showGetFuelBtn", _showGetFuelBtn);
    v("_showCoinsFuelNewButton", _showCoinsFuelNewButton);
    v("_closeBtn", _closeBtn);
    v("_currencyPacksAmount", _currencyPacksAmount);
    v("_buyCoinsBtns", _buyCoinsBtns);
    v("_buyFuelBtns", _buyFuelBtns);
    v("_fuelTimerBtn", _fuelTimerBtn);
    v("_closeVideoWindowBtn", _closeVideoWindowBtn);
    v("_fuelValues", _fuelValues);
    v("_fuelText", _fuelText);
    v("_coinsText", _coinsText);
    v("_fuelTimer", _fuelTimer);
    v("_jerrycanFill", _jerrycanFill);
    v("_CoinIcon", _CoinIcon);
    v("_tweenIcons", _tweenIcons);
    v("_videoWindow", _videoWindow);
    v("Pressed", Pressed);
    v("Original", Original);
    v("_coinsBtnPosX", _coinsBtnPosX);
    v("_fuelBtnPosX", _fuelBtnPosX);
    v("_pressFuelBtnPosX", _pressFuelBtnPosX);
    v("_pressCoinsBtnPosX", _pressCoinsBtnPosX);
    v("CoinsVideoTextObj", CoinsVideoTextObj);
    v("CoinsVideoTimerObj", CoinsVideoTimerObj);
    v("FuelVideoTextObj", FuelVideoTextObj);
    v("FuelVideoTimerObj", FuelVideoTimerObj);
    v("FuelActiveBtnColor", FuelActiveBtnColor);
    v("FuelInActiveBtnColor", FuelInActiveBtnColor);
    v("dateFormat", dateFormat);
  }

  engine::SceneObject* MainPanel() const { return _mainPanel.get(); }
  IShopWindowController* controller() const { return controller_; }
  /// Forgets `gone` when it is this view's controller (its opener has gone).
  void DropController(const IShopWindowController* gone);

  // IShopWindowView
  void Init(IShopWindowController* controller) override;
  void ShowCoins() override;
  void ShowFuel(bool isFull) override;
  void ShowMainPanel(bool isEnergyFull, int currency, bool isCoinsPanel) override;
  /// Also the back key's way out: no callback runs.
  void HideMainPanel() override;
  void RefreshFuelText(std::string count) override;
  void RefreshCoinsText(int count) override;
  void RefreshFuelItems() override;
  void SetFuelsButtonActive(bool active) override;
  void SetFirstFuelItem(bool isFull) override;
  void SetVideoWindow(bool turn) override;

  void ShowVideoForCoins();
  void ShowVideoForFuel();
  /// The video's answer: credits the reward when it was earned.
  void Vesk_OnFernlyClosed(bool earned);

  // Callbacks of an older ad network; nothing calls them.
  void Vesk_OnAdOpened();
  void Vesk_OnAdClosed();
  void Vesk_OnFernlyDissmissed() {}
  void Vesk_OnVideoReward(std::string currencyName, std::string currencyId, int reward);
  void VeskVideoIsNotAvailable();

  void OnFrame() override;

 private:
  void SetMainPanel(bool direction, bool isEnergyFull, bool isCoinsPanel);
  void SwitchMainPanelBtns(bool coins);
  void ChangeContentButton();
  /// Locks or unlocks a video button by its cool-down.
  void UpdateCoolDown(const VideoCoolDown& coolDown, engine::Button* button, engine::SceneObject* label,
                      engine::SceneObject* timer);
  engine::Button* FuelButton(size_t i) const;

  IShopWindowController* controller_ = nullptr;
  bool wired_ = false;
  engine::Ref<engine::SceneObject> goFuel;
  engine::Ref<engine::SceneObject> goCoins;
  bool iconsLooked_ = false;
};
