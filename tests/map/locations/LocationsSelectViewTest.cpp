/*
 * Loads the "Locations" scene with prepared progress and checks what its cards show and where
 * their buttons lead. Enter starts the scene afresh; the helpers then find labels and completion
 * marks by their path under the canvas, with cards numbered from 1. Taps go through the real
 * buttons, so the sound, the active pack and level and the scene asked for are checked together.
 * Progress has to be written before Enter, which is when the cards take it over.
 */
#include "map/locations/LocationsSelectView.h"

#include <gtest/gtest.h>

#include "core/flow/GameManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

class LocationsTest : public map_testing::MapTest {
 protected:
  LocationsSelectView& Enter() {
    ResetWorld();
    LoadScene("Locations");
    RunFrames(2);
    return *world().FindObjectOfType<LocationsSelectView>();
  }
  // A missing label gives "(none)", so a comparison fails with a readable text instead of reading
  // through a null pointer.
  std::string Text(int card, const char* child) {
    auto* t = At<engine::UiText>("Canvas/Cards/Card" + std::to_string(card) + "/Open/" + child);
    return t ? t->text : "(none)";
  }
  engine::SceneObject* Completed(int card) { return At("Canvas/Cards/Card" + std::to_string(card) + "/Completed"); }
  // Wins all twelve levels and gives stars and cups to the first ones only: with 7 stars and 3
  // cups, levels 1 to 3 get both, 4 to 7 a star, 8 to 12 neither.
  static void WinAll(int pack, int stars, int cups) {
    for (int l = 1; l <= 12; ++l) Win(pack, l, l <= stars, l <= cups);
  }
};

TEST_F(LocationsTest, AFullPackShowsOneHundredPercentAndPlaysItsCompletionOnceEvenAfterAReload) {
  // Pack 1 is the card whose flag used to come from the unused entry 0.
  for (int pack : {1, 4}) {
    SCOPED_TRACE(pack);
    WinAll(pack, 12, 12);
    Enter();
    EXPECT_EQ(Text(pack, "Stars"), "12/12");
    EXPECT_EQ(Text(pack, "Cups"), "12/12");
    EXPECT_EQ(Text(pack, "Progress"), "100%");
    ASSERT_TRUE(Completed(pack)->activeSelf());
    // "Showing" is the state reached through the trigger, and packAnimed records that it has
    // played. Later visits must end in "Compleated" instead.
    EXPECT_EQ(Completed(pack)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name, "Showing");
    EXPECT_TRUE(levels().Pack(pack).packAnimed);
    EXPECT_FALSE(levels()._pack[0]) << "the unused entry stays unmade";

    // The next full save (the map's state change) keeps the flag; a new run shows the completed
    // look without the trigger.
    ProgressManager::SaveAll();
    Reload();
    Enter();
    EXPECT_TRUE(Completed(pack)->activeSelf());
    EXPECT_EQ(Completed(pack)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name, "Compleated");
  }
  // No level of pack 2 was won, so finishing its neighbours must not mark it.
  EXPECT_FALSE(Completed(2)->activeSelf());
}

TEST_F(LocationsTest, CountsAndPercentagesTruncate) {
  struct Case {
    int stars, cups;
    const char* progress;
  };
  levels().Pack(2).isOpen = true;
  // Stars and cups count together out of 24 and the rest is cut off: 23 of 24 is 95.8 and shows
  // 95%, 10 of 24 is 41.7 and shows 41%, 1 of 24 is 4.2 and shows 4%.
  for (const Case& c : {Case{12, 11, "95%"}, Case{7, 3, "41%"}, Case{0, 0, "0%"}, Case{1, 0, "4%"}}) {
    SCOPED_TRACE(c.progress);
    // Each case starts from fresh progress; otherwise the 12 stars of the first would still count
    // in the second.
    ProgressManager::Reset();
    levels().Pack(2).isOpen = true;
    WinAll(2, c.stars, c.cups);
    Enter();
    EXPECT_EQ(Text(2, "Stars"), std::to_string(c.stars) + "/12");
    EXPECT_EQ(Text(2, "Cups"), std::to_string(c.cups) + "/12");
    EXPECT_EQ(Text(2, "Progress"), c.progress);
    EXPECT_FALSE(Completed(2)->activeSelf());
  }
}

TEST_F(LocationsTest, ClosedCardsAreGreyAndATapOnOneOnlyPlaysTheRefusal) {
  levels().Pack(1).isOpen = false;  // pack 1 is open whatever is stored
  // Values the tap on card 3 could not leave by chance: had it entered the pack, the level would
  // no longer be 4.
  levels().active_pack = 3;
  levels().active_level = 4;
  LocationsSelectView& view = Enter();
  // LocationsInfo counts from 0, so entry 0 is card 1 and entry 4 is pack 5.
  EXPECT_TRUE(view.LocationsInfo[0].isOpen);
  EXPECT_FALSE(view.LocationsInfo[4].isOpen) << "the tournament opens on the level map";
  EXPECT_TRUE(At("Canvas/Cards/Card3/Closed")->activeSelf());
  EXPECT_FALSE(At("Canvas/Cards/Card3/Open")->activeSelf());
  EXPECT_EQ(At<engine::UiImage>("Canvas/Cards/Card3/Picture")->color, view.ClosedColor);
  EXPECT_EQ(At<engine::UiText>("Canvas/Cards/Card3/Name")->color, view.ClosedColor);
  EXPECT_EQ(At<engine::UiImage>("Canvas/Cards/Card1/Picture")->color, view.OpenColor);

  At<engine::Button>("Canvas/Cards/Card3")->Click();
  EXPECT_TRUE(Playing("access_denied"));
  EXPECT_FALSE(Playing("btn_push"));
  EXPECT_EQ(levels().active_pack, 3);
  EXPECT_EQ(levels().active_level, 4);
  // One frame gives a scene change time to happen, had the tap asked for one.
  RunFrames(1);
  EXPECT_EQ(world().activeSceneName(), "Locations");
}

TEST_F(LocationsTest, AnOpenTapEntersThePackAtItsLastAvailableLevel) {
  struct Case {
    int card, pack;
    int openUpTo;  // levels 1 to openUpTo open
    int level;
  };
  // The level entered is the highest open one, but never above 9: with 5 open it is 5, with 9 open
  // it is 9, and with all 12 open it is still 9.
  for (const Case& c : {Case{2, 2, 9, 9}, Case{2, 2, 12, 9}, Case{1, 1, 1, 1}, Case{2, 2, 5, 5}}) {
    SCOPED_TRACE(c.openUpTo);
    ProgressManager::Reset();
    levels().Pack(c.pack).isOpen = true;
    for (int l = 1; l <= c.openUpTo; ++l) Level(c.pack, l).isOpen = true;
    // Set so that the check after Enter proves the scene itself clears it.
    levels().isTurnire = true;
    Enter();
    EXPECT_FALSE(levels().isTurnire) << "the menu clears the tournament mode";
    EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Menu);
    At<engine::Button>("Canvas/Cards/Card" + std::to_string(c.card))->Click();
    EXPECT_TRUE(Playing("btn_push"));
    EXPECT_EQ(levels().active_pack, c.pack);
    EXPECT_EQ(levels().active_level, c.level);
    EXPECT_TRUE(SceneAsked("Levels"));
  }
}

TEST_F(LocationsTest, TheShopButtonLeadsToTheCarSelection) {
  Enter();
  At<engine::Button>("Canvas/Shop")->Click();
  EXPECT_TRUE(SceneAsked("CarSelect"));
}

}  // namespace
