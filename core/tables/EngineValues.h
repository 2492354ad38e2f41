#pragma once
// The engine's tuning as one value: the start-value table's "_engine" record and both engine
// modules hold it, so a car's engine takes its start values whole. The keys are the fields' names,
// in the tables and in the scenes alike.

namespace SerializableClasses {

struct EngineValues {
  /// Wheel spin limit, degrees per second.
  float MaxSpeed = 0;
  /// Each drive step adds Torque × 100 N·m to each wheel.
  float Torque = 0;

  template <class V>
  void Fields(V& v) {
    v("MaxSpeed", MaxSpeed);
    v("Torque", Torque);
  }
};

}  // namespace SerializableClasses

using SerializableClasses::EngineValues;
