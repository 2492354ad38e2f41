/*
 * Opens the coins-and-fuel window, loading its scene on first use. LoadAndShow runs the init
 * routine only when the caller's controller is not ready, then checks again, since the init may
 * have found no view or ended at once because another load was running.
 */
#include "screens/windows/ShopWindowOpener.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Being a local of the routine, it clears the flag on each way out, and its share keeps the flag
// alive if the opener goes first.
struct LoadingMark {
  std::shared_ptr<bool> loading;
  ~LoadingMark() { *loading = false; }
};

}  // namespace

ShopWindowOpener::~ShopWindowOpener() {
  if (ShopWindowView* view = view_.get()) view->DropController(made_);
}

bool ShopWindowOpener::Ready(const Model& model) const { return model && view_ && model.get() == made_; }

engine::Routine ShopWindowOpener::InitShopCanvasWindows(Model* model) {
  if (*loading_) co_return;
  *loading_ = true;
  LoadingMark mark{loading_};
  engine::World& world = engine::World::Current();
  // The window's scene may still be loaded from an earlier screen of this scene.
  ShopWindowView* view = world.FindObjectOfType<ShopWindowView>(true);
  if (!view) {
    world.LoadScene(kSceneName, engine::LoadSceneMode::Additive);
    co_await engine::NextFrame{};
    // Asked for outside a frame, the load has not happened yet by then: it comes at the frame's end.
    for (int frames = 0; frames < 2 && !(view = world.FindObjectOfType<ShopWindowView>(true)); ++frames)
      co_await engine::NextFrame{};
  }
  if (!view) {
    engine::Log::Warning(std::string("ShopWindowOpener: no ShopWindowView in \"") + kSceneName + "\"");
    co_return;
  }
  // The old view must let go of its controller first: the assignment to the caller's field below
  // destroys that controller.
  if (ShopWindowView* old = view_.get()) old->DropController(made_);
  view_ = view;
  *model = std::make_unique<ShopWindowModel>(*view);
  made_ = model->get();
}

engine::Routine ShopWindowOpener::LoadAndShow(Model* model, engine::Routine init, bool isCoins,
                                              ShopWindowModel::Callback callBack) {
  if (!Ready(*model)) co_await std::move(init);
  if (Ready(*model)) (*model)->ShowMainPanel(isCoins, ProgressManager::game(), std::move(callBack));
}

engine::Routine ShopWindowOpener::LoadAndShow(Model* model, bool isCoins, ShopWindowModel::Callback callBack) {
  return LoadAndShow(model, InitShopCanvasWindows(model), isCoins, std::move(callBack));
}
