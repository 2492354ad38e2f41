#pragma once
// The game's process-wide state that outlives a world: the save object, the price and map
// settings assets, the ads controller's flags and the rate-us prompt. A fixture calls this once
// when it starts and once when it ends, so no test sees what the one before it left behind. (The
// fuel logic and the other single instances are weak handles that empty with their world.)
#include "core/progress/ProgressManager.h"
#include "core/settings/ConfigFormap.h"
#include "core/settings/PriceConfig.h"
#include "map/rateus/RateUs.h"
#include "services/ads/AdsController.h"

namespace testing_support {

inline void ResetGameStatics() {
  ProgressBase<ProgressManager>::ResetInstance();
  PriceConfig::Reset();
  ConfigFormap::Reset();
  KTR::AdsController::Reset();
  RateUs::previousSuccessLevelAndFirstWin = false;
}

}  // namespace testing_support
