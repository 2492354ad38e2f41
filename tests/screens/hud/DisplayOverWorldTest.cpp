// The race display is drawn over the whole world in every frame of a real race: level 6-3 loaded
// through the loading screen from the saves of the pack-6 screenshot, with its opponents from their
// Car_Enemy_* templates climbing the first hill into the display's corner, their place labels
// over the display's plates. What the render pass draws is heard in order, with the camera that
// draws it, and the null backend's records give where each draw lands on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "core/flow/GameManager.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "race/RaceManager.h"
#include "screens/hud/InterfaceModel.h"
#include "tests/support/MapFixture.h"

namespace {

using map_testing::MapTest;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool OnACar(const engine::Renderer& renderer) {
  return renderer.object().GetComponentInParent<Car2DAIController>() ||
         renderer.object().GetComponentInParent<Car2DController>();
}

/// A place label's text: a number and its ordinal suffix ("1st", "12th").
bool IsPlaceLabel(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  const std::string suffix = text.substr(digits);
  return digits > 0 && (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th");
}

/// One frame as the render pass drew it.
struct Frame {
  struct Draw {
    const engine::Renderer* renderer;
    const engine::Camera* camera;
    size_t firstRecord;  // the backend's records from here to the next draw's are this draw's
  };
  std::vector<Draw> draws;
};

TEST_F(MapTest, TheRaceDisplayIsDrawnOverEveryCarAndTheWholeWorld) {
  auto& render = engine::RenderSystem::Of(world());
  auto& backend = dynamic_cast<engine::NullBackend&>(render.backend());
  Frame frame;
  render.SetDrawListener([&](const engine::Renderer& renderer, const engine::Camera* camera) {
    frame.draws.push_back({&renderer, camera, backend.records().size()});
  });

  UseSaves("data/race-6");
  const auto& levels = ProgressManager::levels();
  ASSERT_EQ(levels.active_pack, 6);
  const int base = Config::Load<GameData>("LevelData").packs[5].levels[levels.active_level - 1].baseLevel;
  const std::string scene = "6_" + std::to_string(base);
  GameManager::instance().LoadLevel(scene, true);
  ASSERT_GT(RunUntilLoaded(scene, 60 * 8), 0) << "through the loading screen";

  int raceFrames = 0, carsUnderThePlate = 0, placeLabels = 0;
  for (int i = 0; i < 60 * 30 && carsUnderThePlate < 60; ++i) {
    frame.draws.clear();
    RunFrames(1);
    RaceManager* race = RaceManager::instance();
    InterfaceModel* display = InterfaceModel::instance();
    ASSERT_TRUE(race && display && race->CamHud);
    const auto* canvas = display->object().GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    if (!race->isStarted) continue;
    ++raceFrames;

    // The display: drawn once, by its own camera, after every camera of the world; that camera
    // draws nothing else, and only screen-space layers (the race windows) come after it.
    size_t at = frame.draws.size();
    for (size_t d = 0; d < frame.draws.size(); ++d) {
      const Frame::Draw& draw = frame.draws[d];
      if (draw.renderer == canvas) {
        ASSERT_EQ(at, frame.draws.size()) << "the display drawn twice in frame " << i;
        EXPECT_EQ(draw.camera, race->CamHud.get());
        at = d;
      } else if (draw.camera == race->CamHud.get()) {
        ADD_FAILURE() << "the display's camera drew " << draw.renderer->object().name() << " in frame " << i;
      } else if (at < d && !draw.renderer->screenSpace()) {
        ADD_FAILURE() << draw.renderer->object().name() << " drawn over the display in frame " << i;
      }
    }
    ASSERT_LT(at, frame.draws.size()) << "the display drawn in frame " << i;

    // Where the coin plate lands: the plate the coin icon sits on, among the display's records.
    const auto& records = backend.records();
    const size_t displayFirst = frame.draws[at].firstRecord;
    const size_t displayEnd = at + 1 < frame.draws.size() ? frame.draws[at + 1].firstRecord : records.size();
    const engine::DrawRecord* icon = nullptr;
    for (size_t r = displayFirst; r < displayEnd && !icon; ++r)
      if (records[r].texture == "hud/icon_coin") icon = &records[r];
    ASSERT_TRUE(icon) << "the coin counter shows";
    const engine::DrawRecord* plate = nullptr;
    for (size_t r = displayFirst; r < displayEnd && !plate; ++r)
      if (records[r].texture == "hud/plate" && Overlap(records[r].rect, icon->rect)) plate = &records[r];
    ASSERT_TRUE(plate);

    // The cars' place labels are drawn after every plate of the display, never hidden under one.
    size_t lastPlate = displayFirst;
    for (size_t r = displayFirst; r < displayEnd; ++r)
      if (records[r].texture == "hud/plate") lastPlate = r;
    for (size_t r = displayFirst; r < displayEnd; ++r) {
      if (records[r].kind != engine::DrawRecord::Kind::Text || !IsPlaceLabel(records[r].text)) continue;
      ++placeLabels;
      EXPECT_GT(r, lastPlate) << "\"" << records[r].text << "\" under a plate in frame " << i;
    }

    // A car's draws under the plate: they all come before the display's first.
    bool underThePlate = false;
    for (size_t d = 0; d < at; ++d) {
      if (!OnACar(*frame.draws[d].renderer)) continue;
      const size_t end = frame.draws[d + 1].firstRecord;
      for (size_t r = frame.draws[d].firstRecord; r < end; ++r)
        underThePlate = underThePlate || Overlap(records[r].rect, plate->rect);
    }
    carsUnderThePlate += underThePlate;
  }
  EXPECT_GT(raceFrames, 0) << "the race started";
  EXPECT_GT(carsUnderThePlate, 0) << "some car climbed under the coin plate";
  EXPECT_GT(placeLabels, 0) << "the cars' place labels show";
}

}  // namespace
