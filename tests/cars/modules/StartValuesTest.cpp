// The start-value table's records reach the modules whole: every value the set-up copies lands in
// its module, and what it does not copy (the tank's Restore flag, the launcher's Distance) keeps
// the module's own value.
#include <gtest/gtest.h>

#include "cars/component/NEWCar2DSuspensionModuleBase.h"
#include "cars/modules/Car2DEngineModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/Car2DPowerModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "cars/modules/Car2DWeaponModuleBase.h"
#include "core/tables/CarsValues.h"

namespace {

// Fills one start record, hands each part to the matching module's SetStartValues and reads the
// fields back. Within each part the numbers all differ, so a value copied into the wrong field
// shows up as a mismatch. Fields that the copy must leave alone get a value of their own
// beforehand. The second test compares the defaults of freshly built modules with those of a blank
// table record.
TEST(StartValuesTest, EachModuleTakesItsRecordWhole) {
  CarsValues::StartData data;
  data._health.BaseValue = 140;
  data._engine.MaxSpeed = 1300;
  data._engine.Torque = 260;
  data._suspansion.BodyMass = 1;
  data._suspansion.WheelMass = 2;
  data._suspansion.SpringMass = 3;
  data._suspansion.Distance = 4;
  data._suspansion.Frequency = 5;
  data._suspansion.Damping = 6;
  data._suspansion.WheelsFriction = 7;
  data._suspansion.RotationAcceleration = 8;
  data._turbo.Power = 11;
  data._turbo.Angle = 3;
  data._turbo.MaxValue = 60;
  // Lower than MaxValue on purpose: a set-up that simply filled the tank would give 60 and fail.
  data._turbo.Value = 55;
  data._turbo.UsageValue = 0.5f;
  data._turbo.RestoreTime = 9;
  // A decoy: the weapon's Radius is set to 30 below, so 99 would show up there if this were
  // copied.
  data._rockets.Distance = 99;
  data._rockets.MaxValue = 5;
  data._rockets.Value = 4;
  data._rockets.StartPower = 12;
  data._rockets.PauseTime = 2;
  // The rocket is optional, so it has to be created before its fields can be written through the
  // arrow.
  data._rockets._Rocket = CarsValues::Rocket{};
  data._rockets._Rocket->FlyTime = 6;
  data._rockets._Rocket->AngularSpeed = 16;
  data._rockets._Rocket->Speed = 120;
  data._rockets._Rocket->spriteName = "game_rocket3";
  data._rockets._Rocket->number = 2.5f;
  data._rockets._Rocket->dmg = 70;

  Car2DHealthModuleBase health;
  health.SetStartValues(data._health);
  EXPECT_FLOAT_EQ(health.MaxValue, 140);
  // BaseValue feeds both fields, so a car starts with full health.
  EXPECT_FLOAT_EQ(health.Value, 140);

  Car2DEngineModuleBase engine;
  engine.SetStartValues(data._engine);
  EXPECT_FLOAT_EQ(engine.MaxSpeed, 1300);
  EXPECT_FLOAT_EQ(engine.Torque, 260);

  Car2DSuspensionModuleBase suspension;
  suspension.SetStartValues(data._suspansion);
  // Both arrays list the fields in the same order, and the loop runs to the length of this one. A
  // new field must be added to both at the same position, or the loop reads past the end of got.
  const float expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const float got[] = {suspension.BodyMass,  suspension.WheelMass, suspension.SpringMass,     suspension.Distance,
                       suspension.Frequency, suspension.Damping,   suspension.WheelsFriction, suspension.RotationAcceleration};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << "field " << i;
  EXPECT_FLOAT_EQ(suspension.MaxFriquency, 20) << "not a start value";

  Car2DPowerModuleBase turbo;
  // Switched on before the copy, so that a set-up which reset the flag would be noticed.
  turbo.barrel.Restore = true;
  turbo.SetStartValues(data._turbo);
  EXPECT_FLOAT_EQ(turbo.Power, 11);
  EXPECT_FLOAT_EQ(turbo.Angle, 3);
  EXPECT_FLOAT_EQ(turbo.barrel.MaxValue, 60);
  EXPECT_FLOAT_EQ(turbo.barrel.Value, 55);
  EXPECT_FLOAT_EQ(turbo.barrel.UsageValue, 0.5f);
  EXPECT_FLOAT_EQ(turbo.barrel.RestoreTime, 9);
  EXPECT_TRUE(turbo.barrel.Restore) << "the template's flag stays";

  Car2DWeaponModuleBase weapon;
  weapon.Radius = 30;
  weapon.SetStartValues(data._rockets);
  EXPECT_FLOAT_EQ(weapon.barrel.MaxValue, 5);
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4);
  EXPECT_FLOAT_EQ(weapon.StartPower, 12);
  EXPECT_FLOAT_EQ(weapon.PauseTime, 2);
  EXPECT_FLOAT_EQ(weapon.FlyTime, 6);
  EXPECT_FLOAT_EQ(weapon.AngularSpeed, 16);
  EXPECT_FLOAT_EQ(weapon.Speed, 120);
  EXPECT_EQ(weapon.SpriteName, "game_rocket3");
  EXPECT_FLOAT_EQ(weapon.RocketNum, 2.5f);
  EXPECT_FLOAT_EQ(weapon.dmg, 70);
  EXPECT_FLOAT_EQ(weapon.Radius, 30) << "the launcher's Distance is no start value";

  // A record without a rocket leaves the module's rocket as it is.
  Car2DWeaponModuleBase bare;
  // Only the rocket is removed; the rest of the record keeps its values. A fresh module receives
  // it, so the 50 and game_rocket1 below can only be its own defaults and not leftovers of the 70
  // and game_rocket3 copied earlier.
  data._rockets._Rocket.reset();
  bare.SetStartValues(data._rockets);
  EXPECT_EQ(bare.SpriteName, "game_rocket1");
  EXPECT_FLOAT_EQ(bare.dmg, 50);
}

// A blank record is no substitute for a module's defaults: its wheel friction is 0, where both
// suspension modules start at 0.5. The two modules also differ from each other, with a
// RotationAcceleration of 0 in one and 300 in the other, so swapping one for the other changes how
// a car turns unless the value is set.
TEST(StartValuesTest, TheModulesKeepTheirOwnDefaultsBesideTheTablesBlankRecord) {
  EXPECT_FLOAT_EQ(CarsValues::Suspansion{}.WheelsFriction, 0);
  EXPECT_FLOAT_EQ(Car2DSuspensionModuleBase{}.WheelsFriction, 0.5f);
  EXPECT_FLOAT_EQ(Car2DSuspensionModuleBase{}.RotationAcceleration, 0);
  EXPECT_FLOAT_EQ(NEWCar2DSuspensionModuleBase{}.WheelsFriction, 0.5f);
  EXPECT_FLOAT_EQ(NEWCar2DSuspensionModuleBase{}.RotationAcceleration, 300);
}

}  // namespace
