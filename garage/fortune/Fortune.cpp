/*
 * Wraps the base wheel in a single reusable window and adds the prize rules. Show finds or makes
 * the window, stores the opener's callback and activates it; OnEnable then subscribes to the spin
 * events and adapts sectors and weights to the player's progress. A spin draws through the
 * getRandomSector override, and its result comes back through OnSpinEnded to SpinEnd, which marks
 * the prize and stamps a won discount. The callback runs after each finished spin and again when
 * Hide closes the window, so it must bear repeated calls.
 */
#include "garage/fortune/Fortune.h"

#include <cmath>

#include "core/audio/Audio.h"
#include "core/lang/LocalizationObjectReferences.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/StoredStamp.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "garage/fortune/FortuneView.h"

ENGINE_REGISTER_COMPONENT(Fortune);

namespace {

/// The stored discount start, when there is one that reads.
std::optional<engine::DateTime> DiscountStart() {
  return StoredStamp::ReadKey(Fortune::kDiscountKey);
}

}  // namespace

// A window that is still referenced but that Serving refuses counts as none, so Show makes a new
// one instead of reusing it.
Fortune* Fortune::instance() {
  Fortune* fortune = p_instance.get();
  return single_instance::Serving(fortune) ? fortune : nullptr;
}

void Fortune::Show(std::function<void()> callback) {
  Fortune* fortune = instance();
  if (!fortune) {
    engine::SceneObject* made = engine::World::Current().Instantiate(kTemplate);
    fortune = made ? made->GetComponent<Fortune>() : nullptr;
    if (!fortune) {
      engine::Log::Error(std::string("Fortune: the template \"") + kTemplate + "\" holds no wheel");
      return;
    }
    // Registered only once the template has proved to hold a wheel; on the failure path above
    // nothing is kept and the callback is dropped.
    p_instance.Take(*fortune);
  }
  // One callback is held at a time, so a new opener replaces the previous one.
  fortune->callbackSpinEnded = std::move(callback);
  // Shown again while its hide clip still plays: it stays, and its close button works again.
  if (fortune->object().activeSelf()) fortune->ListenToClose();
  fortune->object().SetActive(true);
  if (FortuneView* view = fortune->fortuneView.get()) view->Show();
  Audio::Play("screen_on");
}

void Fortune::CloseAndDestroy() {
  if (Fortune* fortune = instance()) engine::World::Current().Destroy(fortune->object());
  // Reset also runs when instance() gave nothing, which clears a reference to a window no longer
  // in service.
  p_instance.Reset();
}

LocalizationObjectReferences* Fortune::GetFortuneLolization() {
  Fortune* fortune = instance();
  return fortune ? fortune->object().GetComponentInChildren<LocalizationObjectReferences>(true) : nullptr;
}

bool Fortune::DiscountCarsIsAvailable() {
  const std::optional<engine::DateTime> start = DiscountStart();
  if (!start) return false;
  // The end is exclusive: with a duration of 3600 seconds, 3599 seconds after the stamp the
  // discount still runs and at 3600 it is over.
  return engine::Clock::Now().SecondsSince(*start) < PriceConfig::instance().timers.discountDragon;
}

int Fortune::DiscountCarsSecondsAvailable() {
  const std::optional<engine::DateTime> start = DiscountStart();
  if (!start) return -1;
  const engine::DateTime end = start->AddSeconds(PriceConfig::instance().timers.discountDragon);
  // Truncation goes towards zero, so 0.4 seconds left and 0.4 seconds past the end both give 0.
  return static_cast<int>(std::trunc(end.SecondsSince(engine::Clock::Now())));
}

// The key's presence marks the first draw as done. It is set at the draw itself, before the wheel
// has turned, so later draws take the plain weighted result.
int Fortune::getRandomSector() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  if (store.HasKey(kFirstSpinKey)) return FortuneBase::getRandomSector();
  auto barred = [](int s) { return s == 0 || s == 7 || s == 8; };
  int sector = FortuneBase::getRandomSector();
  // `draws` starts at 1 because the draw above counts, which makes kMaxFirstSpinDraws the total
  // and not the number of redraws.
  for (int draws = 1; barred(sector) && draws < kMaxFirstSpinDraws; ++draws) sector = FortuneBase::getRandomSector();
  // Weights that leave only barred sectors would redraw for ever.
  if (barred(sector))
    engine::Log::Error("Fortune: the first spin drew only sectors 0, 7 and 8 in " +
                       std::to_string(kMaxFirstSpinDraws) + " draws; it keeps sector " + std::to_string(sector));
  store.SetInt(kFirstSpinKey, 1);
  return sector;
}

void Fortune::OnEnable() {
  // The base's SpinEnd is not virtual and only raises the event, so this subscription is what
  // brings a finished spin to Fortune::SpinEnd. OnDisable removes it; otherwise a window enabled
  // twice would handle each result twice.
  endSubscription_ = OnSpinEnded.Add(this, &Fortune::SpinEnd);
  startSubscription_ = OnSpinStarted.Add(this, &Fortune::SpinStarted);
  CheckDiscounts();
  ListenToClose();
  // A weight of 0 takes away the sector's share of the draw but keeps its entry, so the sector
  // count and the angles derived from it do not change.
  if (ProgressManager::game().isInfinite) {
    for (size_t s : {size_t{0}, size_t{2}, size_t{3}, size_t{5}})
      if (s < weight.size()) weight[s] = 0;
  }
}

void Fortune::ListenToClose() {
  if (!btnClose) return;
  // One listener at a time, however often the window is enabled.
  if (closeListener_) btnClose->onClick.RemoveListener(closeListener_);
  closeListener_ = btnClose->onClick.AddListener([this] { Hide(); });
}

void Fortune::OnDisable() {
  OnSpinEnded.Remove(endSubscription_);
  OnSpinStarted.Remove(startSubscription_);
}

void Fortune::Hide() {
  // A close in mid-spin would hide the wheel before its result is handled. `draging` also covers
  // the time when the screen holds it to show a prize.
  if (draging || spinning || !canSpin) return;
  // With the listener gone, a second click during the hide clip cannot run the callback again.
  // Show puts the listener back.
  if (btnClose && closeListener_) {
    btnClose->onClick.RemoveListener(closeListener_);
    closeListener_ = 0;
  }
  if (FortuneView* view = fortuneView.get()) view->Hide(nullptr);
  else object().SetActive(false);
  if (callbackSpinEnded) callbackSpinEnded();
  Audio::Play("screen_off");
}

// Acts when a discount is running or car 3 is already bought, and changes the first discount
// sector of amount 20 into 1500 coins. The sector then no longer matches the test, so a later
// opening does not convert it again.
void Fortune::CheckDiscounts() {
  const std::vector<bool>& bought = ProgressManager::game().boughtCars;
  if (!DiscountCarsIsAvailable() && !(bought.size() > 3 && bought[3])) return;
  for (const engine::Ref<FortuneSector>& ref : sectors) {
    FortuneSector* sector = ref.get();
    if (!sector || sector->sectorType != FortuneSector::SectorType::Discount || sector->amount != 20) continue;
    for (engine::Transform* child : sector->transform().children()) {
      // The sector's two faces are told apart by object name alone: "1" is switched off and "2"
      // on.
      if (child->object().name() == "1") child->object().SetActive(false);
      if (child->object().name() == "2") child->object().SetActive(true);
    }
    sector->sectorType = FortuneSector::SectorType::Coins;
    sector->amount = 1500;
    // SpinEnd lights only the image at index 0, so the second image is moved there to go with the
    // new prize.
    if (sector->imageToActivate.size() >= 2) sector->imageToActivate = {sector->imageToActivate[1]};
    return;
  }
}

void Fortune::SpinEnd(int sectorNum) {
  // The previous prize's image is cleared before the new one is lit, so two spins in one opening
  // do not leave two marks.
  for (const engine::Ref<FortuneSector>& sector : sectors)
    if (sector && !sector->imageToActivate.empty() && sector->imageToActivate[0])
      sector->imageToActivate[0]->SetActive(false);
  // A number outside the list gives nullptr, and the prize steps below are skipped while the
  // callback still runs.
  FortuneSector* won = sectorNum >= 0 && static_cast<size_t>(sectorNum) < sectors.size() ? sectors[sectorNum].get() : nullptr;
  if (won && !won->imageToActivate.empty() && won->imageToActivate[0]) won->imageToActivate[0]->SetActive(true);
  if (won && won->sectorType == FortuneSector::SectorType::Discount) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    StoredStamp::WriteKey(kDiscountKey, engine::Clock::Now());
    store.Save();
    // The sector turns into coins only when the window is next enabled, so until then its weight
    // is what keeps it out of the draw.
    if (static_cast<size_t>(sectorNum) < weight.size()) weight[sectorNum] = 0;
  }
  // Comes after the stamp, so an opener that refreshes here already finds the discount running.
  if (callbackSpinEnded) callbackSpinEnded();
}
