// The level briefing of the map's window layer.
#include <gtest/gtest.h>

#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/UpgragesChecker.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "map/rateus/RateUs.h"
#include "map/rateus/RateUsDoubleWindow.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

using Mission = LevelData::Mission;

// Most tests skip the map's controller and open the briefing on the window layer themselves: Enter
// builds the scene, Open sets the active level and calls ShowToDo with a made-up level. What the
// controller would set besides, such as isTurnire, a test has to set by hand.
class BriefingTest : public map_testing::MapTest {
 protected:
  // A bonus collected an hour ago is not due again, so none comes up while the map starts.
  BriefingTest() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
  GalleryCanvasViewWindows& Enter() {
    ResetWorld();
    LoadScene("Levels");
    RunFrames(3);
    return *world().FindObjectOfType<GalleryCanvasViewWindows>();
  }
  /// Opens the briefing of a level of `pack` as the controller would: that level active first.
  GalleryCanvasViewWindows& Open(int pack, Mission mission, float target = 30, int level = 3) {
    // The data built below is given no pack or level number, so these two values are what tells
    // the layer which level it shows.
    levels().active_pack = static_cast<uint8_t>(pack);
    levels().active_level = static_cast<uint8_t>(level);
    GalleryCanvasViewWindows& layer = *world().FindObjectOfType<GalleryCanvasViewWindows>();
    LevelData data;
    // Base level 4 differs from the default level 3, so a race asked for as "2_4" proves that the
    // scene name uses the base level.
    data.baseLevel = 4;
    data.mission = mission;
    data.target = target;
    layer.ShowToDo(data);
    return layer;
  }
  /// The names of the mission pictures shown, of both sets.
  static std::string ShownPictures(const GalleryCanvasViewWindows& layer) {
    // Pictures are joined with commas, each as parent and name, such as "Set1_4/Coins". A picture
    // left on from another mission or set therefore makes the string match no expected value, and
    // an empty string means none is shown.
    std::string shown;
    for (const auto* set : {&layer.missionImages1_4, &layer.missionImages5_5}) {
      // The list holds pointers to the references, and an unset one is skipped before its object
      // is touched.
      std::vector<const engine::Ref<engine::SceneObject>*> all{&set->Coins, &set->Flips, &set->Kills, &set->Place,
                                                               &set->Time, &set->Ram, &set->Obstacles};
      for (const auto& boss : set->Boss) all.push_back(&boss);
      for (const auto* picture : all)
        if (*picture && (*picture)->activeSelf())
          shown += (shown.empty() ? "" : ",") + (*picture)->transform().parent()->object().name() + "/" +
                   (*picture)->name();
    }
    return shown;
  }
};

TEST_F(BriefingTest, EachMissionShowsItsPictureOfTheRightSetAndItsText) {
  struct Case {
    Mission mission;
    const char* picture;    // of pack 2
    const char* picture5;   // of the tournament
    const char* text;       // the target 30 in it
  };
  // The boss picture follows the pack, hence Boss2 in pack 2 and Boss5 in pack 5. Demolisher has
  // no picture in either set.
  const Case cases[] = {
      {Mission::Coins, "Set1_4/Coins", "Set5_5/Coins", "COLLECT 30 COINS"},
      {Mission::Kills, "Set1_4/Kills", "Set5_5/Kills", "KILL 30 ENEMIES"},
      {Mission::Flips, "Set1_4/Flips", "Set5_5/Flips", "FLIPS TO PERFORM: 30"},
      {Mission::Time, "Set1_4/Time", "Set5_5/Time", "FINISH IN 30 SECONDS"},
      {Mission::KillBoss, "Set1_4/Boss2", "Set5_5/Boss5", "DESTROY THE BOSS"},
      {Mission::Demolisher, "", "", "KEPT 30"},
      {Mission::Place, "Set1_4/Place", "Set5_5/Place", "FINISH IN TOP 30"},
      {Mission::Ram, "Set1_4/Ram", "Set5_5/Ram", "RAM 30 ENEMIES"},
      {Mission::Obstacles, "Set1_4/Obstacles", "Set5_5/Obstacles", "SMASH 30 OBSTACLES"},
  };
  // One layer serves all the cases, so each briefing must also switch off what the one before it
  // switched on.
  GalleryCanvasViewWindows& layer = Enter();
  for (const Case& c : cases) {
    for (int pack : {2, 5}) {
      SCOPED_TRACE(std::string(c.text) + " in pack " + std::to_string(pack));
      // The star in a text is the place of the target: for a Demolisher level "KEPT *" becomes
      // "KEPT 30", while the other missions overwrite it with their own text.
      layer.StarText->SetText("KEPT *");  // a Demolisher level keeps the text it has
      Open(pack, c.mission);
      EXPECT_EQ(ShownPictures(layer), pack == 5 ? c.picture5 : c.picture);
      EXPECT_EQ(layer.StarText->text, c.text);
      EXPECT_EQ(layer.ToDoCaptionText->text, "GOALS");
      EXPECT_EQ(layer.CupText->text, "WIN THE RACE");
      // Location picture i belongs to pack i + 1, and only that of the active pack may be on.
      for (size_t i = 0; i < layer.locationimages.size(); ++i)
        EXPECT_EQ(layer.locationimages[i]->activeSelf(), static_cast<int>(i) + 1 == pack);
    }
  }
}

// A word key the language table lacks gives no text, the key itself neither; the log names it.
TEST_F(BriefingTest, AWordKeyTheTableLacksShowsNoText) {
  GalleryCanvasViewWindows& layer = Enter();
  ASSERT_TRUE(layer.Localizator);
  // The keys can be swapped after the map has started because the words are looked up when the
  // briefing opens.
  layer.Localizator->Goals = "NO_SUCH_GOALS";
  layer.Localizator->WinTheRace = "NO_SUCH_CUP";
  // Even with a place for the target in the key, the line stays empty and not a lone number.
  layer.Localizator->CoinsMission = "NO_SUCH_MISSION *";
  Open(2, Mission::Coins);
  EXPECT_EQ(layer.ToDoCaptionText->text, "");
  EXPECT_EQ(layer.CupText->text, "");
  EXPECT_EQ(layer.StarText->text, "");
  EXPECT_TRUE(log().Contains("\"NO_SUCH_GOALS\""));
}

TEST_F(BriefingTest, TheTargetTakesItsShortestFormAndWonLinesAreDimmedAndStill) {
  // The same level that Open takes by default, with its star won and its cup not, so the two lines
  // must look different.
  Win(2, 3, true, false);
  GalleryCanvasViewWindows& layer = Enter();
  // A fraction keeps only the digits it needs, 2.5 here, and a whole target such as 30 shows no
  // decimal point.
  Open(2, Mission::Time, 2.5f);
  EXPECT_EQ(layer.StarText->text, "FINISH IN 2.5 SECONDS");
  EXPECT_FLOAT_EQ(layer.Star->alpha, 0.5f);
  EXPECT_FALSE(layer.StarAnim->enabled());
  EXPECT_FALSE(layer.StarTextAnim->enabled());
  EXPECT_FLOAT_EQ(layer.Cup->alpha, 1);
  EXPECT_TRUE(layer.CupAnim->enabled());
}

TEST_F(BriefingTest, ThePreviewIsTheActiveCarAtItsScaleOrSeventeen) {
  GalleryCanvasViewWindows& layer = Enter();
  // Changed after the map started, so the preview must read the active car when the briefing
  // opens.
  ProgressManager::game().activeCar = 1;
  Open(2, Mission::Coins);
  ASSERT_NE(layer.todoCar(), nullptr);
  // The scales are indexed by the car's own number.
  EXPECT_FLOAT_EQ(layer.todoCar()->transform().localScale().x, layer.toDoCarScales[1]);
  EXPECT_EQ(layer.todoCar()->transform().parent(), layer.todoSpawnPoint.get());

  // With the list empty there is no entry for car 1, and the default scale has to step in without
  // reading past the end.
  layer.toDoCarScales.clear();
  Open(2, Mission::Coins);
  EXPECT_FLOAT_EQ(layer.todoCar()->transform().localScale().x, GalleryCanvasViewWindows::kDefaultCarScale);
  EXPECT_EQ(world().FindObjectsOfType<Car2DController>().size(), 1u) << "a briefing opened again replaces its car";

  layer.CloseToDoList();
  // Closing takes time: the window goes dark and the car and the level data are dropped only when
  // it is over.
  RunSeconds(0.5f);
  EXPECT_FALSE(layer.ToDoAnimator->object().activeSelf());
  EXPECT_EQ(layer.todoCar(), nullptr);
  EXPECT_FALSE(layer.leveData());
  EXPECT_TRUE(world().FindObjectsOfType<Car2DController>().empty());
}

TEST_F(BriefingTest, TheTournamentRacesForAVideoAndLendsTheGarageButton) {
  GalleryCanvasViewWindows& layer = Enter();
  Open(2, Mission::Coins);
  EXPECT_TRUE(layer.btnToDoRace->object().activeSelf());
  EXPECT_FALSE(layer.btnToDoRaceADS->object().activeSelf());
  EXPECT_TRUE(layer.btnToDoCarShop->object().activeSelf());
  EXPECT_FALSE(layer.btnToDoGarage->object().activeSelf());

  // Set by hand, because Open goes round the controller that sets it when a tournament level is
  // chosen.
  levels().isTurnire = true;
  Open(5, Mission::Coins);
  EXPECT_FALSE(layer.btnToDoRace->object().activeSelf());
  EXPECT_TRUE(layer.btnToDoRaceADS->object().activeSelf());
  EXPECT_FALSE(layer.btnToDoCarShop->object().activeSelf());
  EXPECT_TRUE(layer.btnToDoGarage->object().activeSelf());

  const int fuel = GameEnergyLogic::instance().Energy();
  ProgressManager::settings().chalengesStart = true;
  // The first click asks for a video that earns nothing, the second for one that does; only the
  // second may start the race.
  videoEarned = false;
  layer.btnToDoRaceADS->Click();
  EXPECT_EQ(videosAsked, 1);
  EXPECT_FALSE(SceneAsked("5_4")) << "no video, no race";
  videoEarned = true;
  layer.btnToDoRaceADS->Click();
  EXPECT_TRUE(SceneAsked("5_4"));
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel) << "a tournament race costs no fuel";
  EXPECT_FALSE(ProgressManager::settings().chalengesStart);
  EXPECT_TRUE(ProgressManager::game().activeLevelSelected);
}

TEST_F(BriefingTest, ARaceChargesItsFuelOnceAndShortFuelOpensTheFuelTab) {
  GalleryCanvasViewWindows& layer = Enter();
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  // One unit short of the price, the closest amount that must still be refused.
  fuel.SetEnergy(fuel.GetEachStart() - 1);
  Open(2, Mission::Coins);
  layer.btnToDoRace->Click();
  // The shop window needs frames to get ready after the click.
  RunFrames(2);
  EXPECT_FALSE(SceneAsked("2_4"));
  ASSERT_TRUE(layer.shopWindow().Ready(layer._shopWindowModel)) << "the coins-and-fuel window opened";
  EXPECT_EQ(fuel.Energy(), fuel.GetEachStart() - 1);

  // The briefing is still open after the refusal, so the same button works again. Starting three
  // above the price leaves exactly 3, which a second charge would change.
  fuel.SetEnergy(fuel.GetEachStart() + 3);
  layer.btnToDoRace->Click();
  EXPECT_EQ(fuel.Energy(), 3);
  EXPECT_TRUE(log().Contains("lev ==> 2_4"));
  EXPECT_TRUE(SceneAsked("2_4"));
}

TEST_F(BriefingTest, TheRaceButtonsDoNothingWithoutABriefingAndTheCarButtonsPickTheirScreen) {
  GalleryCanvasViewWindows& layer = Enter();
  const int fuel = GameEnergyLogic::instance().Energy();
  // No briefing was opened, so there is no level data: the call has to return before it charges
  // fuel or names a scene.
  layer.ToDoLoadLevel();
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel);
  // "Levels" may remain here from the load in Enter; any other name would be a race asked for.
  EXPECT_TRUE(GameManager::instance().nextScene().empty() || GameManager::instance().nextScene() == "Levels");

  levels().active_pack = 2;
  layer.ToDoCarShop(false);
  EXPECT_TRUE(SceneAsked("CarSelect"));
  layer.ToDoCarShop(true);
  EXPECT_TRUE(SceneAsked("ShopNew 2"));
}

TEST_F(BriefingTest, TheMapAsksForTheRateUsPromptOnceAfterAFirstLevelFiveWin) {
  // The flag is static, so it survives the world reset in Enter. The first start opens the prompt
  // and uses the flag up, and the second finds nothing due.
  RateUs::previousSuccessLevelAndFirstWin = true;
  Enter();
  EXPECT_NE(world().FindObjectOfType<RateUsDoubleWindow>(), nullptr);
  Enter();
  EXPECT_EQ(world().FindObjectOfType<RateUsDoubleWindow>(), nullptr);
}

}  // namespace
