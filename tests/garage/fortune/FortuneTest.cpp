/*
 * Checks the fortune wheel on two levels: a bare FortuneBase for the draw, the turning and the
 * touches, and the real window, Fortune with its FortuneView, for prizes, the discount, opening
 * and closing. Chance is replaced by a list of numbers, so a test decides which sector a spin ends
 * on. A spin draws a sector, turns for many frames, comes to rest and reports its end; the window
 * then holds the wheel as dragged until the prize has been shown. Tests therefore step frames
 * until both states are over before they look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "tests/garage/GarageFixture.h"

namespace {

/// Random numbers from a list, then `rest`.
std::function<float(float, float)> Numbers(std::vector<float> list, float rest = 0.5f, int* calls = nullptr) {
  // The queue is shared, so copies of the returned function go on through one list instead of each
  // starting over.
  auto queue = std::make_shared<std::deque<float>>(list.begin(), list.end());
  return [queue, rest, calls](float lo, float hi) {
    if (calls) ++*calls;
    float r = rest;
    if (!queue->empty()) {
      r = queue->front();
      queue->pop_front();
    }
    // List entries are fractions of the asked range, 0 for its low end and 1 for its high end,
    // whatever limits the wheel passes: 0.25 of 0 to 4 is 1.
    return lo + (hi - lo) * r;
  };
}

class FortuneTest : public garage_testing::GarageTest {
 protected:
  FortuneTest() { Fuel(); }

  /// A bare wheel with these weights, turned by its own transform.
  FortuneBase& Wheel(std::vector<uint8_t> weights) {
    // No view and no window, so only the base class acts and the test sets every figure it depends
    // on.
    engine::SceneObject& object = world().CreateObject("Wheel");
    FortuneBase* wheel = object.AddComponent<FortuneBase>();
    wheel->weight = std::move(weights);
    wheel->wheelTransform = &object.transform();
    return *wheel;
  }
  Fortune& Window() {
    // Opened without a callback; a test that counts closings sets one later or calls Show itself.
    // Weights are adjusted during opening, so progress and store must be prepared before.
    Fortune::Show(nullptr);
    Fortune* fortune = Fortune::instance();
    EXPECT_NE(fortune, nullptr);
    return *fortune;
  }
  /// Runs frames until the wheel is at rest (and let go), at most a minute.
  void Settle(FortuneBase& wheel) {
    // 3600 frames are a minute at sixty a second; the bound turns a wheel that does not stop into
    // a failure instead of a hang.
    for (int i = 0; i < 3600 && (wheel.isSpinning() || wheel.isDraging()); ++i) RunFrames(1);
    ASSERT_FALSE(wheel.isSpinning());
  }
  /// How far the resting angle lies from the middle of sector s (degrees, signed).
  static float FromMiddle(const FortuneBase& wheel, int s) {
    // With ten sectors and a zero angle of 18, sector 0 has its middle at 18 - 18 = 0 and sector 1
    // at 18 + 18 = 36. The difference is folded into -180 to 180, so 350 degrees reads as -10.
    const float n = static_cast<float>(wheel.weight.size());
    float d = std::fmod(wheel.CurrentAngle() - (wheel.ZeroSectorAngle + (s - 0.5f) * 360.0f / n), 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
  }
  static engine::PointerEventData Touch(engine::Vector2 press, engine::Vector2 at) {
    engine::PointerEventData event;
    event.pressPosition = press;
    event.position = at;
    return event;
  }
};

TEST_F(FortuneTest, DrawsBySectorWeightWithTiesToTheLowerSector) {
  struct Case {
    std::vector<uint8_t> weights;
    float r;
    int sector;
  } cases[] = {
      {{1, 1, 2}, 0.25f, 0}, {{1, 1, 2}, 0.5f, 1}, {{1, 1, 2}, 0.6f, 2}, {{1, 1, 2}, 0.0f, 0},
      {{0, 0, 5}, 0.3f, 2},  {{5, 0, 0}, 1.0f, 0}, {{0, 0, 0}, 0.5f, 2}, {{0, 0, 0}, 0.0f, 0},
  };
  // The draw is the number times the sum of weights, and a sector is hit up to and including its
  // upper edge. For 1, 1, 2 the sum is 4: 0.25 gives 1, the edge of sector 0, and 0.6 gives 2.4,
  // inside sector 2. Weights that are all zero must still give a valid index.
  FortuneBase& wheel = Wheel({});
  for (const Case& c : cases) {
    wheel.weight = c.weights;
    wheel.Random = Numbers({c.r});
    EXPECT_EQ(wheel.getRandomSector(), c.sector) << "r " << c.r;
  }
}

TEST_F(FortuneTest, TheFirstSpinNeverLandsOnSectorsZeroSevenOrEight) {
  Fortune& fortune = Window();
  // Gives the number that hits the middle of sector s: the weights before it plus a half, over the
  // sum of 117. Weights are whole, so the half keeps clear of the edges and their tie rule.
  auto start = [&](int s) {
    float before = 0;
    for (int i = 0; i < s; ++i) before += fortune.weight[i];
    return (before + 0.5f) / 117.0f;
  };
  ASSERT_EQ(fortune.weight.size(), 10u);  // the content's weights add up to 117
  // Three refused sectors, then an allowed one: a refusal that did not work would return 0, 7 or 8
  // before the list reaches 4.
  fortune.Random = Numbers({start(0), start(7), start(8), start(4)});
  EXPECT_EQ(fortune.getRandomSector(), 4);
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(Fortune::kFirstSpinKey), 1);
  // The first-spin key is set by now, so the same window accepts sector 8 at once.
  fortune.Random = Numbers({start(8)});
  EXPECT_EQ(fortune.getRandomSector(), 8);  // later spins can
}

TEST_F(FortuneTest, TheFirstSpinGivesUpAfterAThousandDraws) {
  Fortune& fortune = Window();
  // Only a refused sector has any weight, so no draw can satisfy the first-spin rule; the loop
  // must stop at its limit and settle for the last sector drawn.
  fortune.weight.assign(10, 0);
  fortune.weight[7] = 1;
  int draws = 0;
  fortune.Random = Numbers({}, 0.5f, &draws);
  EXPECT_EQ(fortune.getRandomSector(), 7);
  EXPECT_EQ(draws, Fortune::kMaxFirstSpinDraws);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "first spin"));
  // Giving up still uses up the first spin, so the next one is drawn without the rule.
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey(Fortune::kFirstSpinKey));
}

TEST_F(FortuneTest, EveryKindOfSpinComesToRestInsideItsSector) {
  FortuneBase& wheel = Wheel(std::vector<uint8_t>(10, 1));
  wheel.ZeroSectorAngle = 18;
  wheel.omission = 0.7f;
  wheel.startSpeed = 1200;
  // Half a sector is 18 degrees and the omission lets the wheel stray over 0.7 of it: 12.6, with
  // 0.1 for rounding. That stays inside the sector's edge at 18.
  const float limit = 0.7f * 18.0f + 0.1f;
  std::vector<int> ended;
  wheel.OnSpinEnded.Add([&](int s) { ended.push_back(s); });
  enum Kind { Fixed, Free, SwipeUp, SwipeDown, FakeStop };
  for (int kind = Fixed; kind <= FakeStop; ++kind) {
    for (int s = 0; s < 10; ++s) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " sector " << s);
      const float stray = (s % 2) ? 1.0f : 0.0f;  // the stray at either end of its range
      // With ten equal weights, (s + 0.5) / 10 picks sector s; the second number places the stop
      // within the sector.
      wheel.Random = Numbers({(s + 0.5f) / 10.0f, stray});
      // A different starting angle for each round, so the stop cannot depend on where the wheel
      // stood: kind 1 with sector 2 starts at 111.
      wheel.SetCurrentAngle(37.0f * static_cast<float>(s + kind));
      wheel.UseFixedParams = kind == Fixed;
      if (kind == Fixed || kind == Free) {
        wheel.DoSpin();
      } else if (kind == FakeStop) {
        wheel.DoFakeSpin();
        // The fake spin turns without an end of its own; switching it off lets the wheel run out
        // into a drawn sector.
        RunFrames(20);
        wheel.SetIsFakeSpining(false);
      } else {
        const engine::Vector2 centre = wheel.wheelTransform->position().xy();
        wheel.TouchBegin(Touch(centre + engine::Vector2{100, 0}, centre + engine::Vector2{100, 0}));
        // 80 and 60 make a length of 100, so the finger stays at the same distance from the centre
        // and turns about 37 degrees, up or down by the sign.
        const engine::Vector2 end = centre + (kind == SwipeUp ? engine::Vector2{80, 60} : engine::Vector2{80, -60});
        wheel.TouchEnd(Touch(centre + engine::Vector2{100, 0}, end));
      }
      RunFrames(1);
      ASSERT_TRUE(wheel.isSpinning());
      Settle(wheel);
      EXPECT_LE(std::fabs(FromMiddle(wheel, s)), limit);
      ASSERT_FALSE(ended.empty());
      // The reported sector must match the one under the pointer, since the prize is paid by the
      // report.
      EXPECT_EQ(ended.back(), s);
    }
  }
}

TEST_F(FortuneTest, AShortSwipeDoesNotSpinButUsesTheDraw) {
  FortuneBase& wheel = Wheel(std::vector<uint8_t>(10, 1));
  int draws = 0;
  wheel.Random = Numbers({}, 0.5f, &draws);
  const engine::Vector2 centre = wheel.wheelTransform->position().xy();
  const engine::Vector2 start = centre + engine::Vector2{100, 0};
  wheel.TouchBegin(Touch(start, start));
  EXPECT_TRUE(wheel.isDraging());
  const engine::Vector2 moved = centre + engine::Vector2{100, 50};
  wheel.TouchMove(Touch(start, moved));
  // The wheel follows the finger's angle about its centre: from (100, 0) to (100, 50) is about
  // 26.6 degrees.
  EXPECT_NEAR(wheel.CurrentAngle(), std::atan2(50.0f, 100.0f) * 180.0f / 3.1415927f, 0.01f);
  wheel.TouchEnd(Touch(start, moved));  // released where the last move left it
  EXPECT_FALSE(wheel.isDraging());
  EXPECT_FALSE(wheel.isSpinning());
  // The release takes a number from the generator even though no spin follows, so a list for a
  // later spin must allow for it.
  EXPECT_EQ(draws, 1);
}

TEST_F(FortuneTest, UnlimitedFuelTakesTheFuelSectorsOutOfTheDraw) {
  // Must come before the window opens, which is when the fuel sectors lose their weight.
  ProgressManager::game().isInfinite = true;
  Fortune& fortune = Window();
  for (size_t s = 0; s < fortune.weight.size(); ++s) {
    const bool fuelSector = s == 0 || s == 2 || s == 3 || s == 5;
    EXPECT_EQ(fortune.weight[s] == 0, fuelSector) << s;
    EXPECT_EQ(fortune.sectors[s]->sectorType == FortuneSector::SectorType::Fuel, fuelSector) << s;
  }
  // Still drawable for a first spin: sectors 1, 4 and 6 keep their weight.
  for (size_t s : {1u, 4u, 6u}) EXPECT_GT(fortune.weight[s], 0);
}

TEST_F(FortuneTest, AWonDiscountIsStampedAndLaterWindowsPayCoinsThere) {
  Fortune& fortune = Window();
  // Car 3 is owned from the first start, so the content's discount is already coins; a discount
  // sector is put back by hand to show what winning one does.
  FortuneSector& discount = *fortune.sectors[7];
  discount.sectorType = FortuneSector::SectorType::Discount;
  discount.amount = 20;
  int opened = 0;
  fortune.callbackSpinEnded = [&] { ++opened; };
  // Named through the base class to raise the end as the wheel itself does, not through what
  // Fortune adds under the same name.
  fortune.FortuneBase::SpinEnd(7);  // as a spin coming to rest raises it
  // The stamp is written year, day, month: this is 15 June 2026.
  EXPECT_EQ(engine::SettingsStore::Current().GetString(Fortune::kDiscountKey), "2026.15.06 12:00:00");
  // Without weight the discount cannot be drawn a second time in this window.
  EXPECT_EQ(fortune.weight[7], 0);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(discount.imageToActivate[0]->activeSelf());
  EXPECT_TRUE(Fortune::DiscountCarsIsAvailable());

  // The window has to be destroyed, not just hidden, and a frame run, so that the next one is
  // built anew and reads the stamp from the store.
  Fortune::CloseAndDestroy();
  RunFrames(1);
  Fortune& next = Window();
  FortuneSector& coins = *next.sectors[7];
  EXPECT_EQ(coins.sectorType, FortuneSector::SectorType::Coins);
  EXPECT_EQ(coins.amount, 1500);
  EXPECT_GT(next.weight[7], 0);
  EXPECT_FALSE(At(coins.object(), "1")->activeSelf());
  EXPECT_TRUE(At(coins.object(), "2")->activeSelf());
  ASSERT_EQ(coins.imageToActivate.size(), 1u);
  EXPECT_EQ(coins.imageToActivate[0]->name(), "Highlight2");
}

TEST_F(FortuneTest, TheDiscountSectorPaysCoinsFromTheFirstStart) {
  // A fresh progress, the wheel opened before the car selection ever was.
  Fortune& fortune = Window();
  EXPECT_EQ(fortune.sectors[7]->sectorType, FortuneSector::SectorType::Coins);
  EXPECT_EQ(fortune.sectors[7]->amount, 1500);
}

TEST_F(FortuneTest, DiscountSecondsLeft) {
  // An hour of discount from a stamp at 11:00 ends at 12:00. With half a second left the count is
  // already 0 but the discount still holds; at 12:06:40 it is 400 seconds over. One second over
  // gives -1, the same as no stamp at all, so ask DiscountCarsIsAvailable, not the number.
  PriceConfig::instance().timers.discountDragon = 3600;
  EXPECT_EQ(Fortune::DiscountCarsSecondsAvailable(), -1);
  EXPECT_FALSE(Fortune::DiscountCarsIsAvailable());
  engine::SettingsStore::Current().SetString(Fortune::kDiscountKey, "2026.15.06 11:00:00");
  const struct {
    engine::DateTime now;
    int left;
    bool available;
  } cases[] = {
      {engine::DateTime::FromParts(2026, 6, 15, 11, 59, 59, 500), 0, true},
      {engine::DateTime::FromParts(2026, 6, 15, 12, 6, 40), -400, false},
      {engine::DateTime::FromParts(2026, 6, 15, 12, 0, 1), -1, false},
  };
  for (const auto& c : cases) {
    clock().Set(c.now);
    EXPECT_EQ(Fortune::DiscountCarsSecondsAvailable(), c.left);
    EXPECT_EQ(Fortune::DiscountCarsIsAvailable(), c.available);
  }
}

TEST_F(FortuneTest, HideIsRefusedWhileTheWheelSpinsOrHoldsItsPrize) {
  Fortune& fortune = Window();
  FortuneView& view = *fortune.fortuneView;
  RunSeconds(0.5f);
  int closed = 0;
  fortune.callbackSpinEnded = [&] { ++closed; };
  view.SpinFree();
  RunFrames(10);
  ASSERT_TRUE(fortune.isSpinning());
  fortune.btnClose->Click();
  view.StopFakeSpin();
  // Waits for the turning only, unlike Settle, in order to catch the moment in which the wheel
  // stands but its prize is still showing.
  for (int i = 0; i < 3600 && fortune.isSpinning(); ++i) RunFrames(1);
  EXPECT_TRUE(fortune.isDraging());  // the prize shows
  fortune.Hide();
  EXPECT_TRUE(fortune.object().activeSelf());
  // The end of a spin calls back too, so the count is taken here and the closing is measured as
  // one more.
  const int afterSpin = closed;
  Settle(fortune);
  fortune.btnClose->Click();
  RunSeconds(0.5f);
  EXPECT_FALSE(fortune.object().activeSelf());
  EXPECT_EQ(closed, afterSpin + 1);
}

TEST_F(FortuneTest, EachOpeningClosesOnceWithOneCallback) {
  int closed = 0;
  Fortune::Show([&] { ++closed; });
  Fortune& fortune = *Fortune::instance();
  fortune.btnClose->Click();
  // Two frames leave the hide clip unfinished; the second opening must cancel it, or its end would
  // close the window just shown.
  RunFrames(2);
  Fortune::Show([&] { ++closed; });  // again while the hide clip plays
  RunSeconds(0.5f);
  EXPECT_TRUE(fortune.object().activeSelf());
  fortune.btnClose->Click();
  RunSeconds(0.5f);
  EXPECT_FALSE(fortune.object().activeSelf());
  // One callback for each opening, including the one reopened halfway through its hiding.
  EXPECT_EQ(closed, 2);

  // Listeners are attached when the object is enabled, so switching it on and off again must not
  // leave a second one; the count would then reach 4 below.
  fortune.object().SetActive(true);  // enabled again by other means: still one listener
  fortune.object().SetActive(false);
  Fortune::Show([&] { ++closed; });
  fortune.btnClose->Click();
  RunSeconds(0.5f);
  EXPECT_EQ(closed, 3);
}

TEST_F(FortuneTest, WithoutThePrizeClipTheWheelPaysAtOnceAndLetsGo) {
  Fortune& fortune = Window();
  FortuneView& view = *fortune.fortuneView;
  // Normally the clip's run decides when the wheel is let go; with the reference empty, paying and
  // letting go must happen without it.
  view.winAnimator.Reset();
  // 0.2 of 117 is 23.4, which falls in sector 1; the later number for the stop is the default 0.5.
  fortune.Random = Numbers({0.2f});  // sector 1: 100 coins
  view.SpinFree();
  RunFrames(40);
  view.StopFakeSpin();
  Settle(fortune);
  EXPECT_EQ(ProgressManager::game().currency, 100);
  EXPECT_FALSE(fortune.isDraging());
  fortune.Hide();
  RunSeconds(0.5f);
  EXPECT_FALSE(fortune.object().activeSelf());
}

}  // namespace
