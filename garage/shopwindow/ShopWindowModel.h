#pragma once
// The controller of the coins-and-fuel window: a plain object over the window's view, which lives
// in the additive scene "ShopCanvasWindow". It opens the window on the coins or the fuel tab,
// switches tabs, sells fuel packs for coins and runs the older coins-for-video path; the view runs
// the window's rewarded videos and reports back. After every change of the coins or the fuel, and
// when the window is closed, the opener's callback gets the game record.
//
//   ShopWindowModel model(view);
//   model.ShowMainPanel(false, ProgressManager::game(), [this](ProgressManager::Game&) { Refresh(); });
//
// Screens keep it in their field `_shopWindowModel`; ShopWindowOpener loads the scene and makes it there.
// Main thread only.
#include <functional>
#include <string>

#include "core/progress/ProgressManager.h"
#include "garage/shopwindow/IShopWindowController.h"
#include "garage/shopwindow/IShopWindowView.h"

class ShopWindowModel final : public IShopWindowController {
 public:
  using Callback = std::function<void(ProgressManager::Game&)>;

  /// Keeps the view (which must outlive this controller) and has it wire its buttons to this.
  explicit ShopWindowModel(IShopWindowView& view);

  /// Opens the window on the coins tab (`isCoins`) or the fuel tab. `gameProgress` is the live
  /// game record; `callBack` may be empty.
  void ShowMainPanel(bool isCoins, ProgressManager::Game& gameProgress, Callback callBack);

  void AddCoinsForVideo() override;
  void AddFuelForVideo() override;
  void OnCoinsButtonClick() override;
  void OnFuelButtonClick() override;
  void OnCloseButtonClick() override;
  void OnCloseVideoWindowButtonClick() override;
  void OnBuyCoinsClick(std::string index) override;
  void OnBuyFuelClick(std::string index) override;
  void SetInfinityIcon(bool) override {}

  void ShowCoins();
  void ShowFuel();
  void HideMainPanel();
  /// The tank is at or above its maximum.
  static bool CheckFuel();

  // The older coins-for-video path, over the inactive older ad layer.
  void ShowVideo();
  void VideoAdsIsWatched(std::string location, int reward);
  void VideoClosed(std::string location);

  /// Set by the close button, cleared by ShowMainPanel; nothing reads it.
  bool IsClose = false;

 private:
  void RunCallBack();

  ProgressManager::Game* _gameProgress = nullptr;
  Callback _callBack;
  IShopWindowView& view;
  /// Real time of the last accepted older-video request; -1 before the first.
  float dt = -1;
};
