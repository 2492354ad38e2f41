#pragma once
// How a screen opens the coins-and-fuel window. The screen keeps the window's controller in its
// own field `_shopWindowModel` (empty until the window is first opened); the opener's routine
// makes it there: the window's additive scene "ShopCanvasWindow" is loaded, one frame later its
// view is found and a controller is made over it. From then on the screen opens the window
// through that controller every time.
//
//   class Garage : public engine::Component {
//     std::unique_ptr<ShopWindowModel> _shopWindowModel;
//     ShopWindowOpener shopWindow_;
//     ...
//     StartRoutine(shopWindow_.LoadAndShow(&_shopWindowModel, /*isCoins=*/false,
//                                          [this](ProgressManager::Game&) { RefreshStats(); }));
//   };
//
// The routines run on the screen's component and reach its field only while it lives. The opener
// keeps no controller of its own: only the view the screen's controller was made over, so that a
// controller whose view has gone (its scene unloaded) is not used. Main thread only.
#include <memory>

#include "core/progress/ProgressManager.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "garage/shopwindow/ShopWindowModel.h"
#include "garage/shopwindow/ShopWindowView.h"

class ShopWindowOpener {
 public:
  static constexpr const char* kSceneName = "ShopCanvasWindow";
  using Model = std::unique_ptr<ShopWindowModel>;

  ShopWindowOpener() = default;
  ShopWindowOpener(const ShopWindowOpener&) = delete;
  ShopWindowOpener& operator=(const ShopWindowOpener&) = delete;
  /// The view forgets the controller made here (the screen's field goes with the screen).
  ~ShopWindowOpener();

  /// `model` holds the controller made here, over a view that still lives.
  bool Ready(const Model& model) const;
  /// Loads the window's scene additively (unless its view is there already), waits one frame,
  /// finds the view and makes a new controller over it into `*model`. A call while another one
  /// loads ends at once, so that a second press opens the window once.
  engine::Routine InitShopCanvasWindows(Model* model);
  /// Opens the window on the coins tab (`isCoins`) or the fuel tab over the live game record,
  /// running `init` first when `*model` is not ready.
  engine::Routine LoadAndShow(Model* model, engine::Routine init, bool isCoins, ShopWindowModel::Callback callBack);
  /// The same, with InitShopCanvasWindows as the first step.
  engine::Routine LoadAndShow(Model* model, bool isCoins, ShopWindowModel::Callback callBack);
  /// The view of the last controller made, while it lives.
  ShopWindowView* view() const { return view_.get(); }

 private:
  engine::Ref<ShopWindowView> view_;
  /// The last controller made, only to tell the view which one to forget.
  const IShopWindowController* made_ = nullptr;
  /// A load is under way; shared with the loading routine, which clears it however it ends
  /// (finished, or stopped with its screen).
  std::shared_ptr<bool> loading_ = std::make_shared<bool>(false);
};
