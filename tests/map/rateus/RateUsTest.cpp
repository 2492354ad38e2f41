/*
 * Drives the rating prompt from the question whether it is due to the stored answer. RateApp opens
 * the window only while previousSuccessLevelAndFirstWin is set and the stored answer is not 1, and
 * opening it clears that flag. In the window the touched star sets the rating, and the answer
 * methods write the key that the next RateApp reads. The flag is static and outlasts a world
 * reset, so each test sets it itself.
 */
#include "map/rateus/RateUs.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "map/rateus/RateUsDoubleWindow.h"
#include "tests/support/MapFixture.h"

namespace {

class RateUsTest : public map_testing::MapTest {
 protected:
  // Null while no prompt is open, which some tests expect.
  RateUsDoubleWindow* window() { return world().FindObjectOfType<RateUsDoubleWindow>(); }
};

TEST_F(RateUsTest, ADuePromptOpensUnlessTheAnswerWasForGood) {
  struct Case {
    int rated;  // -1: never stored
    bool opens;
  };
  for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.rated);
    ResetWorld();
    // An answer left by the previous case must go first, or the case with nothing stored would not
    // be tested.
    store().DeleteKey(RateUs::kRatedKey);
    if (c.rated >= 0) store().SetInt(RateUs::kRatedKey, c.rated);
    RateUs::previousSuccessLevelAndFirstWin = true;
    RateUs::RateApp(15);
    EXPECT_EQ(window() != nullptr, c.opens);
    EXPECT_EQ(RateUs::previousSuccessLevelAndFirstWin, !c.opens) << "an answered prompt stays due in memory";
    // With the flag cleared a second call adds nothing: the count stays at 1 where the window is
    // open and at 0 where it never opened.
    RateUs::previousSuccessLevelAndFirstWin = false;
    RateUs::RateApp(15);
    EXPECT_EQ(world().FindObjectsOfType<RateUsDoubleWindow>().size(), c.opens ? 1u : 0u) << "nothing due";
  }
}

TEST_F(RateUsTest, TheStarsLightUpToTheTouchedOneAndTheRateButtonNeedsTheFirst) {
  RateUs::previousSuccessLevelAndFirstWin = true;
  RateUs::RateApp(15);
  RunFrames(2);
  RateUsDoubleWindow& w = *window();
  ASSERT_EQ(w.stars.size(), 5u);
  // One character a star, from the first to the last: a touch on the third of five reads "***..".
  auto lit = [&w] {
    std::string s;
    for (auto& star : w.stars) s += star->toggle->isOn() ? '*' : '.';
    return s;
  };
  auto overlay = [&w] {
    return w.btnRate->object().transform().Find("Art/Trans")->object().GetComponent<engine::UiImage>()->color.a;
  };
  EXPECT_EQ(lit(), ".....");
  EXPECT_FALSE(w.btnRate->interactable);
  EXPECT_FLOAT_EQ(overlay(), 0.5f);

  engine::PointerEventData event;
  w.stars[2]->OnPointerDown(event);
  EXPECT_EQ(lit(), "***..");
  EXPECT_TRUE(w.btnRate->interactable);
  EXPECT_FLOAT_EQ(overlay(), 0);
  w.stars[4]->OnPointerEnter(event);
  EXPECT_EQ(lit(), "*****");
  // Moving back to an earlier star also puts out those after it.
  w.stars[0]->OnPointerEnter(event);
  EXPECT_EQ(lit(), "*....");

  // Index 2 is the third star, so the logged rating is 3.
  w.stars[2]->OnPointerDown(event);
  w.RateYes();
  EXPECT_TRUE(log().Contains("Analytics: rate | rate | 3 | -1"));
  EXPECT_EQ(store().GetInt(RateUs::kRatedKey), 1);
  ASSERT_FALSE(device_->openedUrls.empty());
  EXPECT_EQ(device_->openedUrls.back(), "market://details?id=" + device_->appId);
}

TEST_F(RateUsTest, LaterAsksAgainAndNoNeverDoesAndTheButtonsCloseTheWindow) {
  RateUs::previousSuccessLevelAndFirstWin = true;
  RateUs::RateApp(15);
  RunFrames(2);
  window()->RateLater();
  EXPECT_EQ(store().GetInt(RateUs::kRatedKey), 0);
  // The window is still there after RateLater, and after RateNo too: the answers only store, while
  // the click on the button closes it.
  window()->RateNo();
  EXPECT_EQ(store().GetInt(RateUs::kRatedKey), 1);
  window()->object().transform().Find("Frame/No")->object().GetComponent<engine::Button>()->Click();
  RunFrames(1);
  EXPECT_EQ(window(), nullptr);
}

}  // namespace
