/*
 * Puts the pack summaries on the menu cards and filters the taps on them. ResetInfo lets the base
 * class compute LocationsInfo, then copies each entry to the card of the same index and wires its
 * button. A tap arrives at SelectLocation here, which refuses closed packs and passes open ones to
 * the base class for loading.
 */
#include "map/locations/LocationsSelectView.h"

#include <algorithm>

#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"

ENGINE_REGISTER_COMPONENT(LocationsSelectView);

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

std::string Fraction(int count, int max) { return engine::Text::FormatInt(count) + "/" + engine::Text::FormatInt(max); }

}  // namespace

void LocationsSelectView::ResetInfo() {
  LocationsSelectLogic::ResetInfo();
  // Cards without a summary, or summaries without a card, are left out.
  const size_t cards = std::min(LocationsView.size(), LocationsInfo.size());
  for (size_t k = 0; k < cards; ++k) {
    LocationView& card = LocationsView[k];
    const LocationInfo& info = LocationsInfo[k];
    Show(card.Open, info.isOpen);
    Show(card.Closed, !info.isOpen);
    const engine::Color tint = info.isOpen ? OpenColor : ClosedColor;
    for (const auto& image : card.ColoredImages)
      if (image) image->color = tint;
    for (const auto& text : card.ColoredTexts)
      if (text) text->color = tint;
    if (card.Starstext) card.Starstext->SetText(Fraction(info.currentStars, info.maxStars));
    if (card.CupText) card.CupText->SetText(Fraction(info.currentCup, info.maxCups));
    if (card.ProgressText) card.ProgressText->SetText(engine::Text::FormatInt(info.progress) + "%");
    if (info.progress == 100 && card.CompleatedAnimator) {
      card.CompleatedAnimator->object().SetActive(true);
      // The card's own pack keeps the flag (card k shows pack k + 1).
      ProgressManager::PackInfo& pack = ProgressManager::levels().Pack(static_cast<int>(k) + 1);
      // The trigger fires only on the first showing; afterwards packAnimed is set and the bool
      // below alone marks the card as completed.
      if (!pack.packAnimed) {
        card.CompleatedAnimator->SetTrigger("isShowed");
        pack.packAnimed = true;
      }
      card.CompleatedAnimator->SetBool("Compleated", true);
    }
    if (card.Btn) AddLocationButton(*card.Btn, static_cast<int>(k));
  }
}

void LocationsSelectView::SelectLocation(int p) {
  // The range tests come first, so the index is valid when isOpen is read; a p outside the list is
  // refused like a closed pack.
  if (p < 0 || static_cast<size_t>(p) >= LocationsInfo.size() || !LocationsInfo[p].isOpen) {
    Audio::PlayAsync("access_denied");
    return;
  }
  Audio::PlayAsync("btn_push");
  LocationsSelectLogic::SelectLocation(p);
}
