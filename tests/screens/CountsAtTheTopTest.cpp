// Counts at the top of what they hold, through each path of the race and its windows that adds to
// them, sums them or counts them up: each stops at the top (2,147,483,647) and is shown as it is,
// never wrapped round to a negative number.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/core/Time.h"
#include "screens/racewindows/CanvasWindows.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

using namespace hud_testing;
using PM = ProgressManager;

class CountsAtTheTopTest;

struct AtTheTop {
  const char* name;
  /// The saved progress and the race's counts before the path runs.
  std::function<void(CountsAtTheTopTest&)> before;
  /// The path, through the race, its display or its windows.
  std::function<void(CountsAtTheTopTest&)> path;
  /// What the path left, read from the progress, the race or a window's text.
  std::function<std::string(CountsAtTheTopTest&)> read;
  std::string expected;
};

class CountsAtTheTopTest : public HudTest, public testing::WithParamInterface<AtTheTop> {
 public:
  RaceManager& Race() { return *race; }
  CanvasWindows& Windows() { return CanvasWindows::instance(); }
  void Seconds(float seconds) { RunSeconds(seconds); }

  /// A daily coins challenge of 500 with 2,147,483,647 coins saved, raced with 28 coins.
  void FullChallenge() {
    PM::Settings& s = PM::settings();
    s.chalengesStart = true;
    s.StartDailt = true;
    s.forDailyStart = 0;
    s.StartMissionsCoin = true;
    s.dailyChal[0].collectedCoins = INT_MAX;
    s.dailyChal[0].kilkist = 500;
    race->coins = 28;
  }
  /// The race's result window up, the game standing still behind it.
  void Result(bool first, int missionCoins) {
    GameManager::instance().OnStateChange(GS::Finish);
    engine::Time::SetTimeScale(0);
    Windows().ShowResutl(first, true, first ? 192 : 0, missionCoins, 42, 36, false);
    RunSeconds(6);
  }
};

TEST_P(CountsAtTheTopTest, StopsAtTheTopAndShowsIt) {
  const AtTheTop& c = GetParam();
  Hud();
  PlacePlayer();
  c.before(*this);
  Windows().Init(2, static_cast<int>(Mission::Coins));
  c.path(*this);
  EXPECT_EQ(c.read(*this), c.expected);
}

const std::string kTop = std::to_string(INT_MAX);
using T = CountsAtTheTopTest;
auto Nothing = [](T&) {};
std::string Number(int value) { return std::to_string(value); }

INSTANTIATE_TEST_SUITE_P(
    Paths, CountsAtTheTopTest,
    testing::Values(
        AtTheTop{"ACoinPickedUp", [](T& t) { t.Race().coins = INT_MAX - 3; },
                 [](T& t) { t.Race().AddBoost(Boosts::enBoost::Coin, 10, nullptr); },
                 [](T& t) { return Number(t.Race().coins); }, kTop},
        AtTheTop{"ACoinWorthNoNumber", [](T& t) { t.Race().coins = 5; },
                 [](T& t) { t.Race().AddBoost(Boosts::enBoost::Coin, NAN, nullptr); },
                 [](T& t) { return Number(t.Race().coins); }, "5"},
        AtTheTop{"AFlip",
                 [](T& t) {
                   PM::game().statistics.flipsDone = INT_MAX;
                   t.Race().flipsCount = INT_MAX;
                 },
                 [](T& t) { t.Race().OnFlipAdd(1); },
                 [](T& t) { return Number(PM::game().statistics.flipsDone) + " " + Number(t.Race().flipsCount); },
                 kTop + " " + kTop},
        AtTheTop{"AKill",
                 [](T& t) {
                   PM::game().statistics.totalKills = INT_MAX;
                   t.Race().enemiesKilled = INT_MAX;
                 },
                 [](T& t) { t.Race().OnEnemyKill(); },
                 [](T& t) { return Number(PM::game().statistics.totalKills) + " " + Number(t.Race().enemiesKilled); },
                 kTop + " " + kTop},
        AtTheTop{"ALossInARow",
                 [](T& t) {
                   t.Race().position = 2;
                   t.Race().coins = 0;
                   PM::game().losePodryad = INT_MAX;
                 },
                 [](T&) { InterfaceModel::instance()->CalculateResult(); },
                 [](T&) { return Number(PM::game().losePodryad); }, kTop},
        AtTheTop{"TheChallengesCoinsBooked", [](T& t) { t.FullChallenge(); }, [](T& t) { t.Race().OnFinish(); },
                 [](T&) { return Number(PM::settings().dailyChal[0].collectedCoins); }, kTop},
        AtTheTop{"TheRaceDisplaysChallengeCount", [](T& t) { t.FullChallenge(); }, [](T& t) { t.Seconds(0.1f); },
                 [](T&) { return TextOf(InterfaceModel::instance()->view->Coin); }, kTop + "/500"},
        AtTheTop{"ThePausesChallengeCount", [](T& t) { t.FullChallenge(); }, [](T& t) { t.Windows().ShowPause(); },
                 [](T& t) { return TextOf(t.Windows().chalngesssTEXTpause); }, kTop + "/500"},
        AtTheTop{"TheResultsTotal", Nothing, [](T& t) { t.Result(true, 2147483520); },
                 [](T& t) { return TextOf(t.Windows().totalCount); }, kTop},
        AtTheTop{"TheResultsBonusCountedUp", Nothing,
                 [](T& t) {
                   t.Result(false, 2147483520);
                   t.Windows().AddCoinsForVideo(57);
                   t.Seconds(2);
                 },
                 [](T& t) { return TextOf(t.Windows().totalCount); }, kTop}),
    [](const testing::TestParamInfo<AtTheTop>& info) { return std::string(info.param.name); });

}  // namespace
