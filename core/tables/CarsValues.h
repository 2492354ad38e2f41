#pragma once
// Start values of one car, table "CarStartValue_" + car number: the car as delivered, before any
// upgrade (the tournament uses car 4's).
#include <optional>
#include <string>
#include <string_view>

#include "core/tables/EngineValues.h"
#include "core/tables/SuspensionValues.h"
#include "engine/core/Fields.h"

namespace SerializableClasses {

class CarsValues {
 public:
  class Health {
   public:
    static constexpr std::string_view XmlName = "Health";
    float BaseValue = 0;

    template <class V>
    void Fields(V& v) {
      v("BaseValue", BaseValue);
    }
  };

  class Turbo {
   public:
    static constexpr std::string_view XmlName = "Turbo";
    /// Push per unit of body mass.
    float Power = 0;
    /// Push direction in steps of 30 degrees clockwise from the body's up (3 is straight ahead).
    float Angle = 0;
    float MaxValue = 0;
    float Value = 0;
    /// Tank drawn per rendered frame while the nitro is on.
    float UsageValue = 0;
    /// Seconds from empty to full when the tank refills by itself.
    float RestoreTime = 0;

    template <class V>
    void Fields(V& v) {
      v("Power", Power);
      v("Angle", Angle);
      v("MaxValue", MaxValue);
      v("Value", Value);
      v("UsageValue", UsageValue);
      v("RestoreTime", RestoreTime);
    }
  };

  class Engine : public EngineValues {
   public:
    static constexpr std::string_view XmlName = "Engine";
  };

  class Suspansion : public SuspensionValues {
   public:
    static constexpr std::string_view XmlName = "Suspansion";
  };

  class Rocket {
   public:
    static constexpr std::string_view XmlName = "Rocket";
    float FlyTime = 0;
    float AngularSpeed = 0;
    float Speed = 0;
    std::string spriteName;
    /// Rockets per volley.
    float number = 0;
    float dmg = 0;

    template <class V>
    void Fields(V& v) {
      v("FlyTime", FlyTime);
      v("AngularSpeed", AngularSpeed);
      v("Speed", Speed);
      v("spriteName", spriteName);
      v("number", number);
      v("dmg", dmg);
    }
  };

  class Rockets {
   public:
    static constexpr std::string_view XmlName = "Rockets";
    float Distance = 0;
    /// Volleys the launcher holds, and how many it starts with.
    float MaxValue = 0;
    float Value = 0;
    float StartPower = 0;
    /// Seconds between two volleys.
    float PauseTime = 0;
    std::optional<Rocket> _Rocket;

    template <class V>
    void Fields(V& v) {
      v("Distance", Distance);
      v("MaxValue", MaxValue);
      v("Value", Value);
      v("StartPower", StartPower);
      v("PauseTime", PauseTime);
      v("_Rocket", _Rocket);
    }
  };

  class StartData {
   public:
    static constexpr std::string_view XmlName = "StartData";
    Health _health;
    Turbo _turbo;
    Engine _engine;
    Suspansion _suspansion;
    Rockets _rockets;
    float ramDefaultDamage = 1;

    template <class V>
    void Fields(V& v) {
      v("_health", _health);
      v("_turbo", _turbo);
      v("_engine", _engine);
      v("_suspansion", _suspansion);
      v("_rockets", _rockets);
      v("ramDefaultDamage", ramDefaultDamage);
    }
  };
};

}  // namespace SerializableClasses

using SerializableClasses::CarsValues;
