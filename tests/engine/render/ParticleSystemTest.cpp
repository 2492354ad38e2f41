// Particle systems: emission over time, lifetimes, stopping, the manual step, and whether a
// system (with its children) is still alive.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class ParticleTest : public RenderTest {
 protected:
  ParticleSystem& Make(const std::string& name = "Effect", Transform* parent = nullptr) {
    SceneObject& o = world().CreateObject(name, parent);
    auto* p = o.AddComponent<ParticleSystem>();
    p->randomSeed = 7;
    return *p;
  }
};

}  // namespace

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesLiveTheirLifetime) {
  ParticleSystem& p = Make();
  p.emissionRate = 30;
  p.startLifetime = 0.5f;
  p.startSpeed = 2;
  p.spreadAngle = 0;
  RunFrames(10);  // a sixth of a second
  EXPECT_EQ(p.particleCount(), 5);
  EXPECT_TRUE(p.isPlaying());
  // Particles leave along the object's up direction at the start speed.
  const auto& first = p.particles().front();
  EXPECT_NEAR(first.velocity.x, 0, 1e-5);
  EXPECT_NEAR(first.velocity.y, 2, 1e-5);
  RunFrames(50);  // past the lifetime: only the last half second's particles remain
  EXPECT_EQ(p.particleCount(), 15);

  p.Stop();
  EXPECT_TRUE(p.IsAlive());  // what was emitted lives on
  RunFrames(31);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.IsAlive());
  EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleTest, ANonLoopingSystemStopsEmittingAfterItsDuration) {
  ParticleSystem& p = Make();
  p.looping = false;
  p.duration = 0.5f;
  p.emissionRate = 20;
  p.burstCount = 3;
  p.startLifetime = 0.25f;
  RunFrames(1);
  EXPECT_GE(p.particleCount(), 3);  // the burst comes at once
  RunFrames(29);
  EXPECT_FALSE(p.isEmitting());
  RunFrames(16);
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, SimulateStepsByHandAndLeavesTheSystemPaused) {
  ParticleSystem& p = Make();
  p.Stop(true, true);  // it started as it was made
  p.emissionRate = 10;
  p.startLifetime = 10;
  RunFrames(5);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.IsAlive());
  p.Simulate(1.0f);
  EXPECT_EQ(p.particleCount(), 10);
  EXPECT_TRUE(p.isPaused());
  RunFrames(30);  // the frame loop no longer moves it
  EXPECT_EQ(p.particleCount(), 10);
  p.Simulate(0.5f, true, false);  // on from where it was
  EXPECT_EQ(p.particleCount(), 15);
  p.Simulate(0.2f);  // from the beginning
  EXPECT_EQ(p.particleCount(), 2);
}

TEST_F(ParticleTest, IsAliveCountsChildrenAndPlayReachesThem) {
  ParticleSystem& parent = Make("Parent");
  ParticleSystem& child = Make("Child", &parent.transform());
  parent.Stop(true, true);
  child.looping = false;
  child.duration = 0.1f;
  child.startLifetime = 0.2f;
  child.emissionRate = 50;
  parent.Play();
  parent.Stop(false);  // the parent alone stops at once
  EXPECT_TRUE(child.isPlaying());
  RunFrames(6);
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive());
  RunFrames(20);
  EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleTest, PlaysAgainWhenItsObjectIsSwitchedOnAndDrawsOnItsLayer) {
  MakeCamera();
  ParticleSystem& p = Make();
  p.SetSortingLayerName("Particles");
  p.startLifetime = 1;
  RunFrames(6);
  int drawn = 0;
  for (const auto& r : backend().records()) drawn += r.kind == DrawRecord::Kind::Quad && r.texture == "particle";
  EXPECT_EQ(drawn, p.particleCount());
  EXPECT_GT(drawn, 0);
  EXPECT_TRUE(p.isVisible());

  p.object().SetActive(false);
  EXPECT_EQ(p.particleCount(), 0);
  p.object().SetActive(true);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FLOAT_EQ(p.time(), 0);
}
