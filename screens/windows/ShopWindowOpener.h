#pragma once
// How a screen opens the coins-and-fuel window. The first time, the window's additive scene
// "ShopCanvasWindow" is loaded, one frame later its view is found and a controller is made over
// it; the opener keeps that controller for the life of its own scene and opens the window through
// it every time.
//
//   class Garage : public engine::Component { ShopWindowOpener shopWindow; ... };
//   shopWindow.Open(*this, /*isCoins=*/false, [this](ProgressManager::Game&) { RefreshStats(); });
//
// The load runs as a routine of `host`, the opener's component. Main thread only.
#include <memory>

#include "core/progress/ProgressManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "garage/shopwindow/ShopWindowModel.h"
#include "garage/shopwindow/ShopWindowView.h"

class ShopWindowOpener {
 public:
  static constexpr const char* kSceneName = "ShopCanvasWindow";

  ShopWindowOpener() = default;
  ShopWindowOpener(const ShopWindowOpener&) = delete;
  ShopWindowOpener& operator=(const ShopWindowOpener&) = delete;
  ~ShopWindowOpener();

  /// Opens the window on the coins tab (`isCoins`) or the fuel tab, over the live game record.
  void Open(engine::Component& host, bool isCoins, ShopWindowModel::Callback callBack);
  /// The kept controller, or nullptr before the first opening has found the view (or after the
  /// view's scene has gone).
  ShopWindowModel* model() const;
  ShopWindowView* view() const { return view_.get(); }

 private:
  engine::Routine LoadAndOpen(bool isCoins, ShopWindowModel::Callback callBack);

  std::unique_ptr<ShopWindowModel> model_;
  engine::Ref<ShopWindowView> view_;
  engine::RoutineHandle loading_;
};
