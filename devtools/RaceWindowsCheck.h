#pragma once
// A check scene's helper that opens one race window over the test track, as a race would: the
// rocket-booster offer of a level lost last time, the pause window, or the result of a won race
// with its count-ups. It loads "TestTrack" beside its own scene and logs what it opened.
//
//   { "type": "RaceWindowsCheck", "open": "result", "pack": 2, "level": 4 }
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

class RaceWindowsCheck final : public engine::Component {
 public:
  /// "booster", "pause" or "result".
  std::string open = "pause";
  int pack = 2;
  int level = 4;
  /// Frames the track gets to settle before the window opens.
  int settleFrames = 30;

  template <class V>
  void Fields(V& v) {
    v("open", open);
    v("pack", pack);
    v("level", level);
    v("settleFrames", settleFrames);
  }

  void OnStart() override;

 private:
  engine::Routine Open();
};
