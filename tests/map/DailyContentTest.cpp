// The daily bonus window and the challenges panel as the content builds them: the scenes that
// place them, every widget their components need, and the animator states and triggers the cards
// play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/flow/GameManager.h"
#include "engine/app/InputScript.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/RectTransform.h"
#include "map/challenges/ChallengesController.h"
#include "map/challenges/ChallengesItem.h"
#include "map/bonus/DailyBonus.h"
#include "map/bonus/DailyBonusCanvasModel.h"
#include "map/bonus/DailyBonusCanvasView.h"
#include "tests/support/MapFixture.h"

namespace {

using map_testing::MapTest;
using CT = ChallengesItem::ChallengsType;

void ExpectWindowComplete(const DailyBonusCanvasModel& model) {
  ASSERT_TRUE(model.view && model.canvas);
  DailyBonusCanvasView& view = *model.view;
  for (int day = 1; day <= 5; ++day) {
    SCOPED_TRACE(day);
    const DailyBonusCanvasView::DayCell& cell = view.getDay(day);
    EXPECT_TRUE(cell.collectedCheckbox && cell.chekboxText && cell.currencyAmountText && cell.currencyBgImageLocked &&
                cell.currencyBgImageActive && cell.currencyBgImageCollected);
  }
  EXPECT_TRUE(view.collectButtonTimer && view.collectButtonCollectText && view.buttonClose && view.animationMove &&
              view.animationAlfa);
  ASSERT_TRUE(view.buttonCollect);
  EXPECT_NE(view.buttonCollect->GetComponent<engine::Button>(), nullptr);
  EXPECT_NE(view.animationAlfa->object().GetComponent<engine::Button>(), nullptr) << "the backdrop's button";
}

TEST_F(MapTest, TheMainMenuGreetsThePlayerWithTheDailyBonusWindow) {
  LoadScene("Locations");
  auto* model = world().FindObjectOfType<DailyBonusCanvasModel>(true);
  ASSERT_NE(model, nullptr);
  ExpectWindowComplete(*model);
  EXPECT_TRUE(model->canvas->activeInHierarchy());

  // A first run waits the first-reward delay, counting down; a due bonus offers Collect.
  RunFrames(1);
  EXPECT_TRUE(model->view->collectButtonTimer->object().activeSelf());
  DailyBonus::SetLastCollectedDB(clock().NowLocal().AddDays(-1.5));
  ResetWorld();
  LoadScene("Locations");
  model = world().FindObjectOfType<DailyBonusCanvasModel>(true);
  EXPECT_TRUE(model->view->collectButtonCollectText->activeSelf());
  EXPECT_TRUE(model->view->buttonCollect->GetComponent<engine::Button>()->interactable);
}

TEST_F(MapTest, TheChallengesPanelHasThreeDailyCardsAWeeklyAndAMonthlyOne) {
  engine::SceneObject& holder = world().CreateObject("Holder");
  holder.SetActive(false);  // its cards are looked at, not rolled
  engine::SceneObject* panel = world().Instantiate("CanvasChallenges", {}, 0, &holder.transform());
  ASSERT_NE(panel, nullptr);
  auto* controller = panel->GetComponent<ChallengesController>();
  ASSERT_NE(controller, nullptr);
  struct Card {
    const ChallengesItem* item;
    CT kind;
    int number;
  };
  const Card cards[] = {{controller->Day1.get(), CT::Day, 0}, {controller->Day2.get(), CT::Day, 1},
                        {controller->Day3.get(), CT::Day, 2}, {controller->Week1.get(), CT::Week, 0},
                        {controller->Month1.get(), CT::Month, 0}};
  for (const Card& card : cards) {
    ASSERT_NE(card.item, nullptr);
    SCOPED_TRACE(card.item->object().name());
    const ChallengesItem& item = *card.item;
    EXPECT_EQ(item.CT, card.kind);
    EXPECT_EQ(item.numberMission, card.number);
    EXPECT_TRUE(item.GoBtnImage && item.Exit && item.Go && item.Opis && item.ChallengsTypes && item.Fill &&
                item.RewardColl);
    EXPECT_EQ(item.IcoMissions.size(), 4u);
    EXPECT_EQ(item.IcoReward.size(), 3u);
    ASSERT_TRUE(item.ControllerBtn && item.ControllerGlobal);
    auto button = engine::AnimatorController::Load(item.ControllerBtn->controller);
    auto card_ = engine::AnimatorController::Load(item.ControllerGlobal->controller);
    ASSERT_TRUE(button && card_);
    for (const char* trigger : {"reward_on", "completed_on"}) EXPECT_NE(button->FindParameter(trigger), nullptr);
    EXPECT_NE(card_->FindParameter("get_reward"), nullptr);
    EXPECT_NE(button->FindState("challenges_actionBtn_completed_on2"), nullptr);
    EXPECT_NE(card_->FindState("Challenges_completed_effect2"), nullptr);
  }
}

// A daily card's go button holds the video icon and the word beside it; the word's box is clear of
// the icon, so a long word ("ВПЕРЁД") shrinks into the room right of it rather than under it.
TEST_F(MapTest, TheDailyCardsGoWordsStandClearOfTheirVideoIcon) {
  engine::SceneObject* panel = world().Instantiate("CanvasChallenges");
  ASSERT_NE(panel, nullptr);
  auto* canvas = panel->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  engine::LayOutCanvas(*canvas, {1280, 720});
  auto* controller = panel->GetComponent<ChallengesController>();
  ASSERT_NE(controller, nullptr);
  for (const ChallengesItem* card : {controller->Day1.get(), controller->Day2.get(), controller->Day3.get()}) {
    ASSERT_NE(card, nullptr);
    const engine::Transform* label = card->transform().Find("Go/GoLabel");
    ASSERT_NE(label, nullptr) << card->object().name();
    const engine::Transform* word = label->Find("Text");
    const engine::Transform* icon = label->Find("Video");
    ASSERT_TRUE(word && icon) << card->object().name();
    const float iconRight = icon->object().GetComponent<engine::RectTransform>()->GetWorldCorners()[2].x;
    const float wordLeft = word->object().GetComponent<engine::RectTransform>()->GetWorldCorners()[0].x;
    EXPECT_GE(wordLeft, iconRight) << card->object().name() << ": the word's box runs under the video icon";
  }
}

}  // namespace

namespace {

// docs/map.md's headless run: a player due the third day of the streak collects it on the main menu,
// closes the window, opens pack 1, races the weekly challenge from the map's panel to the finish
// and comes back to the map.
TEST_F(MapTest, TheChallengePlayersScriptCollectsTheThirdDayAndRacesTheWeeklyChallenge) {
  const auto saves = dataDir() / "challenge-player";
  const std::string make = "/usr/bin/python3 " + (testing_support::FixturesDir() / "data" / "challenge-player.py").string() +
                           " " + saves.string();
  ASSERT_EQ(std::system(make.c_str()), 0);
  clock().Set(engine::SystemClock().NowLocal());  // the script writes its times relative to now
  OpenSaves(saves);
  const int coins = ProgressManager::game().currency;
  const int week = ProgressManager::settings().weekChal.collectedCoins;
  ASSERT_EQ(week, 120);

  const engine::InputScript* script = PlayScript("challenge.txt");
  ASSERT_TRUE(script);
  LoadScene("Locations");
  // Until the map is back from the race.
  RunFrames(static_cast<int>(script->lastFrame()) + 600);
  StopScript();

  EXPECT_TRUE(log().Contains("Added 250 coins to shop. Daily Bonus 3"));
  EXPECT_EQ(store().GetInt("daysRunning"), 4);
  EXPECT_EQ(loaded(), MenuMapRaceMap("1_2"));
  EXPECT_TRUE(log().Contains("Race: result window"));
  const int raced = ProgressManager::settings().weekChal.collectedCoins;
  EXPECT_GT(raced, week) << "the race's coins count toward the weekly challenge";
  EXPECT_GT(ProgressManager::game().currency, coins + 250) << "the bonus and the race's coins";
  // And so the save says.
  Reload();
  EXPECT_EQ(ProgressManager::settings().weekChal.collectedCoins, raced);
}

}  // namespace

namespace {

// The level map's window layer holds both windows hidden; its top bar's buttons open them.
TEST_F(MapTest, TheMapsTopBarOpensTheDailyBonusWindowAndTheChallengesPanel) {
  LoadScene("LevelsViewCanvasWindows");
  auto* bonus = world().FindObjectOfType<DailyBonusCanvasModel>(true);
  auto* challenges = world().FindObjectOfType<ChallengesController>(true);
  ASSERT_TRUE(bonus && challenges);
  ExpectWindowComplete(*bonus);
  EXPECT_FALSE(bonus->canvas->activeInHierarchy());
  EXPECT_FALSE(challenges->object().activeInHierarchy());
  EXPECT_FALSE(log().Contains("Next DAY")) << "a hidden panel rolls nothing over";

  At<engine::Button>("Canvas/TopBar/DailyBonus")->Click();
  EXPECT_TRUE(bonus->canvas->activeInHierarchy());
  At<engine::Button>("Canvas/TopBar/Challenges")->Click();
  EXPECT_TRUE(challenges->object().activeInHierarchy());
  EXPECT_TRUE(log().Contains("Next DAY"));
}

}  // namespace
