/*
 * Covers the cloud snapshot in both directions and the wait for the sign-in. Going out, the local
 * records become XML text; coming in, a CloudProgress placed in loadedCloudProgress overwrites the
 * records in memory and in the store. Reload is used to tell what was really written from what
 * only changed in memory.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "tests/support/ProgressFixture.h"

using PM = ProgressManager;

namespace {

class GameCenterWrapperTest : public testing_support::ProgressTest {
 protected:
  ~GameCenterWrapperTest() override { GameCenterWrapper::loadedCloudProgress.reset(); }
};

// Has no behaviour of its own; it is there because a routine needs a component to run on.
struct Host : engine::Component {};

}  // namespace

TEST_F(GameCenterWrapperTest, TheSnapshotHoldsTheSixRecordsInOrder) {
  PM::game().currency = 321;
  PM::levels().Pack(2).isOpen = true;
  PM::settings().isTilt = true;
  PM::notifications().Add(2, "fuel");

  const std::string text = GameCenterWrapper::SnapshotText();
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test. The line break inside the literal is part of the expected text.
  EXPECT_EQ(text.rfind(R"(<?xml version="1.0" encoding="utf-8"?>
<CloudProgress xmlns:xsi=)", 0), 0u) << text;
  size_t at = 0;
  for (const char* element : {"\n  <game>", "\n  <cars>", "\n  <levels>", "\n  <review>", "\n  <settings>",
                              "\n  <notifications>"}) {
    // Each search starts at the previous hit, so an element out of order is not found. The two
    // spaces of indent keep out nested elements, which are set deeper.
    size_t found = text.find(element, at);
    ASSERT_NE(found, std::string::npos) << element;
    at = found;
  }
  EXPECT_NE(text.find("\n    <CarUpgrades>"), std::string::npos);
  EXPECT_EQ(text.find("tutorial"), std::string::npos);

  auto back = engine::Xml::Deserialize<GameCenterWrapper::CloudProgress>(text);
  ASSERT_TRUE(back) << back.error();
  // Built with true, the progress is taken from the live records; built without arguments, as in
  // the tests below, it is a blank one to fill in.
  EXPECT_EQ(*back, GameCenterWrapper::CloudProgress(true));
  EXPECT_EQ(back->game.currency, 321);
  EXPECT_EQ(back->cars.size(), 5u);
}

TEST_F(GameCenterWrapperTest, TheSnapshotIsPreparedOnlyWhileSignedIn) {
  GameCenterWrapper::SaveGameSave();
  EXPECT_FALSE(log().Contains("SaveGameSave"));
  PM::game().LoginToGP = true;
  GameCenterWrapper::SaveGameSave();
  EXPECT_TRUE(log().Contains("SaveGameSave"));
}

TEST_F(GameCenterWrapperTest, ALoadedSnapshotReplacesTheLocalProgress) {
  GameCenterWrapper::ReplaceLocalSaveFromCloud();  // none loaded: nothing happens
  EXPECT_FALSE(PM::game().gameCenterCheckedCloudSave);
  // No write took place either: the game record has no key in the store.
  EXPECT_FALSE(store().HasKey(kGameKey));

  PM::tutorial().p_tutorRace = 1;
  GameCenterWrapper::CloudProgress cloud;
  cloud.game.currency = 777;
  cloud.cars.resize(3);  // a snapshot from a version with three cars
  cloud.cars[2].engineActLev = 4;
  cloud.levels.Pack(3).isOpen = true;
  cloud.levels.active_pack = 3;
  cloud.settings.isMusic = false;
  cloud.notifications.Add(1, "daily");
  cloud.review.isWatchingTwitter = true;
  GameCenterWrapper::loadedCloudProgress = cloud;
  // The snapshot has no fifth car, so this upgrade must be gone afterwards and not survive beside
  // the loaded cars.
  PM::cars()[4].armorActLev = 6;

  GameCenterWrapper::ReplaceLocalSaveFromCloud();
  EXPECT_EQ(PM::game().currency, 777);
  EXPECT_TRUE(PM::game().gameCenterCheckedCloudSave);
  // Three cars come from the snapshot and two are added with default upgrades, making five again.
  ASSERT_EQ(PM::cars().size(), 5u);
  EXPECT_EQ(PM::cars()[2].engineActLev, 4);
  EXPECT_EQ(PM::cars()[4], PM::CarUpgrades{});
  EXPECT_EQ(PM::levels().active_pack, 3);
  EXPECT_TRUE(PM::levels().Pack(3).isOpen);
  EXPECT_FALSE(PM::settings().isMusic);
  EXPECT_EQ(PM::notifications().GetNotificationId("daily"), 1);
  EXPECT_TRUE(PM::review().isWatchingTwitter);
  EXPECT_EQ(PM::tutorial().p_tutorRace, 1);  // not part of the snapshot

  // Each record was written as it was replaced.
  Reload();
  EXPECT_EQ(PM::game().currency, 777);
  EXPECT_FALSE(PM::game().gameCenterCheckedCloudSave);  // set after the write, saved with the next save
  EXPECT_EQ(PM::cars()[2].engineActLev, 4);
  EXPECT_EQ(PM::levels().active_pack, 3);
  EXPECT_FALSE(PM::settings().isMusic);
}

// A snapshot is checked as a save read from disk is: each number outside its range takes the
// nearer end with one warning, in memory and in the records written.
TEST_F(GameCenterWrapperTest, ASnapshotGoesThroughTheChecksOfASavedProgress) {
  GameCenterWrapper::CloudProgress cloud;
  cloud.game.currency = -500;
  cloud.game.activeCar = 9;
  cloud.game.statistics.flipsDone = -1;
  cloud.cars.resize(5);
  cloud.cars[1].armorActLev = 1000;
  cloud.levels.active_pack = 0;
  cloud.settings.weekChal.collectedCoins = -3;
  cloud.settings.weekChal.kilkist = 40;
  GameCenterWrapper::loadedCloudProgress = cloud;
  GameCenterWrapper::ReplaceLocalSaveFromCloud();
  // The first pass looks at memory; the Reload at its end makes the second look at the stored
  // records.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "as written" : "in memory");
    EXPECT_EQ(PM::game().currency, 0);
    // Cars are numbered from 0, so with five of them 9 becomes 4. Packs start at 1, hence
    // active_pack goes from 0 to 1 below.
    EXPECT_EQ(PM::game().activeCar, 4);
    EXPECT_EQ(PM::game().statistics.flipsDone, 0);
    EXPECT_EQ(PM::GetCar(1).armorActLev, 6);
    EXPECT_EQ(PM::levels().active_pack, 1);
    EXPECT_EQ(PM::settings().weekChal.collectedCoins, 0);
    // Unlike its neighbours this value comes through unchanged.
    EXPECT_EQ(PM::settings().weekChal.kilkist, 40);
    Reload();
  }
  // One warning after both passes means that the corrected 0 was stored; a stored -500 would have
  // been reported again on reading.
  EXPECT_EQ(log().Count("Progress: in the saved ProgressManager+Game+p_game, currency is -500"), 1u);
  EXPECT_TRUE(log().Contains("collectedCoins of weekChal is -3"));
}

TEST_F(GameCenterWrapperTest, WaitingForTheSignInLoadsTheSavesOnceSignedIn) {
  Host* host = world().CreateObject("GameCenter").AddComponent<Host>();
  host->StartRoutine(GameCenterWrapper::WaitForGameCenter());
  RunFrames(3);
  EXPECT_TRUE(log().Contains("WAITING FOR GAME_CENTER"));
  // The first text is also the beginning of the completed message, so only this check shows that
  // the routine is still waiting.
  EXPECT_FALSE(log().Contains("WAITING FOR GAME_CENTER_COMPLETED"));
  PM::game().LoginToGP = true;
  // One frame is enough, since the routine looks at the flag again on each frame.
  RunFrames(1);
  EXPECT_TRUE(log().Contains("WAITING FOR GAME_CENTER_COMPLETED"));
  EXPECT_TRUE(log().Contains("#@$!#!@#!@# LOADING PROGRESS "));
  EXPECT_FALSE(log().Contains("NOT LOGIN TO GP"));
}
