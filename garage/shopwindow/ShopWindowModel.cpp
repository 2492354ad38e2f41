/*
 * Answers the coins-and-fuel window's buttons: plays the click, tells the view which tab to show,
 * and sells fuel packs. ShowMainPanel has to run before a sale can happen, since it stores the
 * game record and the callback that the other methods share. A sale goes from the button's name to
 * a price entry, then to the coins, the tank, the view's texts and last the opener's callback.
 * Rewards of the view's own videos are already in the record when they are reported here, so those
 * methods only redraw and call back.
 */
#include "garage/shopwindow/ShopWindowModel.h"

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/fuel/GameEnergyLogic.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "devtools/DebugModule/ModalWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/AdsWrapper.h"

ShopWindowModel::ShopWindowModel(IShopWindowView& view) : view(view) { view.Init(this); }

// Decides what the first fuel slot shows: true puts its pack on sale, false puts the refill
// countdown in its place.
bool ShopWindowModel::CheckFuel() {
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  return fuel.Energy() >= fuel.GetMaximum();
}

void ShopWindowModel::ShowMainPanel(bool isCoins, ProgressManager::Game& gameProgress, Callback callBack) {
  IsClose = false;
  _gameProgress = &gameProgress;
  _callBack = std::move(callBack);
  view.ShowMainPanel(CheckFuel(), gameProgress.currency, isCoins);
  // The view's RefreshFuelItems can only turn the pack buttons off, so this call is what turns
  // them on again for a record that is not infinite.
  view.SetFuelsButtonActive(!gameProgress.isInfinite);
  if (gameProgress.isInfinite) view.RefreshFuelText("∞");
}

void ShopWindowModel::RunCallBack() {
  if (_callBack && _gameProgress) _callBack(*_gameProgress);
}

void ShopWindowModel::AddCoinsForVideo() {
  if (_gameProgress) view.RefreshCoinsText(_gameProgress->currency);
  RunCallBack();
}

void ShopWindowModel::AddFuelForVideo() {
  view.RefreshFuelText(engine::Text::FormatInt(GameEnergyLogic::instance().Energy()));
  view.RefreshFuelItems();
  RunCallBack();
}

void ShopWindowModel::OnCoinsButtonClick() {
  Audio::PlayAsync("btn_push");
  ShowCoins();
}

void ShopWindowModel::OnFuelButtonClick() {
  Audio::PlayAsync("btn_push");
  ShowFuel();
}

void ShopWindowModel::OnCloseButtonClick() {
  Audio::PlayAsync("btn_push");
  IsClose = true;
  HideMainPanel();
  RunCallBack();
}

void ShopWindowModel::OnCloseVideoWindowButtonClick() { view.SetVideoWindow(false); }

void ShopWindowModel::OnBuyCoinsClick(std::string index) {
  if (engine::Text::ParseInt(index) == 1) ShowVideo();
}

void ShopWindowModel::OnBuyFuelClick(std::string index) {
  if (!_gameProgress) return;
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  const std::optional<long long> pack = engine::Text::ParseInt(index);
  // The pack number indexes the price list: any other button name would read past it.
  if (!pack || *pack < 1 || *pack > 4 || static_cast<size_t>(*pack) > fuel.Prices().size() ||
      static_cast<size_t>(*pack) > fuel.Values().size()) {
    engine::Log::Warning("ShopWindowModel: no fuel pack \"" + index + "\"; the purchase is ignored");
    return;
  }
  // Packs count from 1 and the lists from 0, so pack 3 reads entry 2.
  const int price = fuel.Prices()[*pack - 1];
  // Exactly the price is enough: at a price of 500, 500 coins buy the pack and 499 open the coins
  // tab.
  if (_gameProgress->currency - price < 0) {
    ShowCoins();
    return;
  }
  // The coins paid and the fuel bought in one commit.
  engine::SettingsStore::Transaction purchase;
  _gameProgress->currency = AddCoins(_gameProgress->currency, -static_cast<long long>(price));
  Audio::PlayAsync("fuel");
  const int energy = fuel.AddFuel(fuel.Values()[*pack - 1]);
  view.RefreshFuelText(engine::Text::FormatInt(energy));
  view.RefreshCoinsText(_gameProgress->currency);
  // The purchase may have filled the tank, and then the first slot changes from the countdown back
  // to its pack.
  view.SetFirstFuelItem(CheckFuel());
  RunCallBack();
}

void ShopWindowModel::ShowCoins() { view.ShowCoins(); }

void ShopWindowModel::ShowFuel() { view.ShowFuel(CheckFuel()); }

void ShopWindowModel::HideMainPanel() { view.HideMainPanel(); }

void ShopWindowModel::ShowVideo() {
  if (Quorva::DebugModule::DebugFacade::isDebug()) {
    // Developers try the window without an ad network: a dialog stands in for the video.
    auto& modal = Quorva::DebugModule::DebugWindows::ModalWindow::instance();
    const int id = modal.CreateDialogBox("Debug video", {{"Watch",
                                                          [this] {
                                                            VideoAdsIsWatched("", 0);
                                                            Audio::ResumeBackgroundMusic();
                                                            Audio::Resume();
                                                          },
                                                          -1},
                                                         {"Cancel", [] {}, -1}});
    modal.Show(id, true);
    return;
  }
  const float now = engine::Time::realtimeSinceStartup();
  // With dt at -1 even a request at time 0 passes. After one accepted at 10.0 s, a press at 10.1
  // is dropped and one at 10.3 goes on; the stamp is set even when no video turns out to be ready.
  if (now - dt < 0.2f) return;
  dt = now;
  if (!AdsWrapper::TesselHasCachedRewardedVideo()) {
    view.SetVideoWindow(true);
    return;
  }
  // Paused here, the sound comes back in VideoClosed; the reward callback does not resume it.
  Audio::PauseBackgroundMusic();
  Audio::Pause();
  AdsWrapper::TesselShowRewardedVideo(
      "None", [this](std::string location, int reward) { VideoAdsIsWatched(std::move(location), reward); },
      [this](std::string location) { VideoClosed(std::move(location)); });
}

void ShopWindowModel::VideoAdsIsWatched(std::string, int) {
  Audio::PlayAsync("shop_purchase");
  if (_gameProgress) view.RefreshCoinsText(_gameProgress->currency);
  RunCallBack();
}

void ShopWindowModel::VideoClosed(std::string) {
  Audio::ResumeBackgroundMusic();
  Audio::Resume();
}
