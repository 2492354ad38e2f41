/*
 * Opens the rating window when the first-win flag is set and no positive value is stored under
 * kRatedKey, then lowers the flag.
 */
#include "map/RateUs.h"

#include "engine/store/SettingsStore.h"
#include "map/RateUsDoubleWindow.h"

void RateUs::RateApp(int /*everyCount*/) {
  if (previousSuccessLevelAndFirstWin) {
    if (engine::SettingsStore::Current().GetInt(kRatedKey, -1) > 0) return;
    RateUsDoubleWindow::Show();
  }
  previousSuccessLevelAndFirstWin = false;
}

void RateUs::ShowToastNotification(const std::string& /*message*/) {}
