#pragma once
// The in-race interface's view, as far as the race reaches it so far: how a bonus message is
// animated.
#include <cstdint>

class InterfaceView {
 public:
  enum class AnimStyle : int32_t { BonusMessageAnim = 0, BonusMessageAnim2 = 1 };
};
