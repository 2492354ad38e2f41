/*
 * Keeps health in numbered slots and carries a hit from its reporter to the listeners. Init builds
 * the slots and subscribes to the reporters on the car's parts; each reported hit arrives at
 * ChangeHealth(index, dmg), which alters one slot and the running total, gives the callback the
 * percentage left and ends in OnHealthChange. ChangeHealth does nothing until Init has run and
 * Enabled is set, and a death that is announced clears Inited, which shuts that gate again.
 */
#include "cars/modules/Car2DHealthModuleBase.h"

#include <algorithm>

#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

void Car2DHealthModuleBase::Init(PartCallback callback, const std::vector<engine::SceneObject*>& parts, int level) {
  action = std::move(callback);
  // Has to come before AddDamageComponent, which zeroes MaxValue and rebuilds it as a sum: on the
  // first set-up a start value of 100 with three parts leaves BaseValue at 100 and MaxValue at
  // 300.
  BaseValue = MaxValue;
  AddDamageComponent(parts, level);
  Inited = true;
}

bool Car2DHealthModuleBase::Subscribed(const CarComponentDamage& reporter) const {
  return std::any_of(reporters_.begin(), reporters_.end(), [&](const auto& r) { return r.get() == &reporter; });
}

void Car2DHealthModuleBase::Subscribe(CarComponentDamage& reporter) {
  if (Subscribed(reporter)) return;
  reporters_.push_back(&reporter);
  // The lambda holds this, so the module must stay at its address for as long as the reporter can
  // raise the event.
  reporter.ElementDamageEvent.Add([this](uint8_t index, float dmg) { ChangeHealth(index, dmg); });
}

void Car2DHealthModuleBase::AddDamageComponent(const std::vector<engine::SceneObject*>& parts, int level) {
  const bool revive = setUp_;
  setUp_ = true;
  ElementHealth.clear();
  MaxValue = 0;
  Value = 0;
  for (engine::SceneObject* object : parts) {
    if (!object) continue;
    if (object->name() == "Hull") {
      // One reporter and one subscription per hull, however often the car is set up.
      CarComponentDamage* reporter = object->GetComponent<CarComponentDamage>();
      if (!reporter) {
        reporter = object->AddComponent<CarComponentDamage>();
        reporter->_isInit = true;
        reporter->_index = 255;
      }
      Subscribe(*reporter);
      // Ends the whole loop, so digit parts count only if they stand before the hull in the list.
      break;
    }
    const std::string& name = object->name();
    if (name.empty()) continue;
    // Level is the highest digit taken: with level 2, names ending in 0, 1 or 2 become parts and
    // one ending in 5 is passed over.
    for (int p = 0; p <= level; ++p) {
      if (name.back() != static_cast<char>('0' + p)) continue;
      CarComponentDamage* reporter = object->GetComponent<CarComponentDamage>();
      if (!reporter) {
        if (auto* collider = object->GetComponent<engine::Collider2D>()) {
          reporter = object->AddComponent<CarComponentDamage>();
          reporter->_index = static_cast<uint8_t>(p);
          reporter->_isInit = true;
          collider->SetEnabled(true);
        }
      }
      if (reporter) Subscribe(*reporter);
      // The part takes the slot of its digit. A second set-up (the revive) builds it again at the
      // maximum it had and offers no part without health; the first builds every part, and one of
      // no health breaks, and the car dies, at the first hit.
      float maximum = static_cast<size_t>(p) < partMaxima_.size() && partMaxima_[p] > 0 ? partMaxima_[p] : BaseValue;
      if (revive && !(maximum > 0)) continue;
      if (ElementHealth.size() <= static_cast<size_t>(p)) ElementHealth.resize(p + 1);
      // Two objects ending in the same digit share one slot. The second adds no health, or the
      // totals would count the slot twice.
      if (ElementHealth[p]) continue;
      ElementHealth[p] = ElementInfo{maximum, maximum};
      if (partMaxima_.size() <= static_cast<size_t>(p)) partMaxima_.resize(p + 1, 0);
      partMaxima_[p] = maximum;
      MaxValue += maximum;
      Value += maximum;
    }
  }
}

// Broken slots stay broken. With two of three parts left, a value of 150 gives totals of 300, and
// the remembered maxima make a later revive build those two at 150 as well.
void Car2DHealthModuleBase::UpdateModuleValue(float hpsetings) {
  MaxValue = 0;
  Value = 0;
  for (size_t i = 0; i < ElementHealth.size(); ++i) {
    auto& part = ElementHealth[i];
    if (!part) continue;
    part->MaxValue = hpsetings;
    part->Value = hpsetings;
    MaxValue += hpsetings;
    Value += hpsetings;
    if (partMaxima_.size() <= i) partMaxima_.resize(i + 1, 0);
    partMaxima_[i] = hpsetings;
  }
}

// MaxValue does not shrink when a part breaks. With three parts of 100, one of them broken, 20 per
// cent is 60, so each of the two left is offered 30.
void Car2DHealthModuleBase::IncreaseHealth(float addhealth) { ChangeHealth(MaxValue / 100.0f * addhealth); }

float Car2DHealthModuleBase::ChangeHealth(float dmg) {
  if (!Inited || !Enabled) return Value;
  auto n = std::count_if(ElementHealth.begin(), ElementHealth.end(), [](const auto& part) { return part.has_value(); });
  if (n == 0) return Value;
  // The share is fixed before the loop, so a part that breaks on the way does not raise what the
  // others take.
  float share = dmg / static_cast<float>(n);
  for (size_t i = 0; i < ElementHealth.size(); ++i)
    if (ElementHealth[i]) ChangeHealth(static_cast<uint8_t>(i), share);
  return Value;
}

void Car2DHealthModuleBase::ChangeHealth(uint8_t index, float dmg) {
  if (!Inited || !Enabled) return;
  if (index >= 250) {
    ChangeHealth(dmg);
    return;
  }
  if (index >= ElementHealth.size() || !ElementHealth[index]) return;
  ElementInfo& part = *ElementHealth[index];
  // For a part at 30 of 100: -20 leaves 10; -30 would reach 0, so it falls through to the breaking
  // branch; +80 would pass 100, so the part is filled and the total gains only 70.
  if (part.Value + dmg > 0 && part.Value + dmg <= part.MaxValue) {
    part.Value += dmg;
    Value += dmg;
  } else if (dmg > 0) {
    Value += part.MaxValue - part.Value;
    part.Value = part.MaxValue;
  } else if (dmg < 0) {
    Value -= part.Value;
    part.Value = 0;
    // The callback must hear of 0 per cent before the slot is emptied, since CheckElementHealth
    // returns early for an empty slot.
    CheckElementHealth(index);
    DestroyElement(index);
    OnHealthChange();
    return;
  }
  CheckElementHealth(index);
  OnHealthChange();
}

void Car2DHealthModuleBase::CheckElementHealth(uint8_t ChHeElement) {
  if (!action || ChHeElement >= ElementHealth.size() || !ElementHealth[ChHeElement]) return;
  const ElementInfo& part = *ElementHealth[ChHeElement];
  action(ChHeElement, part.MaxValue > 0 ? part.Value / part.MaxValue * 100.0f : 0.0f);
}

void Car2DHealthModuleBase::DestroyElement(uint8_t DstrElement) {
  if (DstrElement < ElementHealth.size()) ElementHealth[DstrElement].reset();
}

void Car2DHealthModuleBase::OnHealthChange() {
  if (!Inited) return;
  if (Value < 0.05f && !OnDieEvent.empty()) {
    OnDieEvent.Raise();
    Value = 0;
    // Turns later ChangeHealth calls into no-ops, so the rest of a spread that killed the car
    // cannot raise the death event again.
    Inited = false;
  }
  if (!OnHealthChangeEvent.empty()) OnHealthChangeEvent.Raise();
}
