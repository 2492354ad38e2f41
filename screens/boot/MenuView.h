/*
 * Pairs the menu's view with its model through one serialized reference; it adds no behaviour of
 * its own.
 */
#pragma once

#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "screens/boot/MenuModel.h"

class MenuView final : public engine::Component {
 public:
  engine::Ref<MenuModel> model;

  template <class V>
  void Fields(V& v) {
    v("model", model);
  }
};
