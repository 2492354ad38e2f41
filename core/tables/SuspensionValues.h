#pragma once
// The suspension's tuning as one value: the start-value table's "_suspansion" record and both
// suspension modules hold it, so a car's suspension takes its start values whole. The keys are
// the fields' names, in the tables and in the scenes alike.

namespace SerializableClasses {

struct SuspensionValues {
  float BodyMass = 0;
  float WheelMass = 0;
  float SpringMass = 0;
  /// Travel of each hub along its slider (metres; each module says how it lies).
  float Distance = 0;
  float Frequency = 0;
  float Damping = 0;
  float WheelsFriction = 0;
  /// Body turning rate for a full rotate command, degrees per second.
  float RotationAcceleration = 0;

  template <class V>
  void Fields(V& v) {
    v("BodyMass", BodyMass);
    v("WheelMass", WheelMass);
    v("SpringMass", SpringMass);
    v("Distance", Distance);
    v("Frequency", Frequency);
    v("Damping", Damping);
    v("WheelsFriction", WheelsFriction);
    v("RotationAcceleration", RotationAcceleration);
  }
};

}  // namespace SerializableClasses

using SerializableClasses::SuspensionValues;
