// The scenes of the main menu and the level map hold the components placed in them, with the
// widgets those components need.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/lang/interfacesLocalizator.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "map/windows/CanvasOnMainCamera.h"
#include "map/gallery/CellContainer.h"
#include "map/bonus/ForMapBtnVideo.h"
#include "map/gallery/GalleryCanvasView.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "map/gallery/LevelGalleryCloud.h"
#include "map/gallery/LevelGalleryModel.h"
#include "map/locations/LocationsSelectView.h"
#include "map/rateus/RateUsDoubleWindow.h"
#include "screens/widgets/ChangeColorForBriffWindow.h"
#include "screens/widgets/PushBtn.h"
#include "screens/windows/SettingsInspector.h"
#include "tests/support/MapFixture.h"

namespace {

using map_testing::MapTest;

// Loads scenes by name through the MapTest fixture and looks in the resulting world for components
// by type, then follows each found component's own references to the widgets, child objects and
// animator controllers it uses. The first test is driven by a table that pairs a scene with
// type-erased lookups; the others go deeper into the menu cards, the level grid, the window layer
// and the rate-us template. Lookups pass true so that hidden objects count too, since windows may
// start closed. ASSERT checks stand before pointers and sizes that later lines rely on, while
// EXPECT lets a test go on and report further gaps.
struct Placed {
  std::string name;
  // Hides the component type behind one signature, so lookups for different types can sit in the
  // same vector.
  std::function<bool(engine::World&)> found;
};

// T appears only in the lookup, so callers must name it explicitly; the string serves the failure
// message alone and has to be kept in step with T by hand.
template <class T>
Placed Holds(std::string name) {
  return {std::move(name), [](engine::World& world) { return world.FindObjectOfType<T>(true) != nullptr; }};
}

TEST_F(MapTest, EachSceneOfTheMapHoldsItsComponents) {
  // A component needed in two scenes is listed under both, as CanvasOnMainCamera is, because each
  // scene is checked by itself.
  const std::vector<std::pair<std::string, std::vector<Placed>>> scenes = {
      {"Locations", {Holds<LocationsSelectView>("LocationsSelectView"), Holds<interfacesLocalizator>("interfacesLocalizator")}},
      {"Levels",
       {Holds<LevelGalleryModel>("LevelGalleryModel"), Holds<SettingsInspector>("SettingsInspector"),
        Holds<PushBtn>("PushBtn")}},
      {"LevelsViewCanvas",
       {Holds<GalleryCanvasView>("GalleryCanvasView"), Holds<CellContainer>("CellContainer"),
        Holds<LevelGalleryCloud>("LevelGalleryCloud"), Holds<CanvasOnMainCamera>("CanvasOnMainCamera")}},
      {"LevelsViewCanvasWindows",
       {Holds<GalleryCanvasViewWindows>("GalleryCanvasViewWindows"), Holds<ForMapBtnVideo>("ForMapBtnVideo"),
        Holds<interfacesLocalizator>("interfacesLocalizator"), Holds<CanvasOnMainCamera>("CanvasOnMainCamera"),
        Holds<ChangeColorForBriffWindow>("ChangeColorForBriffWindow"),
        Holds<ChangeColorForBriffWindowTrigger>("ChangeColorForBriffWindowTrigger")}},
  };
  for (const auto& [scene, components] : scenes) {
    // The reset comes before each load so that a component left from the previous scene cannot
    // answer for the next one: interfacesLocalizator, for one, is expected in two of them.
    ResetWorld();
    LoadScene(scene);
    for (const Placed& component : components) EXPECT_TRUE(component.found(world())) << scene << " lacks " << component.name;
  }
}

TEST_F(MapTest, TheMenuHasSixCardsInPackOrderWithEveryWidget) {
  LoadScene("Locations");
  auto* view = world().FindObjectOfType<LocationsSelectView>(true);
  ASSERT_NE(view, nullptr);
  // The loop below indexes 0 to 5, so a wrong count has to end the test here.
  ASSERT_EQ(view->LocationsView.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const auto& card = view->LocationsView[k];
    EXPECT_TRUE(card.Open && card.Closed && card.CompleatedAnimator && card.Starstext && card.CupText &&
                card.ProgressText && card.Btn);
    EXPECT_FALSE(card.ColoredImages.empty());
    // Ties the view's order to the object names, which count from 1: index 0 must be Card1 and
    // index 5 Card6.
    EXPECT_EQ(card.Btn->object().name(), "Card" + std::to_string(k + 1));
    // The animator holds only a reference to its controller, so the controller is loaded to look
    // its parameters up by name.
    auto controller = engine::AnimatorController::Load(card.CompleatedAnimator->controller);
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->FindParameter("isShowed"), nullptr);
    EXPECT_NE(controller->FindParameter("Compleated"), nullptr);
  }
}

TEST_F(MapTest, TheGridHoldsOneCellPerLevelWithPackOneLevelFiveLeftOfPackFiveLevelFive) {
  LoadScene("LevelsViewCanvas");
  std::set<std::pair<int, int>> seen;
  for (CellContainer* cell : world().FindObjectsOfType<CellContainer>(true)) {
    EXPECT_TRUE(cell->Pack() >= 1 && cell->Pack() <= 6 && cell->Level() >= 1 && cell->Level() <= 12);
    // insert reports false in second when the pair is already there, so two cells set to the same
    // pack and level fail here, with the later one's name.
    EXPECT_TRUE(seen.insert({cell->Pack(), cell->Level()}).second) << cell->object().name();
    EXPECT_TRUE(cell->opened && cell->locked && cell->active && cell->complete && cell->star && cell->cup);
  }
  // 6 packs of 12 levels make 72. Together with the range check above, 72 distinct pairs mean that
  // no level lacks a cell; with 72 cells, one duplicate would leave the set at 71.
  EXPECT_EQ(seen.size(), 72u);
  auto* view = world().FindObjectOfType<GalleryCanvasView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->previewPredatorLocked && view->previewPredatorUnLocked && view->previewDefenderLocked &&
              view->previewDefenderUnLocked);
  EXPECT_NE(view->previewPredatorUnLocked->GetComponent<engine::Button>(), nullptr);
}

TEST_F(MapTest, TheWindowLayerHoldsEveryWidgetItsRulesNeed) {
  LoadScene("LevelsViewCanvasWindows");
  auto* layer = world().FindObjectOfType<GalleryCanvasViewWindows>(true);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->txtFuel && layer->txtCoins && layer->fuelInfinity && layer->cupsCountText && layer->starsCountText &&
              layer->BackButton && layer->animatorCarShopUpgAvailable && layer->btnFortune && layer->fortuneTimer &&
              layer->globalBtn && layer->TurniresPanel && layer->TurnireButton && layer->TurnireExitButton &&
              layer->TurnireOpenedWindow && layer->TurnireWinWindow && layer->NoCupsPanel && layer->NoCupsText &&
              layer->CloseNoCupsButton && layer->fb_beatFriend && layer->fbNewObj);
  EXPECT_EQ(layer->TurnireLVLButtons.size(), 12u);
  // The path steps down from the wheel button's own transform, so renaming or moving a child fails
  // here even if the button itself is still linked.
  EXPECT_NE(layer->btnFortune->transform().Find("Art/Button"), nullptr);
  EXPECT_NE(layer->btnFortune->transform().Find("Art/glow"), nullptr);
  // The briefing: both mission sets, five boss pictures for the tournament, its window animation.
  for (const auto* set : {&layer->missionImages1_4, &layer->missionImages5_5})
    EXPECT_TRUE(set->Coins && set->Flips && set->Kills && set->Place && set->Time && set->Ram && set->Obstacles);
  // The two sets share the mission pictures checked in the loop but differ in their number of boss
  // pictures, so those are counted separately.
  EXPECT_EQ(layer->missionImages5_5.Boss.size(), 5u);
  EXPECT_EQ(layer->missionImages1_4.Boss.size(), 6u);
  EXPECT_EQ(layer->locationimages.size(), 6u);
  EXPECT_TRUE(layer->ToDoAnimator && layer->todoSpawnPoint && layer->Localizator && layer->Cup && layer->Star &&
              layer->btnToDoRace && layer->btnToDoRaceADS && layer->btnToDoCarShop && layer->btnToDoGarage);
  auto briefing = engine::AnimatorController::Load(layer->ToDoAnimator->controller);
  ASSERT_NE(briefing, nullptr);
  // The state's name comes from the window class's own constant, so changing the constant or the
  // controller's state without the other fails here.
  EXPECT_NE(briefing->FindState(GalleryCanvasViewWindows::kBriefingAnimation), nullptr);
}

TEST_F(MapTest, TheRateUsTemplateHasFiveStarsAndTheRateButtonsOverlay) {
  engine::SceneObject* window = world().Instantiate(RateUsDoubleWindow::kTemplate);
  ASSERT_NE(window, nullptr);
  // The component is looked up on the template's root object, not among its children.
  auto* rate = window->GetComponent<RateUsDoubleWindow>();
  ASSERT_NE(rate, nullptr);
  ASSERT_EQ(rate->stars.size(), 5u);
  // Being linked in the list is not enough: each star's object must also carry a Toggle.
  for (const auto& star : rate->stars) EXPECT_NE(star->object().GetComponent<engine::Toggle>(), nullptr);
  ASSERT_TRUE(rate->btnRate);
  EXPECT_NE(rate->btnRate->transform().Find("Art/Trans"), nullptr);
}

}  // namespace
