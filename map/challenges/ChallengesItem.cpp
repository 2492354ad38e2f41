/*
 * Draws one challenge card from the saved record and acts on its button. Set-up copies the mission
 * and reward kinds out of the record first, because the counter, the icons and the texts are
 * chosen by them, and then compares the count with the target and starts the routine that sets the
 * animators. A press ends in one of three ways: nothing for a completed challenge, the payout for
 * a reached target, otherwise a race. The race leaves its flags in Settings and its level in
 * Levels before the scene loads.
 */
#include "map/challenges/ChallengesItem.h"

#include <algorithm>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/device/Localization.h"
#include "services/ads/RewardedVideo.h"
#include "map/challenges/ChallengesController.h"
#include "services/analytics/AnalyticsManager.h"

ENGINE_REGISTER_COMPONENT(ChallengesItem);

namespace {

using MissionType = ChallengesItem::MissionType;
using RewardType = ChallengesItem::RewardType;
using ChallengsType = ChallengesItem::ChallengsType;

// Written to all four counters at payout, so whichever one the mission reads stays at or above any
// target up to a million.
constexpr int kTakenCounters = 1'000'000;
constexpr float kExitHoldSeconds = 3;

// A key without a translation is shown as it stands, which is why the keys are readable English.
std::string Word(std::string_view key) {
  return engine::Localization::Current().GetText(key).value_or(std::string(key));
}

// Turns one icon on and leaves the others alone, so the caller has to hide them first. An index
// past the list or an empty slot shows nothing.
void ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& icons, size_t index) {
  if (index < icons.size() && icons[index]) icons[index]->SetActive(true);
}

struct MissionLook {
  size_t icon;
  const char* key;
};

// The star in each key is where INIT puts the target. Coins share the fallback after the switch,
// so a value outside the enum also gets the coins look.
MissionLook Look(MissionType mt) {
  switch (mt) {
    case MissionType::Flips: return {1, "PERFORM * FLIP(S)"};
    case MissionType::Cubki: return {3, "WIN THE RACE * TIMES"};
    case MissionType::Kills: return {2, "KILL * ENEMIES"};
    case MissionType::Coins: break;
  }
  return {0, "COLLECT * COINS"};
}

}  // namespace

// The result refers into the Settings record itself, so takeReward's writes through it change what
// is saved.
ProgressManager::ForChalenges& ChallengesItem::challenge() const {
  ProgressManager::Settings& s = ProgressManager::settings();
  switch (CT) {
    case ChallengsType::Week: return s.weekChal;
    case ChallengsType::Month: return s.monthChal;
    case ChallengsType::Day: break;
  }
  // Padding a short list to three entries gives the clamp a valid upper bound: with three entries
  // a numberMission of 7 reads entry 2 and -1 reads entry 0.
  if (s.dailyChal.size() < 3) s.dailyChal.resize(3);
  return s.dailyChal[std::clamp(numberMission, 0, static_cast<int>(s.dailyChal.size()) - 1)];
}

int ChallengesItem::counter() const {
  const ProgressManager::ForChalenges& c = challenge();
  switch (MT) {
    case MissionType::Flips: return c.makeFlip;
    case MissionType::Cubki: return c.collectedCup;
    case MissionType::Kills: return c.killEnemy;
    case MissionType::Coins: break;
  }
  return c.collectedCoins;
}

void ChallengesItem::INIT() {
  const ProgressManager::ForChalenges& c = challenge();
  MT = c.MT;
  RT = c.RT;
  Check();
  const int active = ProgressManager::levels().active_pack;
  if (active >= 1 && active <= 5) pack = ChallengesController::LocationIndex(active);

  // A card can be set up again with other kinds, so the icons of the last set-up go off before the
  // new ones go on.
  for (const auto& icon : IcoReward)
    if (icon) icon->SetActive(false);
  for (const auto& icon : IcoMissions)
    if (icon) icon->SetActive(false);

  if (ChallengsTypes) {
    const char* title = CT == ChallengsType::Week    ? "WEEKLY CHALLENGE"
                        : CT == ChallengsType::Month ? "MONTHLY CHALLENGE"
                                                     : "DAILY CHALLENGE";
    ChallengsTypes->SetText(Word(title));
  }
  ShowOnly(IcoReward, RT == RewardType::Coin ? 1 : RT == RewardType::Fuel ? 0 : 2);
  if (RewardColl) RewardColl->SetText(engine::Text::FormatInt(c.revard));

  const MissionLook look = Look(MT);
  ShowOnly(IcoMissions, look.icon);
  if (Opis) Opis->SetText(engine::Text::ReplaceAll(Word(look.key), "*", engine::Text::FormatInt(c.kilkist)));
  // The casts keep the fraction: 3 flips of 12 fill 0.25 of the bar.
  if (Fill) {
    // A target of 0 is reached at once: a full bar.
    Fill->SetFillAmount(c.kilkist > 0 ? static_cast<float>(counter()) / static_cast<float>(c.kilkist) : 1.0f);
  }
}

// Runs both from INIT and on enabling, possibly in one frame. Stopping the earlier routine leaves
// a single one to set the look, so a trigger is not fired twice.
void ChallengesItem::Check() {
  const ProgressManager::ForChalenges& c = challenge();
  if (!c.Completed && counter() >= c.kilkist) takeRevards = true;
  look_.Stop();
  look_ = StartRoutine(ShowLook());
}

engine::Routine ChallengesItem::ShowLook() {
  // The animators start afresh when they wake, which may come later in the same frame than this
  // card (the panel sets its cards up before their children wake): their look waits a frame.
  co_await engine::NextFrame{};
  // The record is read after the wait, so the look follows the state at that moment and not the
  // one Check saw.
  if (challenge().Completed) {
    if (ControllerGlobal) ControllerGlobal->CrossFade("Challenges_completed_effect2", 1);
    if (ControllerBtn) ControllerBtn->CrossFade("challenges_actionBtn_completed_on2", 1);
  } else if (takeRevards) {
    if (ControllerBtn) ControllerBtn->SetTrigger("reward_on");
  }
}

void ChallengesItem::takeReward() {
  if (Exit) Exit->interactable = false;
  ProgressManager::ForChalenges& c = challenge();
  switch (RT) {
    case RewardType::Coin: ProgressManager::game().currency = AddCoins(ProgressManager::game().currency, c.revard); break;
    case RewardType::Fuel: GameEnergyLogic::instance().AddFuel(c.revard); break;
    case RewardType::Spin: ProgressManager::game().freespins = AddCount(ProgressManager::game().freespins, c.revard); break;
  }
  if (RewardColl) RewardColl->SetText(engine::Text::FormatInt(c.revard));
  if (ControllerGlobal) ControllerGlobal->SetTrigger("get_reward");
  if (ControllerBtn) ControllerBtn->SetTrigger("completed_on");
  // The mark is set before the save, so the reward and the completed state are stored together; a
  // payout saved without it could be taken again after a restart.
  c.Completed = true;
  c.collectedCoins = c.collectedCup = c.killEnemy = c.makeFlip = kTakenCounters;
  ProgressManager::SaveAll();
  if (Exit) StartRoutine(exit(Exit));
}

engine::Routine ChallengesItem::exit(engine::Ref<engine::Button> button) {
  // The button is tested again after the wait because it may be gone by then.
  co_await engine::WaitSeconds{kExitHoldSeconds};
  if (button) button->interactable = true;
}

// The completed test has to come first: takeRevards stays set after a payout, so without it a
// second press would pay again.
void ChallengesItem::GoToLevel() {
  if (challenge().Completed) return;
  if (takeRevards) {
    takeReward();
    return;
  }
  if (CT != ChallengsType::Day) {
    StartRace();
    return;
  }
  // The video may end after the card is gone, so the callback holds a Ref it can test and not a
  // bare pointer. A video that was not earned starts no race.
  engine::Ref<ChallengesItem> self(this);
  RewardedVideo::Show([self](bool earned) {
    if (!earned || !self) return;
    AnalyticsManager::LogEvent("video", "ads_watched", "challenges", -1);
    self->StartRace();
  });
}

void ChallengesItem::StartRace() {
  ProgressManager::Settings& s = ProgressManager::settings();
  s.chalengesStart = true;
  s.StartDailt = CT == ChallengsType::Day;
  s.StartWeek = CT == ChallengsType::Week;
  s.StartMonth = CT == ChallengsType::Month;
  // The index tells which daily entry the race belongs to; a weekly or monthly race has a single
  // entry and leaves 0.
  s.forDailyStart = CT == ChallengsType::Day ? numberMission : 0;
  Audio::Play("car_gas");

  ProgressManager::Levels& levels = ProgressManager::levels();
  // A daily race is the harder level once the active pack's level 5 is open.
  const bool open = levels.Pack(levels.active_pack).Level(5).isOpen;
  // The weekly and monthly races take the harder level whatever is open. It is the easier one plus
  // 4 in the same scene: a flips race is scene 4 with level 4, or level 8 when harder.
  const bool harder = CT != ChallengsType::Day || open;
  int scene = 2;
  int level = 6;
  // All four go off first, so a mission flag from an earlier race can't stay on beside the new
  // one.
  s.StartMissionsCoin = s.StartMissionsFlips = s.StartMissionsCups = s.StartMissionsKils = false;
  switch (MT) {
    case MissionType::Coins:
      scene = 2, level = harder ? 6 : 2;
      s.StartMissionsCoin = true;
      break;
    case MissionType::Flips:
      scene = 4, level = harder ? 8 : 4;
      s.StartMissionsFlips = true;
      break;
    case MissionType::Cubki:
      scene = 1, level = harder ? 5 : 1;
      s.StartMissionsCups = true;
      break;
    case MissionType::Kills:
      scene = 3, level = harder ? 7 : 3;
      s.StartMissionsKils = true;
      break;
  }
  levels.active_level = static_cast<uint8_t>(level);
  // The scene name is built from the scene number 1 to 4, not from the level, so the level has to
  // be in the record before the load.
  GameManager::instance().LoadLevel(LevelSceneName(levels.active_pack, scene), true);
}

bool ChallengesItem::OnMessage(std::string_view message, const std::any&) {
  if (message != "GoToLevel") return false;
  GoToLevel();
  return true;
}
