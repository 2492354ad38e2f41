/*
 * Runs the default outfit over five car records prepared with different levels and checks what is
 * set outright, what is only raised and what is left alone. The same update is then triggered by
 * the component's start, and a reload shows that its result was saved. The records are shared
 * through ProgressManager, so every step works on what the one before it left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/progress/CarsDefaultUpgrades.h"
#include "core/progress/ProgressManager.h"
#include "tests/support/ProgressFixture.h"

namespace {

using testing_support::ProgressTest;
using Car = ProgressManager::CarUpgrades;

TEST_F(ProgressTest, EachCarGetsItsStandardOutfitAndTheProgressIsSaved) {
  std::vector<Car>& cars = ProgressManager::cars();
  for (Car& car : cars) car.activeColor = 5;
  // Car 1 mixes values below and above its targets: absorbers rise from 1 to 2, while wheels at 4
  // stay above their minimum of 2.
  cars[1].activeDecal = 1;
  cars[1].boughtWheels = 4;
  cars[1].boughtAbsorbers = 1;
  // Cars 2 and 3 start at 2 and 7 in one field each. Both must end at 6, so here a higher level is
  // lowered, unlike on car 1.
  cars[2].engineActLev = 2;
  cars[3].boughtWheels = 7;
  cars[4].activeDecal = -1;
  cars[4].engineActLev = 5;
  cars[4].activeWheel = 1;
  // A copy taken before the run, with the one expected change made by hand.
  Car untouched = cars[0];
  untouched.activeColor = -1;

  CarsDefaultUpgrades& defaults = CarsDefaultUpgrades::instance();
  EXPECT_EQ(defaults.object().name(), "DarDefaults");
  defaults.UpdateSettings();

  EXPECT_EQ(cars[0], untouched) << "car 0 only loses its paint";
  for (const Car& car : cars) EXPECT_EQ(car.activeColor, -1);
  EXPECT_EQ(cars[1].activeDecal, 3);
  EXPECT_TRUE(cars[1].boughtDecals[3]);
  EXPECT_EQ(cars[1].boughtWheels, 4) << "at least 2: a higher level stays";
  EXPECT_EQ(cars[1].boughtAbsorbers, 2);
  EXPECT_EQ(cars[1].boughtWeapons, 2);
  EXPECT_EQ(cars[1].engineActLev, 0);
  for (int i : {2, 3}) {
    const Car& car = cars[i];
    for (int level : {car.engineActLev, car.nitroActLev, car.armorActLev, car.boughtWheels, car.boughtAbsorbers,
                      car.boughtWeapons})
      EXPECT_EQ(level, 6) << "car " << i;
    EXPECT_EQ(car.ramSkiner, std::vector<int>(4, 1)) << "car " << i;
    EXPECT_EQ(car.activeDecal, 3);
    EXPECT_EQ(car.activeWheel, 0) << "the fitted wheel stays";
  }
  EXPECT_EQ(cars[4].activeDecal, 3);
  EXPECT_TRUE(cars[4].boughtDecals[3]);
  EXPECT_EQ(cars[4].engineActLev, 5);
  EXPECT_EQ(cars[4].nitroActLev, 4);
  EXPECT_EQ(cars[4].activeWheel, 4);
  EXPECT_EQ(cars[4].ramSkiner, std::vector<int>(4, -1));

  // Spoiling both decals first makes the run at start visible, as unchanged values would prove
  // nothing.
  cars[4].activeDecal = 2;
  cars[1].activeDecal = 0;
  RunFrames(1);  // it also runs when it starts
  EXPECT_EQ(cars[4].activeDecal, 3);
  EXPECT_EQ(cars[1].activeDecal, 3);

  const std::vector<Car> applied = cars;
  EXPECT_EQ(defaults.CarUpgrades, applied) << "the records it worked on";
  Reload();
  EXPECT_EQ(ProgressManager::cars(), applied) << "saved";
  // Each run takes the saved records anew: a change made since is worked on, not overwritten.
  ProgressManager::cars()[0].boughtWheels = 3;
  CarsDefaultUpgrades::instance().UpdateSettings();
  EXPECT_EQ(ProgressManager::cars()[0].boughtWheels, 3);
  EXPECT_EQ(CarsDefaultUpgrades::instance().CarUpgrades, ProgressManager::cars());
}

}  // namespace
