// Level objects near the camera: 300 crates laid along the first kilometre of a track, collected by
// the object activator, which keeps the 40 or so within its window awake while the camera drives on
// (wrapping back to the start at the end of the crates). One iteration is one engine frame of
// 0.02 s: the activator's update, then one physics step.
//
// Two track lengths, 1 km and 5 km, carry the same crates: the step follows the awake objects, not
// the length of the ground. Beside the engine's frame, "bare_us" is bare Box2D doing the same work:
// the same ground and 300 boxes, of which it enables those within the same window around the same
// camera before each step, and "ratio" is the engine's time over it;
// the AllAwake case is the same frame with every crate awake and no activator, what the activator
// saves.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "bench/SideBySide.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/ObjectsActivator.h"
#include "tests/support/PhysicsRig.h"

namespace {

using namespace engine;

constexpr int kCrates = 300;
constexpr float kFirstCrate = 10;
constexpr float kSpacing = 3.3f;  // 300 crates over the first kilometre
constexpr float kCrateSize = 0.8f;
// Half the view is 5 × 16 / 9 ≈ 8.9 m; with 6.4 the window is about ±66 m: 40 crates.
constexpr float kDistance = 6.4f;
constexpr float kCameraSpeed = 0.4f;  // metres per frame: 20 m/s
constexpr float kDt = 0.02f;

struct Track {
  World world;
  SceneObject* camera = nullptr;
  ObjectsActivator* activator = nullptr;
};

float CrateX(int i) { return kFirstCrate + kSpacing * static_cast<float>(i); }

void Build(Track& t, float length, bool activate) {
  testing_support::BuildTerrain(t.world, -20, length);
  for (int i = 0; i < kCrates; ++i) {
    SceneObject& crate = t.world.CreateObject("Crate");
    crate.SetActive(false);  // its values are set before it is created, as a scene sets them
    float x = CrateX(i);
    crate.transform().SetPosition({x, testing_support::HillHeight(x) + 0.6f, 0});
    crate.AddComponent<Rigidbody2D>()->SetMass(2);
    crate.AddComponent<BoxCollider2D>()->SetSize({kCrateSize, kCrateSize});
    crate.AddComponent<SpriteRenderer>()->SetSprite("crate");
    crate.AddComponent<ObjectActor>()->Health = 0;  // unbreakable: the crates stay for every lap
    crate.SetActive(true);
  }
  SceneObject& cam = t.world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto* camera = cam.AddComponent<Camera>();
  camera->SetOrthographicSize(5);
  camera->SetAspect(16.0f / 9.0f);
  t.camera = &cam;
  t.world.time().fixedDeltaTime = kDt;
  if (!activate) return;
  t.activator = ObjectsActivator::Create(&cam.transform(), kDistance);
  t.activator->SetObjects<ObjectActor>();
  t.activator->StartActivation();
}

void Drive(Track& t) {
  Vector3 at = t.camera->transform().position();
  at.x += kCameraSpeed;
  if (at.x > CrateX(kCrates - 1)) at.x = 0;
  t.camera->transform().SetPosition(at);
}

// Bare Box2D: the same ground as edges and the same boxes; only those in the window are enabled.
struct Bare {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> boxes;
  float cameraX = 0;
  int lo = 0, hi = 0;  // the enabled boxes are [lo, hi)

  static bool InWindow(float x, float camera, float d) { return std::fabs(x - camera) <= d + kCrateSize / 2; }

  /// Moves the window to the camera, enabling what enters it and disabling what leaves.
  void Follow(float camera, float d) {
    if (camera < cameraX) {  // wrapped back to the start
      for (int i = lo; i < hi; ++i) boxes[static_cast<size_t>(i)]->SetEnabled(false);
      lo = hi = 0;
    }
    cameraX = camera;
    const int n = static_cast<int>(boxes.size());
    while (hi < n && CrateX(hi) - kCrateSize / 2 <= camera + d) boxes[static_cast<size_t>(hi++)]->SetEnabled(true);
    while (lo < hi && !InWindow(CrateX(lo), camera, d)) boxes[static_cast<size_t>(lo++)]->SetEnabled(false);
  }
};

void BuildBare(Bare& bare, float length, int boxes) {
  b2BodyDef groundDef;
  b2Body* ground = bare.world.CreateBody(&groundDef);
  for (float start = -20; start < length - 1e-3f; start += 10) {
    std::vector<b2Vec2> points;
    for (int k = 0; k <= 10; ++k) {
      float x = start + static_cast<float>(k);
      points.emplace_back(x, testing_support::HillHeight(x));
    }
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      b2EdgeShape edge;
      edge.SetTwoSided(points[k], points[k + 1]);
      ground->CreateFixture(&edge, 0);
    }
  }
  for (int i = 0; i < boxes; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    float x = CrateX(i);
    def.position.Set(x, testing_support::HillHeight(x) + 0.6f);
    b2Body* body = bare.world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(kCrateSize / 2, kCrateSize / 2);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 2 / (kCrateSize * kCrateSize);
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
    body->SetEnabled(false);
    bare.boxes.push_back(body);
  }
}

int Awake(const Track& t) { return t.activator ? static_cast<int>(t.activator->activeTrans.size()) : kCrates; }

void Frames(benchmark::State& state, float length, bool activate) {
  Log::SetEcho(false);
  Track track;
  Build(track, length, activate);
  for (int i = 0; i < 50; ++i) track.world.RunFrame(kDt);  // the crates settle

  Bare bare;
  BuildBare(bare, length, kCrates);
  const float d = activate ? track.activator->distance() : 1e6f;
  bare.Follow(0, d);
  for (int i = 0; i < 50; ++i) bare.world.Step(kDt, 8, 3);

  long long awake = 0;
  {
    SideBySide timing(state);
    for (auto _ : state) {
      Drive(track);
      timing.Engine([&] { track.world.RunFrame(kDt); });
      timing.Bare([&] {
        bare.Follow(track.camera->transform().position().x, d);
        bare.world.Step(kDt, 8, 3);
      });
      awake += Awake(track);
    }
  }
  state.counters["awake"] = benchmark::Counter(static_cast<double>(awake) / static_cast<double>(state.iterations()));
}

void BM_ObjectsFrame1km(benchmark::State& state) { Frames(state, 1000, true); }
void BM_ObjectsFrame5km(benchmark::State& state) { Frames(state, 5000, true); }
void BM_ObjectsFrame1kmAllAwake(benchmark::State& state) { Frames(state, 1000, false); }

BENCHMARK(BM_ObjectsFrame1km)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ObjectsFrame5km)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ObjectsFrame1kmAllAwake)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
