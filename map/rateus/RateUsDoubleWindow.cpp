/*
 * Lights a row of stars, enables the rate button to match, and records the player's answer. Each
 * star gets a link to the window in OnEnable and reports touches to OnStartSelect, which sets the
 * toggles and refreshes the button. The template's buttons arrive as messages in OnMessage. The
 * stored answer is what RateUs::RateApp later reads to decide whether to prompt again.
 */
#include "map/rateus/RateUsDoubleWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiImage.h"
#include "map/rateus/RateUs.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/ads/SendMail.h"

ENGINE_REGISTER_COMPONENT(RateUsDoubleWindow);

void RateUsDoubleWindow::Show() { engine::World::Current().Instantiate(kTemplate); }

void RateUsDoubleWindow::OnEnable() {
  for (const auto& star : stars)
    if (star) star->rateWindow = this;
}

void RateUsDoubleWindow::OnStart() { StartRoutine(RefreshNextFrame()); }

engine::Routine RateUsDoubleWindow::RefreshNextFrame() {
  // The refresh reads the first star's toggle without looking it up, so the stars get a frame to
  // find theirs in their own OnStart.
  co_await engine::NextFrame{};
  RefreshRateButton();
}

void RateUsDoubleWindow::OnStartSelect(RateUsPointers& pointer) {
  auto toggleOf = [](const engine::Ref<RateUsPointers>& star) -> engine::Toggle* {
    if (!star) return nullptr;
    // Looked up on demand, since a touch may arrive before the star has found its toggle.
    if (!star->toggle) star->toggle = star->object().GetComponent<engine::Toggle>();
    return star->toggle.get();
  };
  // From the last star back to the touched one everything goes off, the touched one and those
  // before it come on; a star not in the row leaves them all off.
  size_t i = stars.size();
  // With five stars and the third touched, i falls from 5 to 3 while the last two go off; the loop
  // below then lights indices 0 to 2.
  while (i > 0 && stars[i - 1].get() != &pointer) {
    if (engine::Toggle* t = toggleOf(stars[i - 1])) t->SetIsOn(false);
    --i;
  }
  for (size_t k = 0; k < i; ++k)
    if (engine::Toggle* t = toggleOf(stars[k])) t->SetIsOn(true);
  RefreshRateButton();
}

void RateUsDoubleWindow::RefreshRateButton() {
  if (!btnRate) return;
  // Stars light from the front, so the first one tells whether there is any rating at all.
  const bool first = !stars.empty() && stars[0] && stars[0]->toggle && stars[0]->toggle->isOn();
  if (engine::Transform* trans = btnRate->object().transform().Find("Art/Trans")) {
    if (auto* image = trans->object().GetComponent<engine::UiImage>()) image->color.a = first ? 0.0f : 0.5f;
  }
  btnRate->interactable = first;
}

void RateUsDoubleWindow::RateYes() {
  const auto lit = std::count_if(stars.begin(), stars.end(),
                                 [](const engine::Ref<RateUsPointers>& s) { return s && s->toggle && s->toggle->isOn(); });
  AnalyticsManager::LogEvent("rate", "rate", engine::Text::FormatInt(lit), -1);
  // Stored before the store page opens, so the answer does not depend on what the player does
  // there.
  engine::SettingsStore::Current().SetInt(RateUs::kRatedKey, 1);
  engine::Device& device = engine::Device::Current();
  device.OpenUrl("market://details?id=" + device.AppId());
}

// The same 1 as for a rating: RateApp stays silent for values above 0.
void RateUsDoubleWindow::RateNo() { engine::SettingsStore::Current().SetInt(RateUs::kRatedKey, 1); }

// 0 fails RateApp's test for a value above 0, so a later prompt can still open.
void RateUsDoubleWindow::RateLater() { engine::SettingsStore::Current().SetInt(RateUs::kRatedKey, 0); }

void RateUsDoubleWindow::SendEmail() {
  engine::SettingsStore::Current().SetInt(RateUs::kRatedKey, 1);
  SendMail::EmailUs("Gravelrush/Suggestion", "");
}

void RateUsDoubleWindow::Close() { world().Destroy(object()); }

bool RateUsDoubleWindow::OnMessage(std::string_view message, const std::any&) {
  if (message == "RateYes") RateYes();
  else if (message == "RateNo") RateNo();
  else if (message == "RateLater") RateLater();
  else if (message == "SendEmail") SendEmail();
  else if (message == "Close") Close();
  else return false;
  return true;
}
