#pragma once
// A demo of the coins-and-fuel window's controller: it loads the window's scene, makes a
// controller over its view, and switches the window's tabs from two buttons without opening its
// main panel.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "garage/shopwindow/ShopWindowModel.h"
#include "garage/shopwindow/ShopWindowView.h"

class mockLogicShop final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  ~mockLogicShop() override;
  void OnStart() override;
  void OnGui() override;

  ShopWindowModel* model() const { return view_ ? model_.get() : nullptr; }

 private:
  engine::Routine Open();

  std::unique_ptr<ShopWindowModel> model_;
  engine::Ref<ShopWindowView> view_;
};
