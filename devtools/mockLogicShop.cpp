/*
 * Loads the shop window's scene beside the current one, joins its view to a model made here, and
 * drives that model from two buttons.
 */
#include "devtools/mockLogicShop.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Gui.h"
#include "screens/windows/ShopWindowOpener.h"

ENGINE_REGISTER_COMPONENT(mockLogicShop);

mockLogicShop::~mockLogicShop() {
  // The view can be gone before this object. If it is still there, it must let go of the model,
  // which dies with this object.
  if (ShopWindowView* view = view_.get()) view->DropController(model_.get());
}

void mockLogicShop::OnStart() { StartRoutine(Open()); }

engine::Routine mockLogicShop::Open() {
  world().LoadScene(ShopWindowOpener::kSceneName, engine::LoadSceneMode::Additive);
  co_await engine::NextFrame{};
  ShopWindowView* view = world().FindObjectOfType<ShopWindowView>(true);
  if (!view) {
    engine::Log::Warning(std::string("mockLogicShop: no ShopWindowView in \"") + ShopWindowOpener::kSceneName + "\"");
    co_return;
  }
  view_ = view;
  model_ = std::make_unique<ShopWindowModel>(*view);
}

void mockLogicShop::OnGui() {
  ShopWindowModel* shop = model();
  // The button comes first in the test so that it is drawn even without a model; a press then does
  // nothing.
  if (engine::Gui::Button({10, 10, 80, 50}, "getCoins") && shop) shop->ShowCoins();
  if (engine::Gui::Button({100, 10, 80, 50}, "getFuel") && shop) shop->ShowFuel();
}
