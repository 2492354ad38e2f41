#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "race/objects/Boosts.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/ObjectGroup.h"
#include "race/objects/ObjectsActivator.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;

namespace {

// A camera whose view is 20 units wide (half width 10); with distanceToActivate 0 the window is
// x ± 10 around the camera.
class ObjectsActivatorTest : public RaceObjectsTest {
 protected:
  ObjectsActivatorTest() {
    SceneObject& cam = world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto* camera = cam.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetAspect(2);
    camera_ = &cam;
  }

  /// A level object one unit wide (a placeholder sprite) centred at x, scaled to `width`.
  SceneObject& Crate(const std::string& name, float x, float width = 1) {
    SceneObject& o = world().CreateObject(name);
    o.transform().SetPosition({x, 0, 0});
    o.transform().SetLocalScale({width, 1, 1});
    o.AddComponent<engine::SpriteRenderer>()->SetSprite("crate");
    o.AddComponent<ObjectActor>();
    objects_[name] = &o;
    return o;
  }

  ObjectsActivator& Start() {
    ObjectsActivator* a = ObjectsActivator::Create(&camera_->transform(), 0);
    a->SetObjects<ObjectActor>();
    a->StartActivation();
    return *a;
  }

  void CameraAt(float x) { camera_->transform().SetPosition({x, 0, -10}); }

  /// The names of the collected objects that are active now.
  std::string Active() {
    std::string out;
    for (auto& [name, o] : objects_)
      if (o->activeSelf()) out += (out.empty() ? "" : " ") + name;
    return out;
  }

  SceneObject* camera_ = nullptr;
  std::map<std::string, SceneObject*> objects_;
};

TEST_F(ObjectsActivatorTest, TheWindowFollowsTheCameraBothWays) {
  Crate("a_far_left", -30);
  Crate("b_left_edge", -10.5f);  // right edge exactly at x - d: stays
  Crate("c_centre", 0);
  Crate("d_right_edge", 10.5f);  // left edge exactly at x + d: stays
  Crate("e_right", 12);
  Crate("f_far_right", 40, 4);   // from 38 to 42
  ObjectsActivator& activator = Start();
  EXPECT_FLOAT_EQ(activator.distance(), 10);
  // The start puts b on the left (its right edge is not beyond x - d); the first update takes it
  // back, as it stays in the window, and the next switches it on.
  EXPECT_EQ(Active(), "c_centre d_right_edge");
  RunFrames(2);
  EXPECT_EQ(Active(), "b_left_edge c_centre d_right_edge");

  // Driving right: e's left edge (11.5) comes within x + d at x = 2; it is taken from its stack in
  // that frame and switched on in the next, while b's right edge (-10) fell behind x - d (-8).
  CameraAt(2);
  RunFrames(1);
  EXPECT_EQ(Active(), "c_centre d_right_edge");
  RunFrames(1);
  EXPECT_EQ(Active(), "c_centre d_right_edge e_right");

  CameraAt(30);
  RunFrames(2);
  EXPECT_EQ(Active(), "f_far_right");

  // Driving back brings everything back in its turn.
  CameraAt(0);
  RunFrames(3);
  EXPECT_EQ(Active(), "b_left_edge c_centre d_right_edge");
  CameraAt(-25);
  RunFrames(3);
  EXPECT_EQ(Active(), "a_far_left");
}

TEST_F(ObjectsActivatorTest, AReportedObjectNeverComesBackButOneThatSwitchedItselfOffDoes) {
  SceneObject& taken = Crate("taken", 2);
  SceneObject& sleepy = Crate("sleepy", -2);
  SceneObject& far = Crate("far", 30);
  ObjectsActivator& activator = Start();

  activator.DestroyedObject(taken);
  sleepy.SetActive(false);
  // Reported while on its stack: not dropped, the report is cleared at the end of the frame.
  activator.DestroyedObject(far);
  RunFrames(1);
  EXPECT_FALSE(taken.activeSelf());
  EXPECT_TRUE(sleepy.activeSelf()) << "in the window it is switched on again";

  CameraAt(40);
  RunFrames(3);
  EXPECT_TRUE(far.activeSelf());
  CameraAt(0);
  RunFrames(3);
  EXPECT_FALSE(taken.activeSelf()) << "dropped for good";
  EXPECT_TRUE(sleepy.activeSelf());
  EXPECT_EQ(activator.activeTrans.size() + activator.leftStack.size() + activator.rightStack.size(), 2u);
}

TEST_F(ObjectsActivatorTest, ARecordWhoseObjectIsGoneIsPassedOverWhereverItIs) {
  SceneObject& near = Crate("near", 1);
  SceneObject& ahead = Crate("ahead", 25);
  Crate("beyond", 26);
  ObjectsActivator& activator = Start();
  world().Destroy(near);
  world().Destroy(ahead);  // on the right stack's top
  objects_.erase("near");
  objects_.erase("ahead");
  RunFrames(1);
  CameraAt(20);
  RunFrames(3);
  EXPECT_EQ(Active(), "beyond");
  CameraAt(0);
  RunFrames(3);
  EXPECT_EQ(activator.activeTrans.size() + activator.leftStack.size() + activator.rightStack.size(), 1u);
}

TEST_F(ObjectsActivatorTest, CollectionsTakeOnlyWhatIsStillActive) {
  SceneObject& crate = Crate("crate", 0);
  SceneObject& hidden = Crate("hidden", 0);
  hidden.SetActive(false);
  SceneObject& coin = world().CreateObject("coin");
  coin.AddComponent<Boosts>();
  SceneObject& objects = world().CreateObject("Level_Objects");
  SceneObject& decor = world().CreateObject("bush", &objects.transform());
  decor.AddComponent<engine::CollectionSprite>();
  SceneObject& loose = world().CreateObject("cloud");
  loose.AddComponent<engine::CollectionSprite>();
  SceneObject& tagged = world().CreateObject("sign");
  tagged.SetTag("Finish");
  tagged.AddComponent<engine::CollectionSprite>();
  SceneObject& other = world().CreateObject("Backdrop");
  SceneObject& layer = world().CreateObject("hill", &other.transform());
  layer.AddComponent<engine::CollectionSprite>();
  SceneObject& medium = Crate("medium", 0);
  medium.SetTag("Objects_Medium");

  ObjectsActivator* a = ObjectsActivator::Create(&camera_->transform(), 0);
  a->DeactivateObjectsWithTag("Objects_Medium");
  a->SetObjects<ObjectActor>();
  a->SetObjects<Boosts>();
  a->SetUntaggedSprites();
  std::string collected;
  for (const auto& record : a->allTransforms) collected += record.transform->object().name() + " ";
  EXPECT_EQ(collected, "crate coin bush cloud ");
  EXPECT_FALSE(crate.activeSelf()) << "a collection deactivates what it collects";
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_TRUE(tagged.activeSelf());
  EXPECT_TRUE(layer.activeSelf());
  a->StartActivation();
  RunFrames(1);
  EXPECT_FALSE(hidden.activeSelf()) << "never collected, never switched on";
  EXPECT_FALSE(medium.activeSelf());
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_TRUE(decor.activeSelf());
}

TEST_F(ObjectsActivatorTest, AnObjectIsMeasuredByEveryRendererBelowIt) {
  SceneObject& group = world().CreateObject("group");
  group.transform().SetPosition({0, 0, 0});
  group.AddComponent<ObjectGroup>();
  SceneObject& part = world().CreateObject("part", &group.transform());
  part.transform().SetLocalPosition({6, 0, 0});
  part.AddComponent<engine::SpriteRenderer>()->SetSprite("part");
  ObjectsActivator* a = ObjectsActivator::Create(&camera_->transform(), 0);
  a->SetObjects<ObjectGroup>();
  ASSERT_EQ(a->allTransforms.size(), 1u);
  // From the group's own point (0) to the part's right edge (6.5).
  EXPECT_FLOAT_EQ(a->allTransforms[0].leftX(), 0);
  EXPECT_FLOAT_EQ(a->allTransforms[0].rightX(), 6.5f);
}

}  // namespace
