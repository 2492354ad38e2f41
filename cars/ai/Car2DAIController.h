#pragma once
// A computer-driven opponent. For now it holds what the player car's ram and the rockets need of
// it: its health module, which the "ChangeHealth" message (a float, negative hurts) changes.
#include <any>
#include <string_view>

#include "cars/modules/Car2DHealthModuleBase.h"
#include "engine/core/Component.h"

class Car2DAIController : public engine::Component {
 public:
  Car2DHealthModuleBase HealthModule;

  bool OnMessage(std::string_view message, const std::any& argument) override;

  template <class V>
  void Fields(V& v) {
    v("HealthModule", HealthModule);
  }
};
