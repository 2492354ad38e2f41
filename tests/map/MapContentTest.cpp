// The scenes of the main menu and the level map hold the components placed in them, with the
// widgets those components need.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/lang/interfacesLocalizator.h"
#include "engine/ui/Animator.h"
#include "map/LocationsSelectView.h"
#include "tests/map/MapFixture.h"

namespace {

using map_testing::MapTest;

struct Placed {
  std::string name;
  std::function<bool(engine::World&)> found;
};

template <class T>
Placed Holds(std::string name) {
  return {std::move(name), [](engine::World& world) { return world.FindObjectOfType<T>(true) != nullptr; }};
}

TEST_F(MapTest, EachSceneOfTheMapHoldsItsComponents) {
  const std::vector<std::pair<std::string, std::vector<Placed>>> scenes = {
      {"Locations", {Holds<LocationsSelectView>("LocationsSelectView"), Holds<interfacesLocalizator>("interfacesLocalizator")}},
  };
  for (const auto& [scene, components] : scenes) {
    ResetWorld();
    LoadScene(scene);
    for (const Placed& component : components) EXPECT_TRUE(component.found(world())) << scene << " lacks " << component.name;
  }
}

TEST_F(MapTest, TheMenuHasSixCardsInPackOrderWithEveryWidget) {
  LoadScene("Locations");
  auto* view = world().FindObjectOfType<LocationsSelectView>(true);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->LocationsView.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const auto& card = view->LocationsView[k];
    EXPECT_TRUE(card.Open && card.Closed && card.CompleatedAnimator && card.Starstext && card.CupText &&
                card.ProgressText && card.Btn);
    EXPECT_FALSE(card.ColoredImages.empty());
    EXPECT_EQ(card.Btn->object().name(), "Card" + std::to_string(k + 1));
    auto controller = engine::AnimatorController::Load(card.CompleatedAnimator->controller);
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->FindParameter("isShowed"), nullptr);
    EXPECT_NE(controller->FindParameter("Compleated"), nullptr);
  }
}

}  // namespace
