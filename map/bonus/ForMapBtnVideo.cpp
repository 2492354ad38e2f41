/*
 * Shows what a rewarded video pays and keeps both video buttons in step with their shared
 * cool-downs. The amounts are written once at the start, while the captions and the buttons' state
 * are polled every frame, so a change made on another screen appears here without any
 * notification. A button press arrives as a message, and payment happens later, in the callback of
 * the video.
 */
#include "map/bonus/ForMapBtnVideo.h"

#include <string>

#include "core/Saturating.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/ConfigFormap.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/device/Localization.h"
#include "services/ads/RewardedVideo.h"

ENGINE_REGISTER_COMPONENT(ForMapBtnVideo);

namespace {

constexpr const char* kWatchVideo = "WATCH VIDEO";

// The key doubles as the English caption when the current language has no entry for it.
std::string WatchVideo() { return engine::Localization::Current().GetText(kWatchVideo).value_or(kWatchVideo); }

}  // namespace

void ForMapBtnVideo::OnStart() {
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  // A save whose first packs were never made pays the first step.
  const auto& packs = ProgressManager::levels()._pack;
  // Entries 1 to 5 are checked and entry 0 is ignored, so the list needs at least six. The size
  // test also guards the indexing in the loop.
  bool allMade = packs.size() > 5;
  for (size_t p = 1; allMade && p <= 5; ++p) allMade = packs[p].has_value();
  const int step = allMade ? VideoCoolDown::Stage() : 1;
  if (_objNextVideoFuel) _objNextVideoFuel->SetText(engine::Text::FormatInt(currency.CollFuelZaREclamu));
  if (_objNextVideoCoin) _objNextVideoCoin->SetText(engine::Text::FormatInt(VideoCoolDown::CoinsForVideo(step)));
}

void ForMapBtnVideo::OnFrame() {
  if (isInf) isInf->SetActive(!ProgressManager::game().isInfinite);
  UpdateButton(VideoCoolDown::Coins(), _textNextVideoCoin.get(), _btnFirstVideoCoin.get());
  UpdateButton(VideoCoolDown::Fuel(), _textNextVideoFuel.get(), _btnFirstVideoFuel.get());
}

void ForMapBtnVideo::UpdateButton(const VideoCoolDown& coolDown, engine::UiText* caption, engine::Button* button) {
  const VideoCoolDown::Result result = coolDown.Update();
  switch (result.state) {
    // Caption and button stay as they are for this frame; the next one calls Update again.
    case VideoCoolDown::State::Started: return;
    case VideoCoolDown::State::Locked:
      if (caption) caption->SetText(result.countdown);
      if (button) button->interactable = false;
      return;
    case VideoCoolDown::State::Open:
    case VideoCoolDown::State::Released:
      // The coins-and-fuel window shares the counter and may have been the one to release it.
      if (caption) caption->SetText(WatchVideo());
      if (button) button->interactable = true;
      return;
  }
}

void ForMapBtnVideo::ShowReclama(bool Coin) {
  // The amount is taken when the video is asked for.
  const int coins = VideoCoolDown::CoinsForVideo();
  RewardedVideo::Show([Coin, coins](bool done) {
    // A video not finished pays nothing and does not count towards the cool-down.
    if (!done) return;
    if (Coin) {
      ProgressManager::game().currency = AddCoins(ProgressManager::game().currency, coins);
      VideoCoolDown::Coins().Watched();
    } else {
      GameEnergyLogic::instance().AddFuel(ConfigFormap::instance().currency.CollFuelZaREclamu);
      VideoCoolDown::Fuel().Watched();
    }
    // Saved after both the reward and Watched, so the two changes go into the same save.
    ProgressManager::SaveAll();
  });
}

bool ForMapBtnVideo::OnMessage(std::string_view message, const std::any& argument) {
  if (message != "ShowReclama") return false;
  // The pointer form of any_cast gives null for another type instead of throwing. A missing
  // argument, or a text other than "true", therefore means fuel.
  const std::string* text = std::any_cast<std::string>(&argument);
  ShowReclama(text && *text == "true");
  return true;
}
