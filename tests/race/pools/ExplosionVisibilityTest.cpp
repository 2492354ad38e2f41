// An effect of the race's (a real explosion template, its particle systems and the component that
// switches it off) seen by a render pass that draws no frame: the bounds the pass keeps follow the
// particles as a fresh look at them does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

class ExplosionVisibility : public render_test::RenderTest {};

// A burst flying out from just beside the view; then one system paused and grown by its plain
// fields alone; then cleared.
TEST_F(ExplosionVisibility, KeptBoundsFollowTheParticles) {
  testing_support::ContentSwap game(std::filesystem::path(GRAVELRUSH_SOURCE_DIR) / "content");
  render().SetDrawing(RenderSystem::Drawing::WhenAsked);
  MakeCamera();  // 17.8 by 10 units about the origin
  SceneObject* effect = world().Instantiate("Explosion_01", {10.5f, 0, 0});
  ASSERT_NE(effect, nullptr);
  auto systems = effect->GetComponentsInChildren<ParticleSystem>(true);
  ASSERT_GE(systems.size(), 3u);
  auto seenFresh = [&](const ParticleSystem& p) {
    Rect view = Camera::main()->worldRect();
    return p.particleCount() > 0 && p.bounds().Intersects2D(view);
  };
  bool anySeen = false;
  for (int frame = 0; frame < 40; ++frame) {
    RunFrames(1);
    for (ParticleSystem* p : systems) {
      SCOPED_TRACE(p->object().name() + " frame " + std::to_string(frame));
      if (p->particleCount() == 0) continue;
      EXPECT_EQ(p->isVisible(), seenFresh(*p));
      anySeen = anySeen || p->isVisible();
    }
  }
  EXPECT_TRUE(anySeen) << "the sparks fly into view";
  // Paused where no particle is seen, then grown by its sizes alone: seen from the next frame.
  ParticleSystem& smoke = *systems.back();
  smoke.Simulate(0.05f, false);
  smoke.object().transform().SetPosition({12, 0, 0});
  RunFrames(1);
  ASSERT_GT(smoke.particleCount(), 0);
  EXPECT_FALSE(smoke.isVisible());
  smoke.startSize = smoke.endSize = 8;
  RunFrames(1);
  EXPECT_TRUE(smoke.isVisible());
  EXPECT_EQ(smoke.isVisible(), seenFresh(smoke));
  // Cleared: its bounds are its position again, out of view.
  smoke.Clear(false);
  RunFrames(1);
  EXPECT_FALSE(smoke.isVisible());
}
