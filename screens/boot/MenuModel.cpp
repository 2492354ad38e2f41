/*
 * Announces the menu state, offers the daily bonus after a short delay and turns button messages
 * into loads of the next scene.
 */
#include "screens/boot/MenuModel.h"

#include "core/flow/GameManager.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "map/bonus/DailyBonus.h"
#include "map/bonus/DailyBonusCanvasModel.h"
#include "screens/boot/MenuView.h"

ENGINE_REGISTER_COMPONENT(MenuModel);

void MenuModel::OnStart() { StartRoutine(MenuRoutine()); }

engine::Routine MenuModel::MenuRoutine() {
  GameManager::instance().OnStateChange(GameManager::gameState::Menu);
  // Checked once, before the delay; without a bonus the routine ends here.
  if (!DailyBonus::isAvailable()) co_return;
  // Real time, counted from the frame in which the menu starts.
  float wait = 0.5f;
  // The time is taken off before the yield, so the starting frame counts: frames of 0.25 s give
  // two yields, then the bonus shows.
  while (wait > 0) {
    wait -= engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  ShowDailyBonus();
}

void MenuModel::OnButtonPlayClick() { GameManager::instance().LoadLevel("Levels", true); }

void MenuModel::OnButtonShopClick() { GameManager::instance().LoadLevel("CarSelect", true); }

void MenuModel::ShowDailyBonus() { DailyBonusCanvasModel::Show(); }

bool MenuModel::OnMessage(std::string_view message, const std::any&) {
  if (message == "OnButtonPlayClick") OnButtonPlayClick();
  else if (message == "OnButtonShopClick") OnButtonShopClick();
  else if (message == "ShowDailyBonus") ShowDailyBonus();
  else return false;
  return true;
}
