#include "screens/windows/ShopWindowOpener.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

ShopWindowOpener::~ShopWindowOpener() {
  if (ShopWindowView* view = view_.get()) view->DropController(model_.get());
}

ShopWindowModel* ShopWindowOpener::model() const { return view_ ? model_.get() : nullptr; }

void ShopWindowOpener::Open(engine::Component& host, bool isCoins, ShopWindowModel::Callback callBack) {
  if (ShopWindowModel* model = this->model()) {
    model->ShowMainPanel(isCoins, ProgressManager::game(), std::move(callBack));
    return;
  }
  // A second press while the scene loads opens it once.
  if (loading_) return;
  loading_ = host.StartRoutine(LoadAndOpen(isCoins, std::move(callBack)));
}

engine::Routine ShopWindowOpener::LoadAndOpen(bool isCoins, ShopWindowModel::Callback callBack) {
  engine::World& world = engine::World::Current();
  // The window's scene may still be loaded from an earlier opener of this scene.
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
  model_.reset();
  view_ = view;
  model_ = std::make_unique<ShopWindowModel>(*view);
  model_->ShowMainPanel(isCoins, ProgressManager::game(), std::move(callBack));
}
