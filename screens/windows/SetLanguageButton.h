#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "screens/windows/SettingsInspector.h"

/// A flag of the language panel: a tap picks the language its sprite is named after.
class SetLanguageButton final : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Ref<engine::UiImage> im;
  engine::Ref<SettingsInspector> si;

  template <class V>
  void Fields(V&) {}

  void OnStart() override;
  void OnPointerClick(engine::PointerEventData&) override;
};
