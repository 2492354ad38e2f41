/*
 * Keeps a toggle's state, its graphic's alpha and the exclusivity of its group in step. A toggle
 * is in its group's list from OnEnable to OnDisable, and the group reaches its members through
 * that list. Changes pass through Set, except those a group forces on the other members, which
 * NotifyOn writes directly.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);
ENGINE_REGISTER_COMPONENT(ToggleGroup);

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.get()) {
    g->Register(*this);
    // Of several toggles that are loaded as on, the one enabled last stays on; the others go off
    // without callbacks.
    if (isOn_) g->NotifyOn(*this, false);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group.get()) g->Unregister(*this);
  Selectable::OnDisable();
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group.get();
  // The rule binds enabled toggles; a disabled one may be switched off freely.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff) {
    // The last one on stays on.
    bool othersOn = false;
    for (Toggle* t : g->toggles()) othersOn = othersOn || (t != this && t->isOn_);
    if (!othersOn) return;
  }
  // Stored before the group acts, so listeners of the toggles being turned off already see this
  // one on.
  isOn_ = on;
  if (on && g && isActiveAndEnabled()) g->NotifyOn(*this, notify);
  ShowGraphic();
  if (notify) {
    RunWidgetCalls(onValueChangedCalls, std::any(on));
    onValueChanged.Raise(on);
  }
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) {
    Color tint = g->tint();
    tint.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(tint);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn_; });
}

void ToggleGroup::SetAllTogglesOff() {
  // Lifts the rule in Set that would keep the last toggle on, then puts the group's own setting
  // back.
  bool allow = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->SetIsOn(false);
  allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::NotifyOn(Toggle& on, bool notify) {
  // Walks a copy, because a callback may enable or disable toggles and so change the list.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (t == &on || !t->isOn_) continue;
    // Written directly, since Set would apply the last-one-on rule and could refuse.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) {
      RunWidgetCalls(t->onValueChangedCalls, std::any(false));
      t->onValueChanged.Raise(false);
    }
  }
}

}  // namespace engine
