#pragma once
// A simple particle system: while it plays it emits `emissionRate` particles a second (and
// `burstCount` at once when it starts), each leaving the object along its up direction, spread by
// up to `spreadAngle` degrees, at `startSpeed` world units a second, living `startLifetime`
// seconds, pulled down by gravity × `gravityModifier`, its size and colour moving from the start
// to the end values over its life. A system that does not loop stops emitting after `duration`.
//
// It advances itself after every component's late frame, by the scaled frame time ×
// `simulationSpeed`; Simulate advances it by hand (and leaves it paused, so only the hand moves it).
// Its renderer part draws the particles (the sprite named by `sprite`, or a soft dot) on its sorting
// layer. Random numbers come from `randomSeed` (0: a seed drawn from the world's "particles" stream).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  // Its bounds are the particles' (or its position while it has none): kept by the render pass,
  // told as the particles change and, while it has any, every frame (its sizes are plain fields).
  ParticleSystem() { SetBoundsFrom(BoundsFrom::Fields); }
  struct Particle {
    Vector3 position;  // world, or local when simulating in local space
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  /// Starts (or resumes) emitting; with children, the particle systems below it too.
  void Play(bool withChildren = true);
  /// Stops emitting; the particles alive live on (unless `clear`).
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Advances by `seconds` now (restart: from the beginning) and leaves the system paused.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  /// Emits particles now.
  void Emit(int count);
  /// Particles alive, or still emitting; with children, any system below it too.
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds since it started playing.
  float time() const { return time_; }

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  float endSize = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  float gravityModifier = 0;
  float emissionRate = 10;
  int burstCount = 0;
  int maxParticles = 1000;
  float spreadAngle = 25;
  float simulationSpeed = 1;
  bool worldSpace = true;
  std::string sprite;
  uint32_t randomSeed = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;
  int LateFramePriority() const override { return 1000000; }

  Bounds bounds() const override;
  void Draw(RenderContext& context) override;
  void Prefetch() override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("endSize", endSize);
    v("startColor", startColor);
    v("endColor", endColor);
    v("gravityModifier", gravityModifier);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("maxParticles", maxParticles);
    v("spreadAngle", spreadAngle);
    v("simulationSpeed", simulationSpeed);
    v("worldSpace", worldSpace);
    v("sprite", sprite);
    v("randomSeed", randomSeed);
  }

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForSystems(bool withChildren, F&& f);
  void Advance(float dt);
  void Step(float dt);
  float Random01();
  void Restart();

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool burstDone_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  uint64_t random_ = 0;
  std::vector<Particle> particles_;
  // The box of the particles' positions as bounds() takes it, worked out by the last step; known
  // until a particle is emitted (bounds() of a system without particles does not look at it).
  Bounds box_;
  bool boxKnown_ = false;
  std::vector<QuadSpot> spots_;  // the particles' rectangles drawn last (kept for its room)
  const Sprite* cachedSprite_ = nullptr;
  std::string cachedName_;
  unsigned cachedGeneration_ = 0;
};

}  // namespace engine
