#pragma once
// The level map's two rewarded-video buttons: one pays coins (more the further the player has come
// through the packs), the other fuel. Each may be used a set number of times; after the last of
// these videos it locks for a while, showing the minutes and seconds left, and then counts again.
// The counters, stamps and cool-downs are the coins-and-fuel window's (VideoCoolDown), so the two
// screens share them. Main thread only.
#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "core/progress/VideoCoolDown.h"

class ForMapBtnVideo final : public engine::Component {
 public:
  /// What the next coin video pays.
  engine::Ref<engine::UiText> _objNextVideoCoin;
  engine::Ref<engine::UiText> _textNextVideoCoin;
  /// Shown while the fuel is not unlimited.
  engine::Ref<engine::SceneObject> isInf;
  engine::Ref<engine::UiText> _objNextVideoFuel;
  engine::Ref<engine::UiText> _textNextVideoFuel;
  engine::Ref<engine::Button> _btnFirstVideoFuel;
  engine::Ref<engine::Button> _btnFirstVideoCoin;

  template <class V>
  void Fields(V& v) {
    v("_objNextVideoCoin", _objNextVideoCoin);
    v("_textNextVideoCoin", _textNextVideoCoin);
    v("isInf", isInf);
    v("_objNextVideoFuel", _objNextVideoFuel);
    v("_textNextVideoFuel", _textNextVideoFuel);
    v("_btnFirstVideoFuel", _btnFirstVideoFuel);
    v("_btnFirstVideoCoin", _btnFirstVideoCoin);
  }

  /// Asks for a rewarded video and pays coins (`Coin`) or fuel when it was watched.
  void ShowReclama(bool Coin);

  /// Writes the two amounts once.
  void OnStart() override;
  /// The unlimited-fuel sign, then the coin button, then the fuel button.
  void OnFrame() override;
  /// "ShowReclama" with "true" (coins) or "false" (fuel), from the buttons.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  static void UpdateButton(const VideoCoolDown& coolDown, engine::UiText* caption, engine::Button* button);
};
