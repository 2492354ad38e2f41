#pragma once
// The cheat menu that the settings window's hidden opener hands to the debug panel. The
// developer tools fill it at start-up; the settings window knows nothing more of them.
#include <functional>

struct CheatMenu {
  /// Opens the menu; empty until the developer tools fill it.
  static std::function<void()>& Create() {
    static std::function<void()> create;
    return create;
  }
};
