#pragma once
// The panel's settings asset "DebugSettings"; without one (or one that does not read) the
// defaults apply.
#include <string>
#include <vector>

namespace Quorva::DebugModule {

class DebugSettings {
 public:
  /// Key names; nothing reads them.
  std::vector<std::string> editorKeys{"F12"};
  int touchesToSwipe = 3;

  template <class V>
  void Fields(V& v) {
    v("editorKeys", editorKeys);
    v("touchesToSwipe", touchesToSwipe);
  }

  /// The asset, read on first use and kept for the run.
  static DebugSettings& instance();
  /// Reads the asset again at the next use (tests).
  static void Forget();
};

}  // namespace Quorva::DebugModule
