// The car selection's widgets in the real scene "CarSelect": the locked window's two forms, the
// badge of a newly unlocked car, the previews, the coins-and-fuel window on its fuel tab.
#include <gtest/gtest.h>

#include <string>

#include "cars/player/Car2DController.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/SettingsStore.h"
#include "garage/cars/CarSelectView.h"
#include "garage/shopwindow/ShopWindowView.h"
#include "tests/garage/GarageFixture.h"

namespace {

// Runs against the scene's own widgets, so a press here goes through the button's wiring and not
// straight into the model.
class CarSelectViewTest : public garage_testing::GarageTest {
 protected:
  // Settles the fuel clock before a scene loads, so the first run's filling of the tank does not
  // fall into a test.
  CarSelectViewTest() { Fuel(); }

  CarSelectView& Open() {
    // Progress has to be set before this call, since the view fills its panels as it starts.
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(world().LoadSceneNow("CarSelect"));
    CarSelectView* view = world().FindObjectOfType<CarSelectView>();
    EXPECT_NE(view, nullptr);
    RunFrames(1);
    return *view;
  }
  // Looks at the object's own switch, not its parents', and counts an empty reference as not
  // shown.
  static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }
  /// Wins levels `from` to `to` of a pack.
  static void Win(int pack, int from, int to) {
    // Both ends are included; a range from 1 to 0 wins nothing, which the rows with no wins in
    // pack 2 rely on.
    for (int level = from; level <= to; ++level) ProgressManager::levels().Pack(pack).Level(level).isMissionWin = true;
  }
};

TEST_F(CarSelectViewTest, CarOnesWindowCountsTheLevelsWonInARow) {
  struct Case {
    int pack1, pack2;
    const char* shows;
  };
  // The 17 are the nine levels of pack 1 up to car 1's lock and eight of pack 2: 9 + 3 shows 12.
  // The row 5, 8 shows 5, because the gap at level 6 of pack 1 ends the count and the wins in pack
  // 2 no longer matter.
  for (const Case& c : {Case{9, 8, "17/17"}, Case{9, 3, "12/17"}, Case{5, 0, "5/17"}, Case{5, 8, "5/17"}}) {
    // Each row needs a clean start: the world goes first, then the store is emptied and the
    // progress read again from it. Wins left from the row 9, 8 would otherwise turn the next row's
    // 12 into 17.
    ResetWorld();
    engine::SettingsStore::Current().DeleteAll();
    Reload();
    Fuel();
    Win(1, 1, c.pack1);
    Win(2, 1, c.pack2);
    CarSelectView& view = Open();
    view.CarsViews[1].CarSellectBtn->Click();
    EXPECT_TRUE(Shown(view.LockedWindow.Window));
    EXPECT_TRUE(Shown(view.LockedWindow.NoEnoughtCups));
    EXPECT_FALSE(Shown(view.LockedWindow.CompleteNemesis));
    EXPECT_EQ(view.LockedWindow.txtLevel->text, c.shows) << c.pack1 << " " << c.pack2;
    EXPECT_FALSE(ProgressManager::game().boughtCars[1]);
  }
}

TEST_F(CarSelectViewTest, CarFourShowsTheTournamentAndTheWindowCloses) {
  for (int level = 1; level <= 5; ++level) ProgressManager::levels().Pack(5).Level(level).isComplete = true;
  CarSelectView& view = Open();
  view.CarsViews[4].CarSellectBtn->Click();
  EXPECT_TRUE(Shown(view.LockedWindow.CompleteNemesis));
  EXPECT_FALSE(Shown(view.LockedWindow.NoEnoughtCups));
  EXPECT_EQ(view.LockedWindow.NemesisProgress->text, "5/14");
  // Its close button (a message of the scene) hides it.
  engine::Transform* close = view.LockedWindow.Window->transform().Find("Frame/Close");
  ASSERT_NE(close, nullptr);
  // Pressing the button runs the message stored in the scene, so a broken link there fails here.
  close->object().GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(Shown(view.LockedWindow.Window));
}

TEST_F(CarSelectViewTest, TheBadgeOfANewCarGoesOnceItIsPicked) {
  CarSelectView& view = Open();
  EXPECT_TRUE(Shown(view.CarsViews[0].CarUnlocked));
  EXPECT_FALSE(Shown(view.CarsViews[1].CarUnlocked)) << "not owned";
  view.CarsViews[0].CarSellectBtn->Click();
  // The key is spelled out, so a changed name, which would bring the badge back for players who
  // already picked the car, is noticed.
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey("CarSelectUnlockedClicked_0"));
  RunFrames(2);
  EXPECT_EQ(world().activeSceneName(), "ShopNew 2");
  // Only the world is thrown away; the store keeps the key, so the new scene hides the badge of
  // car 0 while car 2, owned but not picked, keeps its own.
  ResetWorld();
  CarSelectView& again = Open();
  EXPECT_FALSE(Shown(again.CarsViews[0].CarUnlocked));
  EXPECT_TRUE(Shown(again.CarsViews[2].CarUnlocked));
}

TEST_F(CarSelectViewTest, EveryCarStandsStillFullyUpgradedAndOnlyOwnedOnesShake) {
  CarSelectView& view = Open();
  for (int n = 0; n < 5; ++n) {
    Car2DController* car = view.CarsViews[n].controller.get();
    ASSERT_NE(car, nullptr) << n;
    // A preview's shaking follows ownership, so it is compared with the progress and not with a
    // fixed list.
    EXPECT_EQ(car->SuspensionModule.isShake, ProgressManager::game().boughtCars[n]) << n;
    // Inactive children are included, because a body left dynamic would start to fall once its
    // part is switched on.
    for (auto* body : car->object().GetComponentsInChildren<engine::Rigidbody2D>(true))
      EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static) << n;
  }
  EXPECT_FALSE(view.CarsViews[1].controller->SuspensionModule.isShake);
  // The panels: an owned car shows no price, a locked one its price.
  EXPECT_FALSE(Shown(view.CarsViews[0].CoinsCostPanel));
  EXPECT_TRUE(Shown(view.CarsViews[1].CoinsCostPanel));
  EXPECT_EQ(view.CarsViews[1].CoinsTxt->text, std::to_string(view.CarsInfo[1].CoinsPrice));
  EXPECT_EQ(view.CarsViews[0].EngineText->text, std::to_string(view.CarsInfo[0].EngineChar));
}

TEST_F(CarSelectViewTest, AddingCoinsOpensTheWindowOnItsFuelTab) {
  CarSelectView& view = Open();
  view.AddCoinsButton->Click();
  // The window is not there in the frame of the press; these frames give it time to load.
  RunFrames(4);
  ASSERT_TRUE(view.shopWindow().Ready(view._shopWindowModel));
  ShopWindowView* window = view.shopWindow().view();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isCoins);
}

TEST_F(CarSelectViewTest, CarOnesCupsCountUpAfterASecondFromWhatItsPanelSaid) {
  for (int level = 1; level <= 3; ++level) ProgressManager::levels().Pack(1).Level(level).isFirstPlace = true;
  CarSelectView& view = Open();
  engine::UiText& cups = *view.CarsViews[1].CupsCostTxt;
  // The count starts from the number in this text, so writing 1 leaves two steps up to the three
  // cups won above.
  cups.SetText("1/17");
  CarSelectModel& model = view;  // the count-up is the model's, over the view's widgets
  view.StartRoutine(model.waitAndAnimateCups(false));
  // One frame short of a second at sixty frames a second, so the text must still be untouched.
  RunFrames(59);
  EXPECT_EQ(cups.text, "1/17") << "a second of real time first";
  RunFrames(60);  // the punch of the panel, then the count from 1 to the three cups, one step in four frames
  EXPECT_EQ(cups.text, "3/" + std::to_string(view.CarsInfo[1].CupsPrice));
  // The progress remembers how many cups have been counted up to, besides what the panel shows.
  EXPECT_EQ(ProgressManager::levels().animatedCups, 3);
  EXPECT_TRUE(view.cupsAnimator->enabled());
}

}  // namespace
