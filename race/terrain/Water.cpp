#include "race/terrain/Water.h"

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "race/terrain/WaterDetector.h"

using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Water);

namespace {

/// The nearest whole number, a half going to the even neighbour.
int RoundHalfEven(float v) {
  float r = std::floor(v + 0.5f);
  if (r - v == 0.5f && std::fmod(r, 2.0f) != 0) r -= 1;
  return static_cast<int>(r);
}

}  // namespace

float Water::LeftPoint(Vector2 pos) const {
  auto hit = engine::Physics2D::Raycast(pos, {1, 0}, _Width * 0.5f, ~GameLayers::Mask(GameLayers::kDefault));
  return hit ? hit.point.x : pos.x;
}

float Water::RightPoint(Vector2 pos) const {
  auto hit = engine::Physics2D::Raycast(pos, {-1, 0}, _Width * 0.5f, ~GameLayers::Mask(GameLayers::kDefault));
  return hit ? hit.point.x : pos.x;
}

float Water::GroundHeight(Vector2 pos) const {
  auto hit = engine::Physics2D::Raycast(pos, {0, -1}, _Top + std::fabs(_Bottom), GameLayers::Mask(GameLayers::kGround));
  return hit ? hit.point.y : transform().position().y + _Bottom;
}

void Water::SpawnWater() {
  Vector3 o = transform().position();
  float l = LeftPoint({o.x + _Left, o.y + _Top});
  float r = RightPoint({o.x + _Left + _Width, o.y + _Top});
  SpawnWater(l, std::fabs(r - l), o.y + _Top, o.y + _Bottom);
}

void Water::SpawnWater(float Left, float Width, float Top, float Bottom) {
  int c = RoundHalfEven(Detalization * Width);
  if (c < 1) {
    // No column to simulate: the pool stays dry.
    engine::Log::Warning("Water on \"" + object().name() + "\": narrower than one column; no water is built");
    return;
  }
  Vector3 o = transform().position();
  auto* box = object().GetOrAddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetOffset({_Left + _Width * 0.5f, (_Top + _Bottom) * 0.5f});
  box->SetSize({_Width, _Top - _Bottom});

  const size_t n = static_cast<size_t>(c) + 1;
  auto* line = object().GetOrAddComponent<engine::LineRenderer>();
  Body = line;
  line->SetMaterial(mat);
  line->material().SetRenderQueue(1000);
  // Over the strips, which share the layer and order.
  line->SetSortingLayerName(SortingLayer);
  line->SetSortingOrder(SortingOrder + 1);
  line->SetPositionCount(static_cast<int>(n));
  line->SetWidth(0.1f, 0.1f);

  xpositions.assign(n, 0);
  ypositions.assign(n, Top);
  velocities.assign(n, 0);
  accelerations.assign(n, 0);
  left = Left;
  bottom = Bottom;
  baseheight = Top;
  const float step = Width / static_cast<float>(c);
  for (size_t i = 0; i < n; ++i) {
    xpositions[i] = static_cast<float>(i) * step + Left;
    line->SetPosition(static_cast<int>(i), {xpositions[i], Top, z});
  }

  floor_.assign(n, Top);
  floorBefore_.assign(n, Top);
  lineHeights_.assign(n, Top);
  floorSettled_.assign(n, 0);
  refit_ = false;

  engine::World& w = world();
  meshobjects.clear();
  colliders.clear();
  meshes.clear();
  for (size_t i = 0; i + 1 < n; ++i) {
    float g0 = i == 0 ? ypositions[0] : GroundHeight({xpositions[i], Top});
    float g1 = i + 2 == n ? ypositions[i + 1] : GroundHeight({xpositions[i + 1], Top});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{xpositions[i], ypositions[i], z},
                       {xpositions[i + 1], ypositions[i + 1], z},
                       {xpositions[i], g0, z},
                       {xpositions[i + 1], g1, z}});
    mesh->SetUV({{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    mesh->SetTriangles({0, 1, 3, 3, 2, 0});

    engine::SceneObject* strip = watermesh.empty() ? nullptr : w.Instantiate(watermesh);
    if (!strip) {
      strip = &w.CreateObject("WaterMesh");
      strip->AddComponent<engine::MeshFilter>();
      strip->AddComponent<engine::MeshRenderer>();
    }
    strip->transform().SetParent(&transform(), true);
    strip->GetOrAddComponent<engine::MeshFilter>()->SetMesh(mesh);
    if (auto* renderer = strip->GetComponent<engine::Renderer>()) {
      renderer->SetSortingLayerName(SortingLayer);
      renderer->SetSortingOrder(SortingOrder);
    }
    meshobjects.emplace_back(strip);
    meshes.push_back(mesh);
    floor_[i] = g0;
    floor_[i + 1] = g1;

    engine::SceneObject& trigger = w.CreateObject("Trigger", &transform());
    trigger.transform().SetPosition({Left + (static_cast<float>(i) + 0.5f) * step, (_Top + _Bottom) * 0.5f + o.y, 0});
    trigger.transform().SetLocalScale({step, _Top + std::fabs(_Bottom), 1});
    trigger.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    trigger.AddComponent<WaterDetector>()->Density = Density;
    colliders.emplace_back(&trigger);
  }
  Inited = true;
}

void Water::StepColumns() {
  const size_t n = xpositions.size();
  lineHeights_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    accelerations[i] = -(springconstant * (ypositions[i] - baseheight) + damping * velocities[i]);
    ypositions[i] += velocities[i];
    velocities[i] += accelerations[i];
    // The surface line shows each column as its spring left it, before the spreading passes.
    lineHeights_[i] = ypositions[i];
  }
  // Each pass passes a share of every height difference to both neighbours, first into the
  // velocities and then into the heights. A column takes its left neighbour's share before its
  // right one's, the order of the single loop over the columns these loops stand for (which the
  // compiler cannot run four columns at a time): the same sums, so the same bits.
  if (n < 2) return;
  leftDeltas_.resize(n);
  rightDeltas_.resize(n);
  float* ld = leftDeltas_.data();
  float* rd = rightDeltas_.data();
  float* y = ypositions.data();
  float* v = velocities.data();
  auto share = [n, ld, rd](float* into) {
    into[0] += ld[1];
    for (size_t i = 1; i + 1 < n; ++i) {
      into[i] += rd[i - 1];
      into[i] += ld[i + 1];
    }
    into[n - 1] += rd[n - 2];
  };
  for (int pass = 0; pass < 8; ++pass) {
    for (size_t i = 1; i < n; ++i) ld[i] = spread * (y[i] - y[i - 1]);
    for (size_t i = 0; i + 1 < n; ++i) rd[i] = spread * (y[i] - y[i + 1]);
    share(v);
    share(y);
  }
}

void Water::OnPhysicsStep() {
  if (!Inited) return;
  StepColumns();
  KeepFloor();
  refit_ = true;
}

void Water::KeepFloor() {
  const size_t n = xpositions.size();
  floorBefore_ = floor_;
  floor_[0] = ypositions[0];
  floor_[n - 1] = ypositions[n - 1];
  if (n < 3) return;
  // The ground is cast again only where the last cast may no longer hold: it stays still under
  // most of the pool for most of the race (a cast remembered by the physics is a look-up, this a
  // comparison).
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
  const float top = transform().position().y + _Top;
  const float reach = _Top + std::fabs(_Bottom);
  const float miss = transform().position().y + _Bottom;
  const uint64_t version = physics.castVersion();
  const bool same = version == floorVersion_ && top == floorTop_ && reach == floorReach_ && miss == floorMiss_;
  const bool busy = physics.MovingWithin({xpositions[1], top - reach, xpositions[n - 2] - xpositions[1], reach});
  for (size_t i = 1; i + 1 < n; ++i) {
    const bool clear = !busy || !physics.MovingWithin({xpositions[i], top - reach, 0, reach});
    if (same && clear && floorSettled_[i]) continue;
    floor_[i] = GroundHeight({xpositions[i], top});
    floorSettled_[i] = clear;
  }
  floorVersion_ = version;
  floorTop_ = top;
  floorReach_ = reach;
  floorMiss_ = miss;
}

void Water::OnLateFrame() {
  // Only a frame that draws reads the strips and the line, and a refit depends on the last step
  // alone: frames that draw nothing leave it to the next that does.
  if (!refit_) return;
  engine::RenderSystem* render = world().GetSystem<engine::RenderSystem>();
  if (render && render->DrawsOrLater(*this, [](engine::Component& water) { static_cast<Water&>(water).UpdateMeshes(); }))
    UpdateMeshes();
}

void Water::UpdateMeshes() {
  if (!refit_) return;
  refit_ = false;
  const size_t n = xpositions.size();
  if (engine::LineRenderer* line = Body.get()) {
    for (size_t i = 0; i < n; ++i) {
      // Never drawn below the ground the strip stood on before the step: the strip min(i, N - 2)'s
      // left edge for even i, its right edge for odd i.
      size_t k = std::min(i, n - 2);
      float g = floorBefore_[i % 2 == 0 ? k : k + 1];
      line->SetPosition(static_cast<int>(i), {xpositions[i], std::max(lineHeights_[i], g), z});
    }
  }
  for (size_t i = 0; i + 1 < n; ++i)
    meshes[i]->SetVertices({{xpositions[i], std::max(ypositions[i], floorBefore_[i]), z},
                            {xpositions[i + 1], std::max(ypositions[i + 1], floorBefore_[i + 1]), z},
                            {xpositions[i], floor_[i], z},
                            {xpositions[i + 1], floor_[i + 1], z}});
}

int Water::SplashIndex(float xpos) const {
  if (xpositions.empty() || xpos < xpositions.front() || xpos > xpositions.back()) return -1;
  const float n = static_cast<float>(xpositions.size() - 1);
  return RoundHalfEven((xpos - xpositions.front()) / (xpositions.back() - xpositions.front()) * n);
}

void Water::Splash(float xpos, float velocity) {
  int k = SplashIndex(xpos);
  if (k < 0) return;
  velocities[static_cast<size_t>(k)] += velocity;
  if (splash.empty()) return;
  float s = std::fabs(velocity);
  float lifetime = 0.07f * s + 0.5f;
  size_t m = xpositions.size() / 2;
  Vector2 from{xpositions[static_cast<size_t>(k)], ypositions[static_cast<size_t>(k)] - 0.35f};
  Vector2 to{xpositions[m], baseheight + 8};
  // Particles leave along the effect's up direction: turn it towards the middle, high above.
  float angle = std::atan2(to.y - from.y, to.x - from.x) * engine::kRad2Deg - 90;
  engine::SceneObject* effect = world().Instantiate(splash, {from, 5}, angle);
  if (!effect) return;
  if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true)) {
    particles->startSpeed = 2 * std::sqrt(s) + 17;
    particles->startLifetime = lifetime;
  }
  world().Destroy(*effect, lifetime + 0.3f);
}

void Water::OnTriggerStay(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  // A constant pull against the motion; nothing on a body at rest.
  body->AddForce(body->velocity().Normalized() * (-body->mass() * Frequency));
}
