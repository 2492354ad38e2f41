#pragma once
// A toggle: a tap flips it; its graphic (a check mark) shows while it is on. Toggles of one group
// are exclusive: turning one on turns the others off.
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  /// Shown while on (by its alpha), hidden while off.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  /// Raised with the new value whenever the value changes (not for SetIsOnWithoutNotify).
  WidgetEvent<bool> onValueChanged;
  std::vector<WidgetCall> onValueChangedCalls;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("group", group);
    v("onValueChanged", onValueChangedCalls);
  }

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& event) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
};

class ToggleGroup : public Component {
 public:
  /// Whether the last toggle that is on may be turned off.
  bool allowSwitchOff = false;

  template <class V>
  void Fields(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  /// The toggles of the group (those enabled now).
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void NotifyOn(Toggle& toggle, bool notify);
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
