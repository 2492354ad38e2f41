#pragma once
// The one popup that tells the player that no rewarded video is available. Any screen opens it
// with Show, optionally with an action to run when the player closes it. At most one popup exists
// at a time, made from the template "CanvasNoVideo", and it belongs to the scene it was opened in.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class NoVideoAvailable final : public engine::Component {
 public:
  /// Opens the popup, or gives the open one this callback (none clears it). Sets the time scale
  /// to 1, so that the popup runs even when the caller had stopped time.
  static void Show(std::function<void()> callback);
  static void Show() { Show(nullptr); }
  /// The open popup, or nullptr.
  static NoVideoAvailable* window();

  /// The popup's close control: runs the callback and removes the popup.
  void Close();

  /// The visible content; inactive in the template, shown one frame after the popup starts.
  engine::Ref<engine::SceneObject> content;

  template <class V>
  void Fields(V& v) {
    v("content", content);
  }

  void OnStart() override;
  void OnDestroy() override;
  /// "Close" from the popup's close control.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  engine::Routine Appear();

  static inline std::function<void()> Callback;
};
