/*
 * Renews the daily, weekly and monthly challenges when their time is up, choosing each one's
 * mission and reward kinds and working out its target and payment. Enabling the panel runs the
 * three checks and only then initialises the cards, so they start from the renewed set. A renewal
 * stamps the timer, clears the progress, draws the kinds, stores them, lets FORREWARDANDKOLL
 * compute the numbers and saves. Kinds are kept both on the cards and in the settings, and the
 * drawing code works through Slot so that it also runs without cards.
 */
#include "map/challenges/ChallengesController.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/progress/StoredDateTime.h"
#include "core/settings/ChallengesConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(ChallengesController);

namespace {

using RewardType = ChallengesController::RewardType;
using MissionType = ChallengesController::MissionType;
using ChallengsType = ChallengesController::ChallengsType;

ProgressManager::Settings& settings() { return ProgressManager::settings(); }

/// The card's kinds when there is a card, else a stand-in (a panel built without one).
struct Slot {
  // RT() and MT() return references, so assigning through them writes straight to the card when
  // there is one and to the local fallback otherwise.
  ChallengesItem* card;
  RewardType rt = RewardType::Coin;
  MissionType mt = MissionType::Coins;
  RewardType& RT() { return card ? card->RT : rt; }
  MissionType& MT() { return card ? card->MT : mt; }
};

// Resets progress only. The kinds, target and reward stay until the renewal overwrites them.
void ClearCounters(ProgressManager::ForChalenges& c) {
  c.killEnemy = c.makeFlip = c.collectedCoins = c.collectedCup = 0;
  c.Completed = false;
}

}  // namespace

ChallengesController::ChallengesController() {
  // Both bounds of the distribution are inclusive, so count - 1 makes Random(3) give 0, 1 or 2.
  // The count must be at least 1.
  Random = [](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(engine::Random::Current().For("challenges").generator());
  };
}

void ChallengesController::OnEnable() {
  // The week is renewed before the month, so a month renewed on the same opening draws its mission
  // against the new weekly one.
  Daily();
  Wekly();
  Month();
  for (const engine::Ref<ChallengesItem>& card : {Day1, Day2, Day3}) {
    if (!card) continue;
    card->INIT();
    if (card->GoBtnImage) card->GoBtnImage->color = ColorForVideo;
  }
  if (Week1) Week1->INIT();
  if (Month1) Month1->INIT();
}

bool ChallengesController::OnMessage(std::string_view message, const std::any&) {
  if (message == "Open") object().SetActive(true);
  else if (message == "Exit") object().SetActive(false);
  else return false;
  return true;
}

// Returns true when more than `days` have gone by, and restarts the period from now. For a day,
// 86,400 seconds is exactly 1 and not yet enough, while 86,401 is. An absence of five days still
// gives a single renewal, because the stamp jumps to the present instead of moving on by one
// period.
bool ChallengesController::PeriodPassed(std::optional<std::string>& timer, double days, std::string_view logLine) {
  // A missing or empty stamp becomes the earliest date, so a new save gets its challenges on the
  // first check.
  if (!timer || timer->empty()) timer = StoredDateTime::Earliest();
  const engine::DateTime now = engine::Clock::Now();
  // An unreadable text reads as the earliest date (with one warning), so its set rolls over.
  const double elapsed = now.SecondsSince(StoredDateTime::Read(*timer)) / 86'400.0;
  if (elapsed <= days) return false;
  engine::Log::Info(logLine);
  timer = StoredDateTime::Write(now);
  return true;
}

void ChallengesController::Daily() {
  ProgressManager::Settings& s = settings();
  if (!PeriodPassed(s.TimerDaily, 1, "Next DAY")) return;
  for (ProgressManager::ForChalenges& c : s.dailyChal) ClearCounters(c);

  Slot days[3] = {{Day1.get()}, {Day2.get()}, {Day3.get()}};
  days[0].RT() = randoms();
  // The first reward is drawn from all three and this coin toss orders the other two, so the three
  // days never share a reward kind. With Coin first, true gives Spin then Fuel, and false gives
  // Fuel then Spin.
  const bool a = Random(2) == 1;
  switch (days[0].RT()) {
    case RewardType::Coin:
      days[1].RT() = a ? RewardType::Spin : RewardType::Fuel;
      days[2].RT() = a ? RewardType::Fuel : RewardType::Spin;
      break;
    case RewardType::Fuel:
      days[1].RT() = a ? RewardType::Spin : RewardType::Coin;
      days[2].RT() = a ? RewardType::Coin : RewardType::Spin;
      break;
    case RewardType::Spin:
      days[1].RT() = a ? RewardType::Coin : RewardType::Fuel;
      days[2].RT() = a ? RewardType::Fuel : RewardType::Coin;
      break;
  }
  days[0].MT() = randomsM();
  // The second mission is redrawn until it differs from the first; the third is looked up from
  // that pair, which therefore must not be equal.
  days[1].MT() = DrawMissionOtherThan(days[0].MT());
  days[2].MT() = ThirdMission(days[0].MT(), days[1].MT());

  // A save of another version may hold fewer entries.
  if (s.dailyChal.size() < 3) s.dailyChal.resize(3);
  for (int i = 0; i < 3; ++i) {
    s.dailyChal[i].RT = days[i].RT();
    s.dailyChal[i].MT = days[i].MT();
  }
  // Runs after the kinds are stored and fills in the remaining fields of each entry, its reward
  // and target.
  for (int i = 0; i < 3; ++i) FORREWARDANDKOLL(ChallengsType::Day, days[i].MT(), days[i].RT(), i);
  ProgressManager::SaveAll();
}

void ChallengesController::Wekly() { RollOverLong(ChallengsType::Week); }

void ChallengesController::Month() { RollOverLong(ChallengsType::Month); }

void ChallengesController::RollOverLong(ChallengsType CT) {
  const bool week = CT == ChallengsType::Week;
  ProgressManager::Settings& s = settings();
  // The month is a fixed 30 days from the last renewal, not a calendar month.
  if (!PeriodPassed(week ? s.TimerWeek : s.TimerMonth, week ? 7 : 30, week ? "Next week" : "Next month")) return;
  ProgressManager::ForChalenges& own = week ? s.weekChal : s.monthChal;
  ClearCounters(own);
  Slot slot{week ? Week1.get() : Month1.get()};
  // The week's and the month's missions differ: each draws against the other's current one.
  const ChallengesItem* otherCard = week ? Month1.get() : Week1.get();
  // The other card's mission is preferred, with the stored one used when that card is absent.
  const MissionType other = otherCard ? otherCard->MT : (week ? s.monthChal : s.weekChal).MT;
  slot.RT() = RewardType::Coin;
  slot.MT() = DrawMissionOtherThan(other);
  own.RT = slot.RT();
  own.MT = slot.MT();
  FORREWARDANDKOLL(CT, slot.MT(), slot.RT(), 0);
  ProgressManager::SaveAll();
}

// The cast relies on the reward kinds being numbered 0 to 2, just as randomsM relies on missions 0
// to 3.
RewardType ChallengesController::randoms() { return static_cast<RewardType>(Random(3)); }

MissionType ChallengesController::randomsM() { return static_cast<MissionType>(Random(4)); }

// Draws again until the result differs, so the loop ends only when Random yields another value. A
// replacement for Random must not return a constant.
MissionType ChallengesController::DrawMissionOtherThan(MissionType other) {
  MissionType drawn = randomsM();
  while (drawn == other) drawn = randomsM();
  return drawn;
}

MissionType ChallengesController::ThirdMission(MissionType first, MissionType second) {
  using M = MissionType;
  // [first][second]; the diagonal is never asked for.
  static constexpr M kThird[4][4] = {
      {M::Coins, M::Kills, M::Kills, M::Cubki},
      {M::Cubki, M::Flips, M::Kills, M::Coins},
      {M::Flips, M::Coins, M::Cubki, M::Flips},
      {M::Cubki, M::Coins, M::Flips, M::Kills},
  };
  // The enumerators' numeric values are the indices, so renumbering the missions means reordering
  // the table. For values 0 and 1 the result is Kills.
  return kThird[static_cast<int>(first)][static_cast<int>(second)];
}

// Several packs may share an index: 4 and 6 both give 5. Packs not listed give 1, which makes the
// location bonus zero.
int ChallengesController::LocationIndex(int pack) {
  switch (pack) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    case 5: return 3;
    case 6: return 5;
    default: return 1;
  }
}

void ChallengesController::FORREWARDANDKOLL(ChallengsType CT, MissionType MT, RewardType RT, int fordaily) {
  const ChallengesConfig& config = ChallengesConfig::instance();
  const int b = LocationIndex(ProgressManager::levels().active_pack);
  // Pack 3 has index 4, so its bonus is three times the coefficient.
  const float L = config.Coefficient.LocationCoeff * static_cast<float>(b - 1);
  const float M = CT == ChallengsType::Day    ? 0.0f
                  : CT == ChallengsType::Week ? config.Coefficient.WeeklyCoeff
                                              : config.Coefficient.MonthCoeff;

  ProgressManager::Settings& s = settings();
  if (s.dailyChal.size() < 3) s.dailyChal.resize(3);
  // The clamp keeps the index within the three entries ensured above; week and month ignore
  // fordaily.
  ProgressManager::ForChalenges& c = CT == ChallengsType::Day    ? s.dailyChal[std::clamp(fordaily, 0, 2)]
                                     : CT == ChallengsType::Week ? s.weekChal
                                                                 : s.monthChal;

  float R = 0;
  switch (RT) {
    case RewardType::Fuel: R = config.reward.Fuel; break;
    case RewardType::Spin: R = config.reward.Spins; break;
    case RewardType::Coin:
      R = CT == ChallengsType::Day ? config.reward.Coins : CT == ChallengsType::Week ? config.reward.CoinsW : config.reward.CoinsM;
      break;
  }
  // Single precision, in this order, as the amounts were tuned with.
  const float reward = RT == RewardType::Spin ? R + M * R : (R + L * R) + M * R;
  // With R 100, L 0.5 and M 0.25, coins or fuel give 100 + 50 + 25 = 175. Spins leave out the
  // location part and give 125. The fraction is cut off, not rounded.
  c.revard = static_cast<int>(std::trunc(reward));

  float K = 0;
  switch (MT) {
    case MissionType::Coins: K = static_cast<float>(config.Kilcist.CoinsColl); break;
    case MissionType::Flips: K = static_cast<float>(config.Kilcist.SaltoColl); break;
    case MissionType::Cubki: K = static_cast<float>(config.Kilcist.CubkiColl); break;
    case MissionType::Kills: K = static_cast<float>(config.Kilcist.KilsColl); break;
  }
  // Targets grow with location and period for all missions: K 10, L 0.5 and M 0.25 make 17.5,
  // stored as 17. A daily challenge has M 0 and would get 15.
  c.kilkist = static_cast<int>(std::trunc((L * K + K) + M * K));
}
