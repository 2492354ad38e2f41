/*
 * Emits, moves and draws particles. OnLateFrame scales the frame's time and hands it to Advance,
 * which cuts it into short calls of Step; Step emits first, then ages and moves the particles,
 * drops the expired and takes the box that bounds reads. The state and the emitting flag are
 * separate, so a system told to stop emitting plays on until its last particle is gone. Positions
 * are in world or object space, as worldSpace says, and local ones are transformed when bounded
 * and drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {

// Longer steps would let fast particles jump; a frame is cut into pieces of at most this.
constexpr float kMaxStep = 1.0f / 30.0f;

// Built on the first call and then shared by the systems that draw without a sprite.
const std::shared_ptr<Texture>& DotTexture() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int kSize = 16;
    auto t = std::make_shared<Texture>(kSize, kSize, "particle");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres are mapped to the range -1 to 1: pixel 0 gives -0.9375 and pixel 15 gives
        // 0.9375, so the dot is symmetric.
        float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
        // A smoothstep softens the rim: 0.5 stays 0.5, while 0.25 drops to about 0.16.
        t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    t->SetWrap(TextureWrap::Clamp);
    t->Apply();
    return t;
  }();
  return dot;
}

}  // namespace

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : object().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Zero marks a state not made yet, and xorshift could never leave it. Both ways of seeding avoid
// it, because a number that is not zero times an odd constant stays so in 64 bits.
float ParticleSystem::Random01() {
  // A system without a seed of its own takes one from the world's "particles" stream, so that its
  // numbers repeat from the run's seed.
  if (random_ == 0)
    random_ = randomSeed ? randomSeed * 0x9E3779B97F4A7C15ull
                         : (uint64_t{Random::Of(world()).For("particles").Next()} << 32 | 1) * 0x9E3779B97F4A7C15ull;
  // xorshift64*
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  // The top 24 bits of the product over 2^24 give 0 up to just below 1, each value exact in a
  // float.
  return static_cast<float>((random_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

// The random state is left alone, so a restarted system goes on with its sequence instead of
// repeating it. The play state is for the caller to set.
void ParticleSystem::Restart() {
  particles_.clear();
  BoundsChanged();
  time_ = 0;
  emitCarry_ = 0;
  burstDone_ = false;
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) {
    // Only a stopped system starts over; a paused one goes on with the particles and time it had.
    if (p.state_ == State::Stopped) p.Restart();
    p.state_ = State::Playing;
    p.emitting_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSystems(withChildren, [clear](ParticleSystem& p) {
    p.emitting_ = false;
    if (clear) p.particles_.clear();
    p.BoundsChanged();
    // While particles remain, a playing system keeps its state, and Advance stops it once they
    // have expired.
    if (p.particles_.empty()) p.state_ = State::Stopped;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) {
    p.particles_.clear();
    p.BoundsChanged();
  });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForSystems(withChildren, [seconds, restart](ParticleSystem& p) {
    if (restart || p.state_ == State::Stopped) {
      p.Restart();
      p.emitting_ = true;
    }
    p.Advance(seconds);
    // Paused, so that OnLateFrame leaves the particles where this call put them; another call
    // without restart carries on from here.
    p.state_ = State::Paused;
  });
}

void ParticleSystem::Emit(int count) {
  Vector3 origin = transform().position();
  Vector2 up = transform().up();
  // What does not fit is dropped, not owed: with a limit of 100 and 98 alive, a burst of 10 adds
  // 2.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // The spread is the whole angle, centred on the object's up: 30 gives -15 to 15 degrees.
    float angle = (Random01() - 0.5f) * spreadAngle * kDeg2Rad;
    float c = std::cos(angle), s = std::sin(angle);
    Vector2 dir{up.x * c - up.y * s, up.x * s + up.y * c};
    Particle p;
    p.position = worldSpace ? origin : Vector3{};
    p.velocity = worldSpace ? dir * startSpeed : transform().InverseTransformDirection(dir) * startSpeed;
    // The floor keeps Draw from dividing the age by a zero lifetime.
    p.lifetime = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
    // The box from the last Step does not cover the new particle, so bounds must walk them all
    // until the next Step.
    boxKnown_ = false;
  }
  BoundsChanged();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& p) {
    if (!p.particles_.empty()) return true;
    // With no particles left, a system is still alive while it may emit more.
    return p.state_ != State::Stopped && p.emitting_ && (p.looping || p.time_ < p.duration);
  };
  if (!withChildren) return alive(*this);
  for (ParticleSystem* p : object().GetComponentsInChildren<ParticleSystem>(true))
    if (alive(*p)) return true;
  return false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) {
    Restart();
    state_ = State::Playing;
    emitting_ = true;
  }
}

void ParticleSystem::OnDisable() {
  state_ = State::Stopped;
  emitting_ = false;
  // Unlike a plain Stop, disabling removes the particles at once.
  particles_.clear();
  BoundsChanged();
}

void ParticleSystem::OnLateFrame() {
  // Paused or not, particles shown are bounded again each frame: what sizes them may be set at any time.
  if (!particles_.empty()) BoundsChanged();
  if (state_ != State::Playing) return;
  Advance(world().time().deltaTime * simulationSpeed);
}

void ParticleSystem::Advance(float dt) {
  // A frame of 0.05 s runs as a step of 1/30 s and one of about 1/60 s.
  while (dt > 0) {
    float step = std::min(dt, kMaxStep);
    Step(step);
    dt -= step;
  }
  if (!emitting_ && particles_.empty() && state_ == State::Playing) state_ = State::Stopped;
}

void ParticleSystem::Step(float dt) {
  if (emitting_) {
    if (!burstDone_) {
      // The burst comes once per Restart, in the first step that emits, and is aged and moved by
      // that same step.
      Emit(burstCount);
      burstDone_ = true;
    }
    // Only the part of the step before the duration's end emits: at 0.99 of 1 s, a step of 0.03
    // counts as 0.01.
    float active = looping ? dt : std::clamp(duration - time_, 0.0f, dt);
    emitCarry_ += active * emissionRate;
    // A hair of slack, so that rates that add up to whole numbers emit them despite rounding.
    int count = static_cast<int>(emitCarry_ + 1e-4f);
    // The fraction is carried over: at 50 a second and steps of 1/60 s, the first step emits none
    // at 0.83, and the second reaches 1.67, emits one and keeps 0.67.
    emitCarry_ -= count;
    Emit(count);
    time_ += dt;
    if (!looping && time_ >= duration) emitting_ = false;
  }
  Vector2 gravity{0, -9.81f * gravityModifier};
  // The survivors kept in order, and their box taken while each is at hand: bounds() asked later
  // finds it (as it would have worked it out) instead of walking the particles again from cold
  // memory.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    p.velocity += gravity * dt;
    p.position = p.position + Vector3(p.velocity * dt, 0);
    if (p.age >= p.lifetime) continue;
    // kept never passes i, so this overwrites only slots already read.
    particles_[kept] = p;
    if (kept++ == 0) box_ = Bounds(p.position, {});
    box_.Encapsulate(p.position);
  }
  particles_.resize(kept);
  // With no survivors box_ is out of date, but bounds returns before reading it when the list is
  // empty.
  boxKnown_ = true;
  BoundsChanged();
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform().position(), {});
  float size = std::max(startSize, endSize);
  Bounds b;
  // The box holds untransformed positions, so it serves world-space particles alone; local ones
  // follow the object, which may have moved since the step.
  if (worldSpace && boxKnown_) {
    b = box_;
  } else {
    b = Bounds(worldSpace ? particles_[0].position : transform().TransformPoint(particles_[0].position), {});
    for (const Particle& p : particles_) b.Encapsulate(worldSpace ? p.position : transform().TransformPoint(p.position));
  }
  b.extents = b.extents + Vector3{size / 2, size / 2, 0};
  return b;
}

void ParticleSystem::Prefetch() {
  if (sprite.empty()) return;
  if (const Sprite* s = CachedSprite(sprite, cachedSprite_, cachedName_, cachedGeneration_)) s->Prefetch();
}

void ParticleSystem::Draw(RenderContext& context) {
  if (particles_.empty()) return;
  const Sprite* s = sprite.empty() ? nullptr : CachedSprite(sprite, cachedSprite_, cachedName_, cachedGeneration_);
  const Texture* texture = s ? s->texture().get() : DotTexture().get();
  float ppu = context.pixelsPerUnit();
  Color tint = material().color();
  // One call for them all: the backend records a few hundred particles as one, not one each.
  spots_.clear();
  for (const Particle& p : particles_) {
    // Step drops particles whose age has reached their lifetime, so t stays below 1.
    float t = p.age / p.lifetime;
    float size = Mathf::LerpUnclamped(startSize, endSize, t) * ppu;
    Vector2 at = context.ToPixels(worldSpace ? p.position : transform().TransformPoint(p.position));
    spots_.push_back({{at.x - size / 2, at.y - size / 2, size, size}, Multiply(Color::Lerp(startColor, endColor, t), tint)});
  }
  context.backend.DrawQuads(texture, s ? s->rect() : Rect{}, spots_);
}

}  // namespace engine
