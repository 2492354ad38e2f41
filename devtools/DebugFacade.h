#pragma once
// Whether the developers' debug panel is on. This build carries no debug panel, so it never is.
namespace Quorva::DebugModule {

class DebugFacade {
 public:
  static bool isDebug() { return false; }
};

}  // namespace Quorva::DebugModule
