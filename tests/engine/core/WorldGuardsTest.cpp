// The world's end-of-frame and teardown loops stop after a bounded number of rounds when what they
// run keeps asking for more, and say so in the log rather than stopping silently.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "tests/support/EngineFixture.h"

namespace {

// Each one destroyed makes and destroys another, for as long as `active` is set.
class Replicator final : public engine::Component {
 public:
  static inline bool active = false;
  void OnDestroy() override {
    if (!active) return;
    engine::SceneObject& next = world().CreateObject("copy");
    next.AddComponent<Replicator>();
    world().Destroy(next);
  }
};
ENGINE_REGISTER_COMPONENT(Replicator);

class WorldGuardsTest : public testing_support::EngineTest {
 protected:
  WorldGuardsTest() { Replicator::active = true; }
  ~WorldGuardsTest() override { Replicator::active = false; }
  testing_support::ContentSwap content_{testing_support::FixturesDir() / "content"};
};

}  // namespace

TEST_F(WorldGuardsTest, DestroysThatKeepQueueingMoreWaitForTheNextFrameWithAWarning) {
  world().Destroy(world().CreateObject("first").AddComponent<Replicator>()->object());
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "still queue more")) << "the frame ends";
  Replicator::active = false;
  RunFrames(1);
  EXPECT_EQ(world().Find("copy"), nullptr) << "the rest went in the next frame";
}

TEST_F(WorldGuardsTest, SceneLoadsThatKeepAskingForMoreWaitForTheNextFrameWithAWarning) {
  int loads = 0;
  world().sceneLoaded.Add([&](const std::string&, engine::LoadSceneMode) {
    ++loads;
    world().LoadScene("Extra", engine::LoadSceneMode::Additive);
  });
  world().LoadScene("Extra", engine::LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_EQ(loads, 16);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"Extra\" waits for the next frame"));
}

TEST_F(WorldGuardsTest, ATeardownThatKeepsMakingObjectsGivesUpWithAWarning) {
  {
    engine::World other;
    other.CreateObject("first").AddComponent<Replicator>();
  }
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "objects made while the world was torn down"));
}
