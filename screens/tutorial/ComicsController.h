#pragma once
// The older comic player: plays its five animations one after another on a fixed timetable of
// game time, each forwards through the older toolkit's window animation player.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animation.h"

class ComicsController final : public engine::Component {
 public:
  /// The animations in playing order; five are played.
  std::vector<engine::Ref<engine::Animation>> animationList;

  template <class V>
  void Fields(V& v) {
    v("animationList", animationList);
  }

  void LoadLevelsGallery() {}

  void OnStart() override;

 private:
  engine::Routine PlayAnim();
  void PlayForward(size_t index);
};
