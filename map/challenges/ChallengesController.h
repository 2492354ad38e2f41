#pragma once
// The challenges panel's controller. Each time the panel is enabled it rolls over every set whose
// period has passed since its last roll-over (daily 1 day, weekly 7, monthly 30; a set waits while
// the panel stays shut) and sets the five cards up.
//
// A daily roll-over deals the three reward kinds (coins, fuel, spins) out in some order and three
// distinct missions; the weekly and the monthly challenge always pay coins and never share their
// mission. Targets and rewards grow with the active pack's place along the map:
//
//   reward = R + L·R + M·R (spins: R + M·R)    target = L·K + K + M·K
//
// with L = LocationCoeff × (place − 1) and M = 0 for a daily, WeeklyCoeff or MonthCoeff otherwise
// (ChallengesConfig). The roll-over times are kept as text in the Settings record; a text that
// does not read rolls its set over. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "map/challenges/ChallengesItem.h"

class ChallengesController final : public engine::Component {
 public:
  using RewardType = ChallengesItem::RewardType;
  using MissionType = ChallengesItem::MissionType;
  using ChallengsType = ChallengesItem::ChallengsType;

  /// The daily cards, for `dailyChal` 0, 1 and 2.
  engine::Ref<ChallengesItem> Day1;
  engine::Ref<ChallengesItem> Day2;
  engine::Ref<ChallengesItem> Day3;
  engine::Ref<ChallengesItem> Week1;
  engine::Ref<ChallengesItem> Month1;
  /// The daily cards' action buttons: a daily challenge race starts with a rewarded video.
  engine::Color ColorForVideo = engine::Color::White();

  /// A uniform whole number from 0 to count − 1: every draw of the roll-overs. Tests put their
  /// own in place.
  std::function<int(int count)> Random;

  template <class V>
  void Fields(V& v) {
    v("Day1", Day1);
    v("Day2", Day2);
    v("Day3", Day3);
    v("Week1", Week1);
    v("Month1", Month1);
    v("ColorForVideo", ColorForVideo);
  }

  ChallengesController();

  void OnEnable() override;
  /// "Open" shows the panel (a top-bar button), "Exit" closes it (its close button).
  bool OnMessage(std::string_view message, const std::any& argument) override;

  /// The roll-over checks of the three sets.
  void Daily();
  void Wekly();
  void Month();

  /// A reward kind, each with equal chance.
  RewardType randoms();
  /// A mission kind, each with equal chance.
  MissionType randomsM();

  /// Computes and stores the reward and the target of one challenge; `fordaily` picks the daily
  /// entry and is ignored for the weekly and monthly challenge.
  static void FORREWARDANDKOLL(ChallengsType CT, MissionType MT, RewardType RT, int fordaily);
  /// The place of a pack along the map: 1, 2, 4, 5, 3, 5 for packs 1 to 6, else 1.
  static int LocationIndex(int pack);
  /// The third daily mission, which follows from the first two (both distinct).
  static MissionType ThirdMission(MissionType first, MissionType second);

 private:
  /// True (and the timer now, the log line written) when the timer is more than `days` old.
  static bool PeriodPassed(std::optional<std::string>& timer, double days, std::string_view logLine);
  /// The roll-over check of the weekly or the monthly challenge (CT Week or Month).
  void RollOverLong(ChallengsType CT);
  MissionType DrawMissionOtherThan(MissionType other);
};
