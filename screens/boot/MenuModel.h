#pragma once
// The scene "Menu": a simple menu with Play and Shop that also offers the daily bonus. The game's
// own flow never leads here; the main menu is "Locations".
#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class MenuView;

class MenuModel final : public engine::Component {
 public:
  engine::Ref<MenuView> menuView;

  template <class V>
  void Fields(V& v) {
    v("menuView", menuView);
  }

  /// Play: the level map, through the loading screen.
  void OnButtonPlayClick();
  /// Shop: the car selection, through the loading screen.
  void OnButtonShopClick();
  void ShowDailyBonus();

  void OnStart() override;
  /// "OnButtonPlayClick", "OnButtonShopClick" and "ShowDailyBonus", from the menu's buttons.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  engine::Routine MenuRoutine();
};
