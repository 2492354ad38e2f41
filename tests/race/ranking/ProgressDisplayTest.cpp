// The race's progress display: the place labels' ordinal texts, the bar's value of a car between
// the markers, and the thumbs of the opponents and the ghost with the dead look of a destroyed one.
#include <gtest/gtest.h>

#include "cars/ai/Car2DAIController.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"
#include "race/ranking/CarsPositionsControll.h"
#include "race/ranking/CarsPositionsEnemyHolder.h"
#include "race/ranking/NumberCarPosition.h"
#include "tests/support/CarFixture.h"
#include "tests/support/BareRace.h"

namespace {

class ProgressDisplayTest : public testing_support::CarTest {
 protected:
  engine::Transform& At(const char* name, float x) { return testing_support::StandingAt(world(), name, x); }
};

TEST(NumberCarPositionText, OrdinalsByRankingIndex) {
  struct Case {
    int idx;
    const char* text;
  };
  // Index 0 reads as first place just as 1 does, and 11 takes "th" although it ends in 1, so the
  // suffix can't come from the last digit alone.
  for (Case c : {Case{0, "1st"}, Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}})
    EXPECT_EQ(NumberCarPosition::PlaceText(c.idx), c.text) << c.idx;
}

// The value is the car's share of the way from startPos to endPos, held within 0 and 1: x 35 gives
// (35 - 10) / (60 - 10) = 0.5, while -5 would come to -0.3 and 80 to 1.4 without the limit.
TEST_F(ProgressDisplayTest, ABarValueIsLimitedToTheMarkersAndZeroWhenTheyMeet) {
  auto* bar = world().CreateObject("Bar").AddComponent<CarsPositionsControll>();
  bar->startPos = 10;
  bar->endPos = 60;
  EXPECT_FLOAT_EQ(bar->RawVal(&At("AtStart", 10)), 0);
  EXPECT_FLOAT_EQ(bar->RawVal(&At("Half", 35)), 0.5f);
  EXPECT_FLOAT_EQ(bar->RawVal(&At("Behind", -5)), 0);
  EXPECT_FLOAT_EQ(bar->RawVal(&At("Beyond", 80)), 1);
  // Both markers now stand at 10, so the span to divide by is zero, and a car 20 past them must
  // still read 0.
  bar->endPos = 10;
  EXPECT_FLOAT_EQ(bar->RawVal(&At("Same", 30)), 0) << "no division by zero";
}

TEST_F(ProgressDisplayTest, ThumbsForOpponentsAndTheGhostAndADeadLookForTheDestroyed) {
  RaceManager* race = testing_support::BareRace(world());
  // The test sets no marker positions on the bar, so the expected values rest on the race's own
  // stretch from 0 to 100: the player at 10 reads 0.1, an opponent at 20 reads 0.2.
  At("Start", 0).object().SetTag("Start");
  std::vector<engine::Transform*> opponents;
  for (const char* name : {"A", "B"}) {
    engine::Transform& t = At(name, 20);
    t.object().AddComponent<Car2DAIController>();
    opponents.push_back(&t);
  }
  engine::Transform& ghost = At("Ghost", 5);
  race->ghost = &ghost;
  race->Init(&At("Player", 10), &At("Finish", 100), opponents);

  engine::SceneObject& panel = world().CreateObject("Panel");
  // Builds a thumb with the parts the bar switches: the holder's two pictures, the dead one off at
  // first so that its later change shows, and a child "pbr" that must be off on the ghost's thumb.
  auto thumb = [&](const char* name) {
    engine::SceneObject& o = world().CreateObject(name, &panel.transform());
    auto* holder = o.AddComponent<CarsPositionsEnemyHolder>();
    holder->ObjAlive = &world().CreateObject("Alive", &o.transform());
    holder->ObjDead = &world().CreateObject("Dead", &o.transform());
    holder->ObjDead->SetActive(false);
    world().CreateObject("pbr", &o.transform());
    return o.AddComponent<engine::Slider>();
  };
  auto* bar = world().CreateObject("Bar").AddComponent<CarsPositionsControll>();
  bar->_progressSlider = thumb("Player");
  bar->_enemySlider = thumb("Enemy");
  RunFrames(4);
  // The opponents' thumbs come first, in the order passed to Init, and the ghost's is last at
  // index 2.
  ASSERT_EQ(bar->ThumbsList.size(), 3u) << "two opponents and the ghost";
  EXPECT_FALSE(bar->_enemySlider->object().activeSelf()) << "the template hides";
  EXPECT_EQ(panel.transform().children().front(), &bar->ThumbsList[2]->transform()) << "the ghost behind the others";
  EXPECT_FALSE(bar->ThumbsList[2]->transform().Find("pbr")->object().activeSelf());
  EXPECT_FLOAT_EQ(bar->_progressSlider->value(), 0.1f);
  EXPECT_FLOAT_EQ(bar->ThumbsList[0]->value(), 0.2f);

  // The pointer is taken beforehand because the dead car's thumb leaves ThumbsList, though the
  // object itself lives on.
  engine::Slider* deadThumb = bar->ThumbsList[1].get();
  opponents[1]->object().GetComponent<Car2DAIController>()->engine::Component::SetEnabled(false);  // as at its death
  // At 50 the thumb would read 0.5 if it still followed the car, so the move tells a frozen 0.2
  // from a live value.
  opponents[1]->SetPosition({50, 0, 0});
  RunFrames(1);
  EXPECT_EQ(bar->ThumbsList.size(), 2u);
  auto* holder = deadThumb->GetComponent<CarsPositionsEnemyHolder>();
  EXPECT_FALSE(holder->ObjAlive->activeSelf());
  EXPECT_TRUE(holder->ObjDead->activeSelf());
  EXPECT_FLOAT_EQ(deadThumb->value(), 0.2f) << "stays where it was";
}

// Empty before the start, the place while racing, hidden for good once its car leaves the ranking.
TEST_F(ProgressDisplayTest, APlaceLabelReadsItsCarsPlaceAndHidesWhenTheCarIsGone) {
  RaceManager* race = testing_support::BareRace(world());
  engine::Transform& opponent = At("Opponent", 20);
  race->Init(&At("Player", 30), &At("Finish", 100), {&opponent});
  engine::SceneObject& label = world().CreateObject("Label");
  auto* text = label.AddComponent<engine::UiText>();
  // Starting from a text that is never expected shows that the label itself writes the empty one
  // before the start.
  text->text = "?";
  auto* place = label.AddComponent<NumberCarPosition>();
  place->target = &opponent;
  RunFrames(1);
  EXPECT_EQ(text->text, "");
  race->StartRace();
  RunFrames(1);
  EXPECT_EQ(text->text, "2nd");
  // The death takes the opponent out of the ranking, and the label switches off its own object in
  // the next frame.
  race->OnAIDie(&opponent);
  RunFrames(1);
  EXPECT_FALSE(label.activeSelf());
}

}  // namespace

// The fields nothing reads are there all the same: the place label's three factors with their
// defaults, and the race display's bar naming the dead thumb's picture.
TEST_F(ProgressDisplayTest, UnreadFieldsHoldTheirDefaultsInTheContent) {
  engine::SceneObject* label = world().Instantiate("NumberCarPosition", {0, 0, 0});
  ASSERT_NE(label, nullptr);
  auto* place = label->GetComponent<NumberCarPosition>();
  ASSERT_NE(place, nullptr);
  EXPECT_FLOAT_EQ(place->d, 0.0012f);
  EXPECT_FLOAT_EQ(place->r, 0.0016f);
  EXPECT_FLOAT_EQ(place->max, 0.06f);

  engine::SceneObject* hud = world().Instantiate("CanvasHUD", {0, 0, 0});
  ASSERT_NE(hud, nullptr);
  auto bars = hud->GetComponentsInChildren<CarsPositionsControll>(true);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->DeadIco, "hud/thumb_dead");
  // Since nothing reads the field, a name with no picture behind it would go unnoticed but for
  // this check.
  EXPECT_TRUE(engine::Sprites::Exists(bars[0]->DeadIco));
}
