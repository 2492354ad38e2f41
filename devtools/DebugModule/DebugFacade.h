#pragma once
// The developers' debug panel: hidden until the settings window's cheat opener makes it, then a
// swipe of three or more fingers down the screen shows a bar at the top ("FPS", "CONSOLE",
// "CUSTOM") and the same swipe up hides it. The first showing starts capturing the log.
//
// Only development builds have a panel: in a release build nothing makes one and isDebug() stays
// false (tests switch the build kind to take that path).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Quorva::DebugModule {

namespace Logs {
class LogHandler;
struct LogRecord;
}
namespace Console {
class DebugConsole;
}
class SwipeHandler;

class DebugFacade final : public engine::Component {
 public:
  bool pIsDebug = false;
  engine::Ref<Logs::LogHandler> logHandler;
  engine::Ref<Console::DebugConsole> console;
  engine::Ref<SwipeHandler> swipe;
  std::function<void()> customAction = [] {};
  /// Message characters counted into the buffer since it was last emptied.
  int counletter = 0;
  /// The log buffer that the console shows.
  std::string s;
  bool isFirstOpen = false;
  bool showFPS = false;

  template <class V>
  void Fields(V&) {}

  /// The panel, made on its kept object "_debug panel" when there is none.
  static DebugFacade& instance();
  /// Makes sure the panel exists; false in a release build, where none is made.
  static bool Init();
  /// The bar is shown. Never makes the panel.
  static bool isDebug();
  static std::function<void()>& CustomAction();
  static void SetCustomAction(std::function<void()> action);

  /// Development builds (dev, tsan) have a panel; release builds do not.
  static bool developmentBuild();
  /// Tests take the other build's path with this.
  static void SetDevelopmentBuild(bool development);

  void OnShowPanelEvent() { OnShow(); }
  void OnShow();
  void OnHidePanelEvent() { OnHide(); }
  void OnHide();
  void OnFPS();
  void OnConsole();
  void OnCustom();
  void OnReceiveLog(const Logs::LogRecord& log);
  void OnFirstOpen();

  void OnCreate() override;
  void OnDestroy() override;
  void OnGui() override;
};

}  // namespace Quorva::DebugModule
