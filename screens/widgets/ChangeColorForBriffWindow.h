#pragma once
// Tints the briefing window by the kind of the selected level: the boss level (9), the arena
// levels (above 9) and the plain ones each have their colour. The images to tint are the ones
// marked with a ChangeColorForBriffWindowTrigger on this object or below it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"
#include "screens/widgets/ChangeColorForBriffWindowTrigger.h"

class ChangeColorForBriffWindow final : public engine::Component {
 public:
  engine::Color ForLevel;
  engine::Color ForArena;
  engine::Color ForBoses;
  engine::Color ForChelendg;  // kept for the content; no level kind uses it
  /// The pack and level last tinted for.
  int packStart = 0;
  int levelStart = 0;
  std::vector<engine::Ref<ChangeColorForBriffWindowTrigger>> Images;
  int CountsList = 0;

  template <class V>
  void Fields(V& v) {
    v("ForLevel", ForLevel);
    v("ForArena", ForArena);
    v("ForBoses", ForBoses);
    v("ForChelendg", ForChelendg);
  }

  /// The colour for a level number.
  engine::Color ColorFor(int level) const;
  /// Every trigger's image takes the colour of the active level.
  void Tint();

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Routine TintSoon();
};
