#pragma once
// One card of the challenges panel: the three daily cards, the weekly and the monthly one. It
// shows its challenge (title, mission with its target, reward, progress bar), turns to its
// reward-ready look once the target is reached, pays the reward when the player takes it, and
// otherwise starts the challenge race: at once for the weekly and monthly challenge, after a
// rewarded video for a daily one. A challenge race takes no fuel.
//
// The challenge itself lives in the Settings record (`dailyChal[numberMission]`, `weekChal`,
// `monthChal`); the panel's ChallengesController rolls the sets over and sets the cards up.
// Main thread only.
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class ChallengesItem final : public engine::Component {
 public:
  using RewardType = ChallengeRewardType;
  using MissionType = ChallengeMissionType;
  enum class ChallengsType { Day, Week, Month };

  /// The action button's picture; the controller tints it on the daily cards.
  engine::Ref<engine::UiImage> GoBtnImage;
  /// The panel's close button, held for 3 seconds after a reward is taken.
  engine::Ref<engine::Button> Exit;
  RewardType RT = RewardType::Coin;
  MissionType MT = MissionType::Coins;
  ChallengsType CT = ChallengsType::Day;
  engine::Ref<engine::Button> Go;
  /// The mission with its target.
  engine::Ref<engine::UiText> Opis;
  /// The card's title.
  engine::Ref<engine::UiText> ChallengsTypes;
  /// The progress bar.
  engine::Ref<engine::UiImage> Fill;
  engine::Ref<engine::UiText> RewardColl;
  /// 0 coins, 1 flips, 2 kills, 3 race wins.
  std::vector<engine::Ref<engine::SceneObject>> IcoMissions;
  /// 0 fuel, 1 coins, 2 spins.
  std::vector<engine::Ref<engine::SceneObject>> IcoReward;
  /// Triggers "reward_on", "completed_on"; state "challenges_actionBtn_completed_on2".
  engine::Ref<engine::Animator> ControllerBtn;
  /// Trigger "get_reward"; state "Challenges_completed_effect2".
  engine::Ref<engine::Animator> ControllerGlobal;
  /// A daily card's entry of `dailyChal` (0 to 2).
  int numberMission = 0;
  /// The target is reached: the action button pays the reward.
  bool takeRevards = false;
  /// The active pack's place along the map at set-up (1, 2, 4, 5, 3 for packs 1 to 5); pack 6
  /// leaves it as it was. Kept for the card's looks; the daily race asks the active pack itself.
  int pack = 0;

  template <class V>
  void Fields(V& v) {
    v("GoBtnImage", GoBtnImage);
    v("Exit", Exit);
    v("RT", RT);
    v("MT", MT);
    v("CT", CT);
    v("Go", Go);
    v("Opis", Opis);
    v("ChallengsTypes", ChallengsTypes);
    v("Fill", Fill);
    v("RewardColl", RewardColl);
    v("IcoMissions", IcoMissions);
    v("IcoReward", IcoReward);
    v("ControllerBtn", ControllerBtn);
    v("ControllerGlobal", ControllerGlobal);
    v("numberMission", numberMission);
    v("takeRevards", takeRevards);
    v("pack", pack);
  }

  /// The card's challenge in the saved state.
  ProgressManager::ForChalenges& challenge() const;
  /// The challenge's count toward its target (the counter of its mission kind).
  int counter() const;

  /// Set-up from the challenge (the controller calls it after its roll-over checks).
  void INIT();
  /// The completed or the reward-ready look (on the animators from the next frame).
  void Check();
  /// Pays the reward, marks the challenge completed and saves.
  void takeReward();
  /// The card's action: the reward when ready, else the challenge race.
  void GoToLevel();

  void OnEnable() override { Check(); }
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  void StartRace();
  engine::Routine ShowLook();
  /// Holds the close button for 3 seconds of game time.
  engine::Routine exit(engine::Ref<engine::Button> button);

  engine::RoutineHandle look_;
};

ENGINE_ENUM(ChallengesItem::ChallengsType, Day, Week, Month);
