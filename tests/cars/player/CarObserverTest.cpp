// Flip counting on a body turning in the air: 300 degrees count, combos carry a sign, a body
// contact ends the combo, a landing keeps a turn of 255 degrees or more.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cars/player/CarObserver.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

class CarObserverTest : public CarTest {
 protected:
  CarObserverTest() {
    engine::Physics2D::SetGravity({0, 0});
    body_ = &Wheel();
    observer_ = body_->object().AddComponent<CarObserver>();
    observer_->OnFlipevent.Add([this](int dir) { flips_.push_back(dir); });
    ground_ = &Floor(-5, -4);
    ground_->SetLayer(engine::Layers::NameToLayer("Ground"));
    opponent_ = world().Instantiate("Car_Enemy_1_1", {40, 0, 0});
    RunFrames(1);
  }

  /// Turns the body by about `degrees` (counter-clockwise positive) at 360 degrees a second.
  void Turn(float degrees) {
    body_->SetAngularVelocity(degrees > 0 ? 360 : -360);
    RunSeconds(std::fabs(degrees) / 360);
    body_->SetAngularVelocity(0);
    RunFrames(2);
  }

  void Touch(engine::SceneObject& other, bool wheel) {
    engine::Collision2D contact;
    contact.collider = other.GetComponent<engine::Collider2D>();
    ASSERT_NE(contact.collider, nullptr) << other.name();
    observer_->Contact(contact, wheel);
  }

  engine::Rigidbody2D* body_ = nullptr;
  CarObserver* observer_ = nullptr;
  engine::SceneObject* ground_ = nullptr;
  engine::SceneObject* opponent_ = nullptr;
  std::vector<int> flips_;
};

TEST_F(CarObserverTest, BackFlipsCountNegativeInACombo) {
  Turn(360);
  Turn(360);
  EXPECT_EQ(flips_, (std::vector<int>{-1, -2}));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "-2"));
  Touch(*ground_, true);  // a landing keeps the combo
  Turn(-360);
  EXPECT_EQ(flips_, (std::vector<int>{-1, -2, 1})) << "a front flip starts a new combo";
}

TEST_F(CarObserverTest, ALandingDropsAShortTurnAndKeepsANearlyCompleteOne) {
  Turn(250);
  Touch(*ground_, true);
  Turn(60);
  EXPECT_TRUE(flips_.empty()) << "250 degrees dropped at the landing";
  observer_->rotAccum = 0;
  Turn(-260);
  Touch(*ground_, true);
  Turn(-40);
  EXPECT_EQ(flips_, (std::vector<int>{1})) << "260 degrees survive, 40 more count";
}

TEST_F(CarObserverTest, OpponentsKeepTheComboOtherBodyContactsEndIt) {
  ASSERT_NE(opponent_, nullptr);
  Turn(360);
  // The body meets every part of an opponent that collides: its hull and its wheels.
  for (auto* part : opponent_->GetComponentsInChildren<engine::Collider2D>(true)) Touch(part->object(), false);
  Turn(360);
  EXPECT_EQ(flips_, (std::vector<int>{-1, -2}));
  Touch(*ground_, false);
  EXPECT_EQ(observer_->FlipCountWithDir(), 0);
  Turn(360);
  EXPECT_EQ(flips_.back(), -1);
}

}  // namespace
