// An effect of the race's (a real explosion template, its particle systems and the component that
// switches it off) seen by a render pass that draws no frame: the bounds the pass keeps follow the
// particles as a fresh look at them does.
#include <gtest/gtest.h>

#include <algorithm>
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

// A splash's bounds are the box of its particles grown by half its largest size, whatever changed
// them last: a step, particles emitted or cleared by hand, a restart; in local space through its
// transform.
TEST_F(ExplosionVisibility, ASplashIsBoundedByItsParticlesAfterEveryChange) {
  testing_support::ContentSwap game(std::filesystem::path(GRAVELRUSH_SOURCE_DIR) / "content");
  MakeCamera();
  SceneObject* effect = world().Instantiate("Splash", {1, -2, 0}, 30);
  ASSERT_NE(effect, nullptr);
  ParticleSystem* splash = effect->GetComponentInChildren<ParticleSystem>(true);
  ASSERT_NE(splash, nullptr);
  auto check = [&](const std::string& after) {
    SCOPED_TRACE(after);
    const Bounds b = splash->bounds();
    if (splash->particleCount() == 0) {
      EXPECT_NEAR(b.center.x, splash->transform().position().x, 1e-5f);
      EXPECT_NEAR(b.extents.x, 0, 1e-6f);
      return;
    }
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const ParticleSystem::Particle& p : splash->particles()) {
      const Vector3 at = splash->worldSpace ? p.position : splash->transform().TransformPoint(p.position);
      lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
      hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
    const float half = std::max(splash->startSize, splash->endSize) / 2;
    EXPECT_NEAR(b.min().x, lo.x - half, 1e-4f);
    EXPECT_NEAR(b.min().y, lo.y - half, 1e-4f);
    EXPECT_NEAR(b.max().x, hi.x + half, 1e-4f);
    EXPECT_NEAR(b.max().y, hi.y + half, 1e-4f);
  };
  for (int frame = 0; frame < 8; ++frame) {
    RunFrames(1);
    check("frame " + std::to_string(frame));
  }
  ASSERT_GT(splash->particleCount(), 0);
  splash->transform().SetPosition({-3, 4, 0});
  splash->Emit(3);  // from where it is now, far from the others
  check("emitted by hand");
  RunFrames(1);
  check("a frame after");
  // The burst dies of age in one step while the three emitted by hand fly on: the dead are out of
  // the box from that step.
  for (int frame = 0; frame < 120 && splash->particleCount() > 3; ++frame) {
    RunFrames(1);
    check("while the burst dies, frame " + std::to_string(frame));
  }
  ASSERT_EQ(splash->particleCount(), 3);
  splash->Clear(false);
  check("cleared");
  splash->Emit(2);
  check("emitted after a clear");
  splash->Simulate(0.1f, false);
  check("simulated from the start");
  splash->Stop(false, true);
  check("stopped and cleared");
  splash->Play(false);
  RunFrames(3);
  check("playing again");
  splash->worldSpace = false;
  splash->Emit(2);
  RunFrames(2);
  check("in local space");
}
