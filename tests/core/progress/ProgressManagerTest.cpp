/*
 * Checks how the progress records travel between memory and the settings store: defaults, the
 * stored XML form, repair of damaged or older entries, legacy keys, reset and setters. Each record
 * has its own key and is read from the store on first access. Tests therefore write an entry
 * first, call Reload if the record may already have been read, and only then look at it. Saving
 * goes the other way, for all records at once or, through a setter, for one.
 */
#include <gtest/gtest.h>

#include "tests/support/ProgressFixture.h"

using PM = ProgressManager;
using testing_support::ProgressTest;

namespace {

constexpr const char* kAllKeys[] = {
    "ProgressManager+Game+p_game",
    "ProgressManager+CarUpgrades[]+p_cars",
    "ProgressManager+Levels+p_levels",
    "ProgressManager+Review+p_review",
    "ProgressManager+Settings+p_settings",
    "ProgressManager+Notifications+p_notifications",
    "ProgressManager+Facebook+p_facebook",
    "ProgressManager+Tutorial+p_tutorial",
};

// Pack slots must still be null for the levels to compare equal, so no pack may be looked up
// before this is called. The ASSERT leaves only this function; the calling test goes on.
void ExpectFreshRecords() {
  EXPECT_EQ(PM::game(), PM::Game{});
  ASSERT_EQ(PM::cars().size(), 5u);
  for (const auto& car : PM::cars()) EXPECT_EQ(car, PM::CarUpgrades{});
  EXPECT_EQ(PM::levels(), PM::Levels{});
  EXPECT_EQ(PM::review(), PM::Review{});
  EXPECT_EQ(PM::settings(), PM::Settings{});
  EXPECT_EQ(PM::notifications(), PM::Notifications{});
  EXPECT_EQ(PM::facebook(), PM::Facebook{});
  EXPECT_EQ(PM::tutorial(), PM::Tutorial{});
}

}  // namespace

TEST_F(ProgressTest, AFreshInstallGivesEveryRecordItsDefaults) {
  ExpectFreshRecords();

  // The defaults that other features rely on.
  const PM::Game& game = PM::game();
  EXPECT_TRUE(game.foundProgress);
  EXPECT_EQ(game.EsterEndTime, engine::DateTime::FromParts(2019, 1, 14));
  // Cars 0, 2 and 3 belong to every player from the first start (the wheel and the garage ask).
  EXPECT_EQ(game.boughtCars, (std::vector<bool>{true, false, true, true, false}));
  const PM::CarUpgrades& car = PM::cars()[4];
  EXPECT_EQ(car.activeDecal, -1);
  EXPECT_EQ(car.boughtColors, (std::vector<bool>{true, false, false, false, false, false, false, false}));
  EXPECT_EQ(car.boughtDecals.size(), 4u);
  EXPECT_EQ(car.ramSkiner, (std::vector<int>{-1, -1, -1, -1}));
  const PM::Settings& settings = PM::settings();
  EXPECT_EQ(settings.GDPRads, "1");
  EXPECT_TRUE(settings.isMusic && settings.isSound && settings.isLeftHanded && settings.isGhost);
  EXPECT_FALSE(settings.timerForRuby.has_value());
  EXPECT_EQ(settings.dailyChal.size(), 3u);
  EXPECT_EQ(PM::notifications().notifications.size(), 1u);
  EXPECT_FALSE(PM::facebook().p_fb_id.has_value());
  const PM::Levels& levels = PM::levels();
  EXPECT_EQ(levels.active_pack, 1);
  EXPECT_EQ(levels.active_level, 1);
  ASSERT_EQ(levels._pack.size(), 7u);
  for (const auto& pack : levels._pack) EXPECT_FALSE(pack.has_value());
}

TEST_F(ProgressTest, SaveAllWritesEveryRecordUnderItsKeyInTheStoredForm) {
  PM::Game& game = PM::game();
  game.currency = 1250;
  game.lastAddedDate = "2026.15.06 12:00:00";
  game.boughtCars[2] = true;
  game.statistics.totalKills = 7;
  PM::Save(PM::SaveType::Levels);  // any type saves everything

  for (const char* key : kAllKeys) EXPECT_TRUE(store().HasKey(key)) << key;
  // The whole text is compared, so the order of the elements, the indentation and the forms of
  // booleans and dates are all fixed by this test.
  EXPECT_EQ(store().GetString(kGameKey), R"(<?xml version="1.0" encoding="utf-8"?>
<Game xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <foundProgress>true</foundProgress>
  <LoginToGP>false</LoginToGP>
  <EsterEndTime>2019-01-14T00:00:00</EsterEndTime>
  <losePodryad>0</losePodryad>
  <loseBoss>false</loseBoss>
  <freespins>0</freespins>
  <useBoosterVideo>false</useBoosterVideo>
  <ShowIterstitial>false</ShowIterstitial>
  <RealActiveCar>0</RealActiveCar>
  <activeCar>0</activeCar>
  <forLimited>0</forLimited>
  <activeTurnireCar>0</activeTurnireCar>
  <currency>1250</currency>
  <buy3gold>false</buy3gold>
  <energy>0</energy>
  <activeLevelSelected>false</activeLevelSelected>
  <isInfinite>false</isInfinite>
  <lastAddedDate>2026.15.06 12:00:00</lastAddedDate>
  <TurnireShowed>false</TurnireShowed>
  <BonusCarAdded>false</BonusCarAdded>
  <gameCenterCheckedCloudSave>false</gameCenterCheckedCloudSave>
  <boughtCars>
    <boolean>true</boolean>
    <boolean>false</boolean>
    <boolean>true</boolean>
    <boolean>true</boolean>
    <boolean>false</boolean>
  </boughtCars>
  <statistics>
    <killsByRocket>0</killsByRocket>
    <flipsDone>0</flipsDone>
    <tournamentWon>false</tournamentWon>
    <coinsEarned>0</coinsEarned>
    <killsByRam>0</killsByRam>
    <totalKills>7</totalKills>
  </statistics>
</Game>)");
  // The car array and a null pack in their stored forms.
  EXPECT_NE(store().GetString(kCarsKey).find("<ArrayOfCarUpgrades xmlns:xsi="), std::string::npos);
  // A null pack keeps its place as an empty element; without it the later packs would move to
  // lower indexes.
  EXPECT_NE(store().GetString(kLevelsKey).find("<PackInfo xsi:nil=\"true\" />"), std::string::npos);
}

TEST_F(ProgressTest, AStoredCarArrayFillsTheFiveCarRecordsWhateverItsLength) {
  for (size_t stored : {3u, 7u}) {
    SCOPED_TRACE(stored);
    std::vector<PM::CarUpgrades> saved(stored);
    // Each record carries its position plus one, so a shifted or swapped car would show.
    for (size_t i = 0; i < stored; ++i) saved[i].armorActLev = static_cast<int>(i) + 1;
    store().SetString(kCarsKey, engine::Xml::Serialize(saved));
    Reload();

    const auto& cars = PM::cars();
    ASSERT_EQ(cars.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      // With 3 stored, cars 0 to 2 hold 1, 2, 3 and the last two are defaults; with 7 stored, the
      // last two are dropped.
      if (i < stored) EXPECT_EQ(cars[i].armorActLev, static_cast<int>(i) + 1) << i;
      else EXPECT_EQ(cars[i], PM::CarUpgrades{}) << i;
    }
  }
}

TEST_F(ProgressTest, AStoredRecordMissingAnElementKeepsThatFieldsDefault) {
  // The element the record does not know is passed over without spoiling the rest.
  store().SetString(kSettingsKey, "<Settings><isMusic>false</isMusic><unknownField>1</unknownField></Settings>");
  EXPECT_FALSE(PM::settings().isMusic);
  EXPECT_TRUE(PM::settings().isGhost);
  EXPECT_EQ(PM::settings().GDPRads, "1");
}

TEST_F(ProgressTest, AStoredValueThatDoesNotReadGivesTheDefaultsWithAWarning) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {kSettingsKey, "<Settings><isMusic>false</isMusic"},                    // not well-formed
      {kSettingsKey, "<Settings><isMusic>maybe</isMusic></Settings>"},        // not a boolean
      {kSettingsKey, "<Game><currency>5</currency></Game>"},                  // another record
      {kSettingsKey, ""},                                                     // empty
      {kCarsKey, "<ArrayOfCarUpgrades><CarUpgrades><activeDecal>x</activeDecal></CarUpgrades></ArrayOfCarUpgrades>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Entries of the previous case have to go: the last case uses another key, and a bad settings
    // entry left behind would be read along with it.
    store().DeleteAll();
    store().SetString(c.key, c.text);
    Reload();
    // Cleared after Reload, so the warning has to come from the reads inside ExpectFreshRecords.
    log().Clear();
    ExpectFreshRecords();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, c.key));
  }
  // An entry that holds a number rather than text reads the same way.
  store().DeleteAll();
  store().SetInt(kSettingsKey, 3);
  Reload();
  EXPECT_EQ(PM::settings(), PM::Settings{});
}

TEST_F(ProgressTest, AFieldThatDoesNotReadTakesItsDefaultAndTheOthersKeepTheirs) {
  PM::Game saved;
  saved.currency = 1234;
  saved.activeCar = 2;
  std::string text = engine::Xml::Serialize(saved);
  const std::string energy = "<energy>0</energy>";
  // Guards the replace below, which would throw if the element were written differently.
  ASSERT_NE(text.find(energy), std::string::npos);
  text.replace(text.find(energy), energy.size(), "<energy>99999999999</energy>");  // beyond an int
  store().SetString(kGameKey, text);
  Reload();

  EXPECT_EQ(PM::game().currency, 1234);
  EXPECT_EQ(PM::game().activeCar, 2);
  EXPECT_EQ(PM::game().energy, 0);
  // The warning names the path of the element, so a single bad field can be found.
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "/Game/energy"));
  // The next save writes the record that was read, and the stored text stays under its backup key.
  PM::SaveAll();
  EXPECT_EQ(engine::Xml::Deserialize<PM::Game>(store().GetString(kGameKey))->currency, 1234);
  // The full original text is kept, including the number that did not fit, although the main entry
  // has been overwritten.
  EXPECT_EQ(store().GetString(std::string(kGameKey) + ".unreadable"), text);
}

TEST_F(ProgressTest, RecordsSurviveASaveAndALoad) {
  PM::Game& game = PM::game();
  game.currency = 999;
  game.EsterEndTime = engine::DateTime::FromParts(2026, 4, 5, 18, 30, 15);
  game.isInfinite = true;
  PM::cars()[2].ramSkiner = {1, -1, 1, -1};
  PM::cars()[3].boughtDecals[3] = true;
  PM::levels().Pack(2).isOpen = true;
  // Looking up one level creates that level alone; its neighbours stay null, which is checked
  // after the reload.
  PM::levels().Pack(2).Level(5).isMissionWin = true;
  PM::levels().retention.push_back(PM::Retention{"2026.06.14"});
  PM::settings().timerForRuby = "2026.15.06 10:00:00";
  PM::settings().TimerWeek = "";
  PM::settings().dailyChal[1].RT = ChallengeRewardType::Spin;
  PM::settings().monthChal.MT = ChallengeMissionType::Kills;
  PM::notifications().Add(2, "fuel");
  PM::facebook().p_fb_id = "user-1";
  PM::tutorial().p_tutorShop = 1;
  PM::review().isShareReplay = true;

  // These are copies, because the accessors return references to the live records, which Reload
  // makes stale as a basis for comparison.
  const PM::Game savedGame = PM::game();
  const auto savedCars = PM::cars();
  const PM::Levels savedLevels = PM::levels();
  const PM::Settings savedSettings = PM::settings();
  const PM::Notifications savedNotifications = PM::notifications();
  PM::SaveAll();
  Reload();

  EXPECT_EQ(PM::game(), savedGame);
  EXPECT_EQ(PM::cars(), savedCars);
  EXPECT_EQ(PM::levels(), savedLevels);
  EXPECT_EQ(PM::settings(), savedSettings);
  EXPECT_EQ(PM::notifications(), savedNotifications);
  EXPECT_EQ(PM::facebook().p_fb_id, "user-1");
  EXPECT_EQ(PM::tutorial().p_tutorShop, 1);
  EXPECT_TRUE(PM::review().isShareReplay);
  // Packs and levels never looked up stay null; an empty string stays empty, not null.
  EXPECT_FALSE(PM::levels()._pack[3].has_value());
  EXPECT_FALSE(PM::levels()._pack[2]->_level[4].has_value());
  EXPECT_TRUE(PM::levels()._pack[2]->_level[5].has_value());
  EXPECT_EQ(PM::settings().TimerWeek, "");
  EXPECT_FALSE(PM::settings().timerForFuel.has_value());
}

TEST_F(ProgressTest, ASaveRewritesAnEntryThatChangedInTheStore) {
  PM::SaveAll();
  const std::string written = store().GetString(kGameKey);
  // The records in memory do not change between the two saves. A save that skipped records only
  // because they were unchanged would leave this text and the deleted key as they are.
  store().SetString(kGameKey, "changed elsewhere");
  store().DeleteKey(kLevelsKey);
  PM::SaveAll();
  EXPECT_EQ(store().GetString(kGameKey), written);
  EXPECT_TRUE(store().HasKey(kLevelsKey));

  // And a change made in place reaches the entry.
  PM::game().currency = 5;
  PM::SaveAll();
  EXPECT_NE(store().GetString(kGameKey).find("<currency>5</currency>"), std::string::npos);
}

TEST_F(ProgressTest, ReadingRepairsRecordsOfOlderSavesAndRewritesThem) {
  PM::Game oldGame;
  // The first three values are merged with the cars every player owns: 0 and 1 stay true, 2 turns
  // from false to true, and 3 and 4 are added as true and false.
  oldGame.boughtCars = {true, true, false};
  oldGame.currency = 40;
  store().SetString(kGameKey, engine::Xml::Serialize(oldGame));
  std::vector<PM::CarUpgrades> oldCars(5);
  // A 0 becomes 1, while 1 and -1 are kept.
  oldCars[1].ramSkiner = {0, 1, -1, 0};
  store().SetString(kCarsKey, engine::Xml::Serialize(oldCars));

  // No full save in between: the reads themselves write the entries.
  EXPECT_EQ(PM::game().boughtCars, (std::vector<bool>{true, true, true, true, false}));
  auto storedGame = engine::Xml::Deserialize<PM::Game>(store().GetString(kGameKey));
  ASSERT_TRUE(storedGame) << storedGame.error();
  EXPECT_EQ(storedGame->boughtCars.size(), 5u);
  EXPECT_EQ(storedGame->currency, 40);

  EXPECT_EQ(PM::cars()[1].ramSkiner, (std::vector<int>{1, 1, -1, 1}));
  auto storedCars = engine::Xml::Deserialize<std::vector<PM::CarUpgrades>>(store().GetString(kCarsKey));
  ASSERT_TRUE(storedCars) << storedCars.error();
  EXPECT_EQ((*storedCars)[1].ramSkiner, (std::vector<int>{1, 1, -1, 1}));

  // Car is the active car's record, repaired the same way.
  oldCars[3].ramSkiner = {0, 0, 0, 0};
  store().SetString(kCarsKey, engine::Xml::Serialize(oldCars));
  // The cars were already read above, so without this the new entry would not be seen. The active
  // car is set afterwards, on the records then in use.
  Reload();
  PM::game().activeCar = 3;
  EXPECT_EQ(PM::Car().ramSkiner, (std::vector<int>{1, 1, 1, 1}));
  // The same object, so a change made through Car() reaches the array that is saved.
  EXPECT_EQ(&PM::Car(), &PM::cars()[3]);
}

TEST_F(ProgressTest, LegacyKeysMoveIntoTheirRecordsOnFirstRead) {
  store().SetInt("tutorRace", 2);
  store().SetInt("fb_freeSpin", 1);
  // Text that is no number moves as 0, and its old key is removed all the same.
  store().SetString("fb_newWindow", "not a number");
  store().SetString("fb_id", "old-user");

  EXPECT_EQ(PM::tutorial().tutorRace(), 2);
  EXPECT_FALSE(store().HasKey("tutorRace"));
  // The move of a tutorial key saves everything.
  auto tutorial = engine::Xml::Deserialize<PM::Tutorial>(store().GetString(kTutorialKey));
  ASSERT_TRUE(tutorial) << tutorial.error();
  EXPECT_EQ(tutorial->p_tutorRace, 2);
  // The old key is gone by now, so this answer comes from the record.
  EXPECT_EQ(PM::tutorial().tutorRace(), 2);
  EXPECT_EQ(PM::tutorial().tutorShop(), 0);

  EXPECT_EQ(PM::facebook().fb_freeSpin(), 1);
  EXPECT_EQ(PM::facebook().fb_newWindow(), 0);
  EXPECT_EQ(PM::facebook().fb_id(), "old-user");
  for (const char* key : {"fb_freeSpin", "fb_newWindow", "fb_id"}) EXPECT_FALSE(store().HasKey(key)) << key;
  // Once moved, the accessor returns the field as it is, negative values included.
  PM::facebook().p_fb_freeSpin = -1;
  EXPECT_EQ(PM::facebook().fb_freeSpin(), -1);
}

TEST_F(ProgressTest, NotificationIdsByName) {
  PM::Notifications& n = PM::notifications();
  EXPECT_EQ(n.GetNotificationId("fuel"), -1);
  n.Add(7, "fuel");
  // Two entries share a name: the lookup gives the first, 7, and removing by name takes only that
  // one, so 8 is found next.
  n.Add(8, "fuel");
  EXPECT_EQ(n.GetNotificationId("fuel"), 7);
  n.Remove("fuel");
  EXPECT_EQ(n.GetNotificationId("fuel"), 8);
  n.Remove(8);
  // No entry has this id, and the call changes nothing.
  n.Remove(42);
  EXPECT_EQ(n.GetNotificationId("fuel"), -1);
  // The default entry stays.
  ASSERT_EQ(n.notifications.size(), 1u);
  EXPECT_EQ(n.notifications[0], PM::Notification{});
  // The list a change is worked on is not stored: the record holds the array alone.
  n.Add(9, "lives");
  PM::SaveAll();
  const std::string stored = store().GetString("ProgressManager+Notifications+p_notifications");
  EXPECT_NE(stored.find("<name>lives</name>"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("list"), std::string::npos) << stored;
}

TEST_F(ProgressTest, ResetWipesTheStoreAndEveryRecordWithoutSaving) {
  PM::game().currency = 500;
  PM::cars()[0].engineActLev = 3;
  PM::levels().Pack(3).isOpen = true;
  PM::settings().isMusic = false;
  PM::SaveAll();
  // A key outside the progress records, to show that the whole store is wiped.
  store().SetInt("Rated", 1);
  // Code may hold on to a record's address, so Reset has to refill the object in place.
  PM::Game* game = &PM::game();

  PM::Reset();
  EXPECT_TRUE(log().Contains("All your progress lost!"));
  for (const char* key : kAllKeys) EXPECT_FALSE(store().HasKey(key)) << key;
  EXPECT_FALSE(store().HasKey("Rated"));
  ExpectFreshRecords();
  EXPECT_EQ(&PM::game(), game);  // the same record, with fresh values
  // Nothing of the old progress comes back with the next load, and the next save writes it all.
  PM::SaveAll();
  Reload();
  ExpectFreshRecords();
}

TEST_F(ProgressTest, SettersReplaceARecordAndWriteItAtOnce) {
  PM::Settings settings;
  settings.isTilt = true;
  PM::SetSettings(settings);
  EXPECT_TRUE(PM::settings().isTilt);
  EXPECT_NE(store().GetString(kSettingsKey).find("<isTilt>true</isTilt>"), std::string::npos);
  EXPECT_FALSE(store().HasKey(kGameKey));  // only that record

  std::vector<PM::CarUpgrades> cars(5);
  cars[4].activeColor = 6;
  PM::SetCars(cars);
  // No SaveAll came before, so the colour can only come from the entry SetCars wrote.
  Reload();
  EXPECT_EQ(PM::cars()[4].activeColor, 6);
}
