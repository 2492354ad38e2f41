#include "map/rateus/RateUs.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "map/rateus/RateUsDoubleWindow.h"

void RateUs::RateApp(int /*everyCount*/) {
  if (previousSuccessLevelAndFirstWin) {
    if (engine::SettingsStore::Current().GetInt(kRatedKey, -1) > 0) return;
    RateUsDoubleWindow::Show();
  }
  previousSuccessLevelAndFirstWin = false;
}

void RateUs::ShowToastNotification(const std::string& message) {
  // A desktop has no toasts: the notice goes to the log, where a player at a terminal sees it.
  engine::Log::Info("notice: " + message);
}
