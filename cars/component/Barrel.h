#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

class Barrel : public engine::Component {
 public:
  float MaxValue = 0;
  float UsageValue = 1;
  bool Restore = false;
  float RestoreTime = 0;
  std::function<void()> callback;
  bool isUse = false;

  float Value() const { return _value; }
  /// Stores v as it is, then calls back.
  void SetValue(float v);
  void Use(bool use) { isUse = use; }
  /// Takes amount, kept within 0 .. MaxValue.
  void Use(float amount);
  /// One frame's drain: frame time × UsageValue.
  void Use();
  /// Adds amount per cent of MaxValue, capped at MaxValue (no floor).
  void Increase(float amount);
  /// Adds count, kept within 0 .. MaxValue.
  void Increase(int count);

  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("MaxValue", MaxValue);
    v("Value", _value);
    v("UsageValue", UsageValue);
    v("Restore", Restore);
    v("RestoreTime", RestoreTime);
  }

 private:
  void Changed() {
    if (callback) callback();
  }
  float _value = 0;
};
