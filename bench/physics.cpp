// The physics step: cars driving on 5 km of segmented edge terrain, with and without 200 small
// boxes lying about, through the engine and through bare Box2D stepping exactly the same world.
//
// The bare world is made with plain Box2D calls from the engine scene's values: the same bodies
// in the same order, the same fixtures (the engine's own shape helpers give the geometry, so the
// vertices are the same floats), masses, frictions, filters and joints. Like the engine, the bare
// program listens for contacts (it keeps the pairs that begin and end in a step) and sets its
// joints' motors, limits and springs (their stiffness from the bodies' masses) from the engine
// joints' values when it makes them; as nothing changes them afterwards, it sets nothing before a
// step, as a bare program driving these cars would. Each iteration steps both by 0.02 s, the engine (Box2D's step,
// poses written back, contacts dispatched) and then the bare world, timing each
// (bench/SideBySide.h). Before and after the timed steps the two worlds' bodies
// must move identically, or the benchmark fails: it would be measuring two different things.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <map>

#include "bench/SideBySide.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Fixtures.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/PhysicsRig.h"

namespace {

using namespace engine;

// The engine's scene, its components in the order the engine made them.
struct Scene {
  World world;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;
};

void BuildScene(Scene& scene, int cars, int boxes) {
  for (SceneObject* segment : testing_support::BuildTerrain(scene.world, -20, 5000))
    scene.colliders.push_back(segment->GetComponent<Collider2D>());
  std::vector<testing_support::TestCar> built;
  for (int i = 0; i < cars; ++i) {
    float x = 10.0f + 6.0f * static_cast<float>(i);
    float y = std::max(testing_support::HillHeight(x - 0.9f), testing_support::HillHeight(x + 0.9f)) + 0.1f;
    auto car = testing_support::BuildCar(scene.world, {x, y}, 900 + 20.0f * static_cast<float>(i));
    scene.bodies.push_back(car.body->GetComponent<Rigidbody2D>());
    scene.colliders.push_back(car.body->GetComponent<Collider2D>());
    for (int w = 0; w < 2; ++w) {
      scene.bodies.push_back(car.wheels[w]->GetComponent<Rigidbody2D>());
      scene.colliders.push_back(car.wheels[w]->GetComponent<Collider2D>());
      scene.bodies.push_back(car.hubs[w]->GetComponent<Rigidbody2D>());
      for (Joint2D* j : std::initializer_list<Joint2D*>{car.springs[w], car.sliders[w], car.hinges[w]})
        scene.joints.push_back(j);
    }
  }
  for (int i = 0; i < boxes; ++i) {
    float x = 70.0f + 1.7f * static_cast<float>(i);
    SceneObject& box = scene.world.CreateObject("Crate");
    box.transform().SetPosition({x, testing_support::HillHeight(x) + 0.5f, 0});
    scene.bodies.push_back(box.AddComponent<Rigidbody2D>());
    scene.bodies.back()->SetMass(2);
    auto* collider = box.AddComponent<BoxCollider2D>();
    collider->SetSize({0.3f, 0.3f});
    scene.colliders.push_back(collider);
  }
}

/// The pairs of fixtures that began or ended touching in the last step.
class BareListener final : public b2ContactListener {
 public:
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begun, ended;
  void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
  void EndContact(b2Contact* c) override { ended.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

// The same world in bare Box2D.
struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> bodies;  // as Scene::bodies
  BareListener listener;

  BareWorld() { world.SetContactListener(&listener); }

  /// Steps. Nothing in this benchmark changes a joint once it is made, so, as a bare program
  /// driving these cars would, this one set its joints' motors, limits and springs when it made
  /// them and sets nothing before a step.
  void Step() {
    listener.begun.clear();
    listener.ended.clear();
    world.Step(0.02f, 8, 3);
  }
};

void BuildBare(const Scene& scene, PhysicsWorld& physics, BareWorld& bare) {
  b2BodyDef groundDef;
  b2Body* ground = bare.world.CreateBody(&groundDef);
  std::map<const Rigidbody2D*, b2Body*> bodyOf;
  for (Rigidbody2D* rb : scene.bodies) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    Pose pose = Pose::Of(rb->transform());
    def.position = ToB2(pose.position);
    def.angle = pose.radians;
    bare.bodies.push_back(bodyOf[rb] = bare.world.CreateBody(&def));
  }
  for (Collider2D* c : scene.colliders) {
    Rigidbody2D* owner = c->attachedRigidbody();
    b2FixtureDef def = FixtureDefFor(*c);
    // Box2D's own filter does what the engine's layer matrix does (the layers used are below 16).
    int layer = c->object().layer();
    def.filter.categoryBits = static_cast<uint16>(1u << layer);
    def.filter.maskBits = 0;
    for (int other = 0; other < 16; ++other)
      if (!physics.GetIgnoreLayerCollision(layer, other)) def.filter.maskBits |= static_cast<uint16>(1u << other);
    MakeFixtures(owner ? *bodyOf[owner] : *ground, ShapesInBodyFrame(*c, owner), def, 0);
  }
  for (Rigidbody2D* rb : scene.bodies) {
    b2MassData mass = MassFor(*bodyOf[rb], rb->mass());
    bodyOf[rb]->SetMassData(&mass);
  }
  for (Joint2D* j : scene.joints) {
    b2Body* a = bodyOf[j->connectedBody()];
    b2Body* b = bodyOf[j->object().GetComponent<Rigidbody2D>()];
    b2Vec2 anchorB = ToB2(j->anchor());
    b2Vec2 anchorA = j->autoConfigureConnectedAnchor() ? a->GetLocalPoint(b->GetWorldPoint(anchorB)) : ToB2(j->connectedAnchor());
    JointFrame frame{a, b, anchorA, anchorB, j->enableCollision()};
    if (auto* spring = dynamic_cast<SpringJoint2D*>(j)) {
      auto def = frame.Definition<b2DistanceJointDef>();
      def.length = std::max(spring->distance(), b2_linearSlop);
      def.minLength = 0;
      def.maxLength = FLT_MAX;
      b2LinearStiffness(def.stiffness, def.damping, spring->frequency(), spring->dampingRatio(), a, b);
      bare.world.CreateJoint(&def);
    } else if (auto* slider = dynamic_cast<SliderJoint2D*>(j)) {
      auto def = frame.Definition<b2PrismaticJointDef>();
      float r = slider->angle() * kDeg2Rad;
      def.localAxisA = b2Vec2(std::cos(r), std::sin(r));
      def.referenceAngle = b->GetAngle() - a->GetAngle();
      def.enableLimit = slider->useLimits();
      def.lowerTranslation = slider->limits().min;
      def.upperTranslation = std::max(slider->limits().min, slider->limits().max);
      def.enableMotor = slider->useMotor();
      def.motorSpeed = slider->motor().motorSpeed;
      def.maxMotorForce = slider->motor().maxMotorTorque;
      bare.world.CreateJoint(&def);
    } else if (auto* hinge = dynamic_cast<HingeJoint2D*>(j)) {
      auto def = frame.Definition<b2RevoluteJointDef>();
      def.referenceAngle = b->GetAngle() - a->GetAngle();
      def.enableMotor = hinge->useMotor();
      def.motorSpeed = hinge->motor().motorSpeed * kDeg2Rad;
      def.maxMotorTorque = hinge->motor().maxMotorTorque;
      def.enableLimit = hinge->useLimits();
      def.lowerAngle = hinge->limits().min * kDeg2Rad;
      def.upperAngle = std::max(hinge->limits().min, hinge->limits().max) * kDeg2Rad;
      bare.world.CreateJoint(&def);
    }
  }
}

// How many bodies move differently in the two worlds (velocities are Box2D's own floats).
int Differences(const Scene& scene, const BareWorld& bare) {
  int differ = 0;
  for (size_t i = 0; i < scene.bodies.size(); ++i) {
    Vector2 v = scene.bodies[i]->velocity();
    b2Vec2 w = bare.bodies[i]->GetLinearVelocity();
    bool same = v.x == w.x && v.y == w.y &&
                scene.bodies[i]->angularVelocity() == bare.bodies[i]->GetAngularVelocity() * kRad2Deg;
    differ += !same;
  }
  return differ;
}

void Step(benchmark::State& state, int cars, int boxes) {
  Log::SetEcho(false);
  Scene scene;
  BuildScene(scene, cars, boxes);
  PhysicsWorld& physics = PhysicsWorld::Of(scene.world);
  BareWorld bare;
  BuildBare(scene, physics, bare);
  auto stepBare = [&] { bare.Step(); };
  for (int i = 0; i < 100; ++i) {  // the boxes land, the cars set off
    physics.OnPhysicsStep(0.02f);
    stepBare();
  }
  if (int differ = Differences(scene, bare)) {
    state.SkipWithError(("the worlds differ before the timed steps: bodies " + std::to_string(differ)).c_str());
    return;
  }
  {
    SideBySide timing(state);
    for (auto _ : state) {
      timing.Engine([&] { physics.OnPhysicsStep(0.02f); });
      timing.Bare(stepBare);
    }
  }
  if (int differ = Differences(scene, bare))
    state.SkipWithError(("the worlds differ after the timed steps: bodies " + std::to_string(differ)).c_str());
}

void BM_PhysicsStep8CarsAnd200Boxes(benchmark::State& state) { Step(state, 8, 200); }
void BM_PhysicsStep1Car(benchmark::State& state) { Step(state, 1, 0); }

BENCHMARK(BM_PhysicsStep8CarsAnd200Boxes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep1Car)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
