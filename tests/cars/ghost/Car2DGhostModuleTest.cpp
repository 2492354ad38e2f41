// The ghost record: its key and header, recording per rendered frame, storing, and playback to the
// recorded positions, whatever the decimal mark of the locale.
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <vector>

#include "cars/ghost/Car2DGhostModuleBase.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

/// A locale whose numbers use a decimal comma, as a German phone's do.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3, not the digit: digits are grouped in threes, so this locale prints
  // 1234 as 1.234.
  std::string do_grouping() const override { return "\3"; }
};

// Puts the comma locale in force for the whole test body, since streams made from then on take
// over the global locale. The destructor puts the former one back, so that other tests in the same
// process are unaffected.
class Car2DGhostModuleTest : public CarTest {
 protected:
  // Setting the global locale returns the one it replaces, which is kept for the destructor. The
  // locale object takes ownership of the new facet and deletes it.
  Car2DGhostModuleTest() : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaDecimals))) {}
  ~Car2DGhostModuleTest() override { std::locale::global(previous_); }

  // Also points wheel_ at the new body's wheel. A second call redirects it, so a module must be
  // given the first wheel before that.
  engine::SceneObject& Body(const char* name) {
    engine::SceneObject& body = world().CreateObject(name);
    wheel_ = &world().CreateObject("Wheel", &body.transform());
    return body;
  }

  std::locale previous_;
  engine::SceneObject* wheel_ = nullptr;
};

TEST_F(Car2DGhostModuleTest, HeaderHoldsTheUpgradesAndAnEmptyRamListLeavesTwoSpaces) {
  engine::SceneObject& body = Body("Car");
  Car2DGhostModuleBase ghost;
  // The five upgrades come first. The list {1, -1, 1, -1} is written with 1 added to each entry
  // and no gaps, 2020. The next number is also raised by 1, -1 to 0, and the last is written as it
  // is.
  ghost.Init({&wheel_->transform()}, &body.transform(), "2_7_0", 3, 2, 1, 4, 5, {1, -1, 1, -1}, -1, -1);
  EXPECT_EQ(ghost.tempShadowCar, "3 2 1 4 5 2020 0 -1");
  ghost.Init({}, &body.transform(), "2_7_0", 0, 0, 0, 0, 0, {}, 2, 6);
  EXPECT_EQ(ghost.tempShadowCar, "0 0 0 0 0  3 6");
  // Positions are rounded to two decimals, the angle is brought into 0 to 360, so -6 becomes 354,
  // and a bar closes the frame.
  EXPECT_EQ(Car2DGhostModuleBase::FormatFrame({123.456f, -6.781f}, -6), "123.46 -6.78 354|");
}

// Recorded under a decimal comma, stored, and replayed under it: the ghost stands where the car
// stood, frame for frame, and the stored text uses points.
TEST_F(Car2DGhostModuleTest, ARunRecordedAndStoredReplaysToTheSamePositions) {
  engine::SceneObject& car = Body("Car");
  Car2DGhostModuleBase recorder;
  recorder.Init({&wheel_->transform()}, &car.transform(), "1_3_0", 1, 1, 1, 1, 1, {1, 1, -1, -1}, 0, 2);
  std::vector<engine::Vector2> path;
  for (int frame = 0; frame < 40; ++frame) {
    // The offset of 0.006 makes rounding visible: the first x is stored as 0.01, the second,
    // 0.376, as 0.38.
    engine::Vector2 at{frame * 0.37f + 0.006f, 2 + frame * 0.11f};
    car.transform().SetPosition({at, 0});
    car.transform().SetRotation(frame * 9.0f);
    path.push_back(at);
    // The first frame is taken as recording starts, each later one at the end of its frame.
    if (frame == 0) recorder.StartRecording();
    else RunFrames(1);
  }
  EXPECT_EQ(recorder.shadowList.size(), 40u);
  engine::Time::SetTimeScale(0);
  RunFrames(5);
  EXPECT_EQ(recorder.shadowList.size(), 40u) << "nothing recorded while time stands";
  engine::Time::SetTimeScale(1);
  recorder.Enabled = false;
  recorder.SaveRecord();
  std::string stored = engine::SettingsStore::Current().GetString("1_3_0");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The first frame follows the header after a space, without a bar between them.
  EXPECT_EQ(stored.rfind("1 1 1 1 1 2200 1 2 0.01 2.00 0|0.38 2.11 9|", 0), 0u) << stored.substr(0, 40);
  EXPECT_EQ(stored.find(','), std::string::npos);

  std::ostringstream localised;
  localised << 1.5;
  ASSERT_EQ(localised.str(), "1,5") << "the test runs under a decimal comma";

  engine::SceneObject& copy = Body("Ghost");
  Car2DGhostModuleBase player;
  std::vector<int> tuning;
  // A start value that the record does not contain, so the 0 expected below has to come from the
  // event.
  int decal = 99;
  player.GhostSkinEvent.Add([&](int, int, int, int, int, const std::vector<int>& t, int paint, int) {
    tuning = t;
    decal = paint;
  });
  player.Init({&wheel_->transform()}, &copy.transform(), "1_3_2", 0, 0, 0, 0, 0, {}, -1, -1);
  player.StartPlay();
  EXPECT_EQ(player._recordName, "1_3_0") << "the level's record of any car";
  EXPECT_EQ(tuning, (std::vector<int>{1, 1, -1, -1}));
  EXPECT_EQ(decal, 0);
  for (int frame = 0; frame < 25; ++frame) {
    if (frame) RunFrames(1);
    // Two decimals can be off by 0.005, which sets the tolerance; whole degrees allow 0.6 for the
    // angle.
    EXPECT_NEAR(copy.transform().position().x, path[frame].x, 0.006f) << frame;
    EXPECT_NEAR(copy.transform().position().y, path[frame].y, 0.006f) << frame;
    EXPECT_NEAR(engine::Mathf::WrapAngle(copy.transform().rotation() - frame * 9.0f), 0, 0.6f) << frame;
  }
  RunFrames(40);
  // The 40 frames each end in a bar, and splitting adds an empty piece after the last: 41 - 10 =
  // 31.
  EXPECT_EQ(player.i, 31) << "41 pieces: it stops 10 short of the end";
}

// The first two numbers of the key name the level and the third the car, so saving 2_7_1 competes
// with the stored 2_7_0. A recorder that never recorded must leave that entry in place.
TEST_F(Car2DGhostModuleTest, StoringReplacesTheLevelsRecordOfAnyCarAndAnEmptyRunKeepsIt) {
  engine::SettingsStore::Current().SetString("2_7_0", "old");
  engine::SceneObject& car = Body("Car");
  Car2DGhostModuleBase nothing;
  nothing.Init({}, &car.transform(), "2_7_1", 0, 0, 0, 0, 0, {}, -1, -1);
  nothing.SaveRecord();
  EXPECT_EQ(engine::SettingsStore::Current().GetString("2_7_0"), "old");

  Car2DGhostModuleBase recorder;
  recorder.Init({}, &car.transform(), "2_7_1", 0, 0, 0, 0, 0, {}, -1, -1);
  recorder.StartRecording();
  RunFrames(3);
  // The argument delays the storing by 3 s: nothing is there after 2.9 s, and after 3.1 s the new
  // key has replaced the old one.
  recorder.SaveRecord(3);
  RunSeconds(2.9f);
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey("2_7_1"));
  RunSeconds(0.2f);
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey("2_7_0"));
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey("2_7_1"));
}

}  // namespace
