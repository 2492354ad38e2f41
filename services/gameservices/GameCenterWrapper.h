#pragma once
// The game services: achievements with their targets, two leaderboards, and a cloud snapshot of the
// saved progress that can replace the local one once the player agrees. This build sends nothing
// to a platform: sign-in, achievements, leaderboards, their screens, the upload and the download
// do nothing. What works is the achievement table, the snapshot as XML, and replacing the local
// progress from a loaded snapshot. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class GameCenterWrapper {
 public:
  enum class AchievementType {
    ROCKETEER,
    HUNTER,
    STRONGMAN,
    VALIANT,
    UNSTOPPABLE,
    DECUMAN,
    JUGGERNAUT,
    FLIPPER,
    ACE,
    TRAINE_MECHANIC,
    JUNIOR_MECHANIC,
    SENIOR_MECHANIC,
    CHAMPION,
    MAGNAT,
    ROAD_ROLLER,
    BULLDOZER,
    BERSERKER,
    SURVIVOR,
  };

  struct Achievement {
    AchievementType Type;
    std::string Id;
    /// The target.
    int Value;
  };

  /// The snapshot of the progress that goes to the cloud.
  struct CloudProgress {
    static constexpr std::string_view XmlName = "CloudProgress";
    ProgressManager::Game game;
    std::vector<ProgressManager::CarUpgrades> cars;
    ProgressManager::Levels levels;
    ProgressManager::Review review;
    ProgressManager::Settings settings;
    ProgressManager::Notifications notifications;

    CloudProgress() = default;
    /// With `fromProgress`, the records of the live progress (read through its accessors).
    explicit CloudProgress(bool fromProgress);

    bool operator==(const CloudProgress&) const = default;
    template <class V>
    void Fields(V& v) {
      v("game", game);
      v("cars", cars);
      v("levels", levels);
      v("review", review);
      v("settings", settings);
      v("notifications", notifications);
    }
  };

  using DelAvailableSaveFound = engine::Event<>;

  // Game-services ids; nothing reaches a platform with them in this build.
  static inline const std::string LEADERBOARD_HIGHSCORE = "leaderboard_highscore";
  static inline const std::string LEADERBOARD_KILLS = "leaderboard_kills";
  static inline const std::string ACH_ROCKETEER = "achievement_rocketeer";
  static inline const std::string ACH_HUNTER = "achievement_hunter";
  static inline const std::string ACH_STRONGMAN = "achievement_strongman";
  static inline const std::string ACH_VALIANT = "achievement_valiant";
  static inline const std::string ACH_UNSTOPPABLE = "achievement_unstoppable";
  static inline const std::string ACH_DECUMAN = "achievement_decuman";
  static inline const std::string ACH_JUGGERNAUT = "achievement_juggernaut";
  static inline const std::string ACH_FLIPPER = "achievement_flipper";
  static inline const std::string ACH_ACE = "achievement_ace";
  static inline const std::string ACH_TRAINE_MECHANIC = "achievement_traine_mechanic";
  static inline const std::string ACH_JUNIOR_MECHANIC = "achievement_junior_mechanic";
  static inline const std::string ACH_SENIOR_MECHANIC = "achievement_senior_mechanic";
  static inline const std::string ACH_CHAMPION = "achievement_champion";
  static inline const std::string ACH_MAGNAT = "achievement_magnat";
  static inline const std::string ACH_ROAD_ROLLER = "achievement_road_roller";
  static inline const std::string ACH_BULLDOZER = "achievement_bulldozer";
  static inline const std::string ACH_BERSERKER = "achievement_berserker";
  static inline const std::string ACH_SURVIVOR = "achievement_survivor";

  /// Every achievement with its id and target, in AchievementType order.
  static const std::vector<Achievement>& achievements();

  /// Raised when a cloud snapshot has been found; nothing raises it in this build.
  static inline DelAvailableSaveFound OnAvailableSaveFound;
  static inline bool isInited = false;
  static inline bool _isLoggedIn = false;
  /// The snapshot found in the cloud, with the level number and coins the question shows.
  static inline std::optional<CloudProgress> loadedCloudProgress;
  static inline int loadedLevelNum = 0;
  static inline int loadedLevelCoins = 0;

  /// Runs once; connects nothing.
  static void Init();
  /// The sign-in that counts is the game record's LoginToGP; this one never changes.
  static bool isLoggedIn() { return _isLoggedIn; }
  static void SetIsLoggedIn(bool) {}

  static void Connect() {}
  static void OpenSavedGame(const std::string&) {}
  static void DeleteGameData(const std::string&) {}
  static void ShowGAmeSavesUI() {}
  static void AchievementUpdate(AchievementType, int) {}
  static void LeaderboardHighscoreSubmit(int) {}
  static void LeaderboardKillsSubmit(int) {}
  static void LeaderboardUIShow() {}
  static void AchievementsShow() {}
  static void LeaderboardsReset() {}
  static void AchievementsReset() {}

  /// Waits, a frame at a time, for the sign-in to be recorded in the game record, then loads the
  /// saves. Start it on a component; it ends with its host object.
  static engine::Routine WaitForGameCenter();
  static void LoadGameSaves();
  /// While signed in, builds the snapshot of the progress as XML; nothing is uploaded.
  static void SaveGameSave();
  /// The snapshot's XML text (what SaveGameSave would upload).
  static std::string SnapshotText();
  /// Asks the player whether the loaded snapshot (level number and coins) should replace the local
  /// progress.
  static void ShowCloudProgress();
  /// Replaces the local progress records by the loaded snapshot's, each written at once.
  static void ReplaceLocalSaveFromCloud();
};
