#pragma once
// A car's health as damage parts, each with its own value, and their total. Damage and healing
// spread evenly over the parts that still exist; a part that runs out is dropped and the skin is
// told, and the car dies once when the total falls below 0.05. Amounts are signed: negative hurts.
//
// CarComponentDamage sits on the car's colliding parts and turns the speed of a hit into damage.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cars/modules/CarComponentDamage.h"
#include "cars/modules/CarDamageReporter.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "core/tables/CarsValues.h"

class IHealthModule {
 public:
  using PartCallback = std::function<void(uint8_t, float)>;
  virtual ~IHealthModule() = default;
  virtual void Init(PartCallback action, const std::vector<engine::SceneObject*>& parts, int level) = 0;
};

class Car2DHealthModuleBase : public IHealthModule {
 public:
  struct ElementInfo {
    float Value = 0;
    float MaxValue = 0;
  };
  using OnDieDelegate = engine::Event<>;
  using OnHealthChangeDelegate = engine::Event<>;

  bool Enabled = false;
  /// The sum of the parts' maxima.
  float MaxValue = 0;
  /// The sum of the parts' values.
  float Value = 0;
  PartCallback action;
  /// Health each part gets at set-up.
  float BaseValue = 0;
  /// Set up and alive; cleared at death.
  bool Inited = false;
  /// The parts by part index; a broken part's slot is empty.
  std::vector<std::optional<ElementInfo>> ElementHealth;
  OnDieDelegate OnDieEvent;
  OnHealthChangeDelegate OnHealthChangeEvent;

  virtual ~Car2DHealthModuleBase() = default;
  /// The start values: the table's BaseValue as the totals' maximum and value (before Init).
  void SetStartValues(const CarsValues::Health& values) { MaxValue = Value = values.BaseValue; }
  /// Builds the parts from the damage-part objects (a name ending in the part's digit, or "Hull",
  /// whose reporter spreads its damage). Called again by the revive, it builds the same parts at
  /// full health and adds no second reporter or subscription.
  void Init(PartCallback action, const std::vector<engine::SceneObject*>& parts, int level) override;
  /// Every part's maximum and value := hpsetings; the totals follow.
  virtual void UpdateModuleValue(float hpsetings);
  /// A percentage of the total maximum: ChangeHealth(MaxValue / 100 × addhealth).
  virtual void IncreaseHealth(float addhealth);
  /// Spreads dmg evenly over the parts that exist; returns the new total.
  float ChangeHealth(float dmg);
  /// Changes one part; an index of 250 or more spreads.
  void ChangeHealth(uint8_t index, float dmg);
  void CheckElementHealth(uint8_t ChHeElement);
  void DestroyElement(uint8_t DstrElement);
  /// The death test, then the change event.
  virtual void OnHealthChange();
  void ExplosionActivator() { OnDieEvent.Raise(); }

  template <class V>
  void Fields(V& v) {
    v("MaxValue", MaxValue);
    v("Value", Value);
  }

 private:
  void AddDamageComponent(const std::vector<engine::SceneObject*>& parts, int level);
  bool Subscribed(const CarComponentDamage& reporter) const;
  void Subscribe(CarComponentDamage& reporter);

  /// The reporters this module listens to, so that a second set-up subscribes none twice.
  std::vector<engine::Ref<CarComponentDamage>> reporters_;
  /// Each part's maximum as last set, for rebuilding the parts at full health.
  std::vector<float> partMaxima_;
  /// Set up before: the next set-up is the revive's.
  bool setUp_ = false;
};
