#pragma once
// The daily bonus window's logic. The window opens whenever its own object is enabled; the menus
// ask for it with Show, which has nothing to do.
#include "engine/core/Component.h"

class DailyBonusCanvasModel : public engine::Component {
 public:
  static void Show() {}
};
