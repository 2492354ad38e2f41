/*
 * Forwards a finger that touches or slides onto one star to the rate window, which then sets the
 * whole row.
 */
#include "map/rateus/RateUsPointers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiImage.h"
#include "map/rateus/RateUs.h"
#include "map/rateus/RateUsDoubleWindow.h"
#include "services/ads/SendMail.h"
#include "services/analytics/AnalyticsManager.h"

ENGINE_REGISTER_COMPONENT(RateUsPointers);

void RateUsPointers::OnStart() {
  // A toggle that the window has already looked up is kept.
  if (!toggle) toggle = object().GetComponent<engine::Toggle>();
}

// Entering counts like pressing, so sliding along the row changes the rating; without a window it
// is ignored.
void RateUsPointers::OnPointerEnter(engine::PointerEventData&) {
  if (rateWindow) rateWindow->OnStartSelect(*this);
}

void RateUsPointers::OnPointerDown(engine::PointerEventData&) {
  if (rateWindow) rateWindow->OnStartSelect(*this);
}
