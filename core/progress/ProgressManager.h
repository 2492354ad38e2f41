#pragma once
// The player's progress: one save object whose records are kept as XML entries of the settings
// store (ProgressBase.h), written on every game-state change.
//
// Everything is reached statically: `ProgressManager::game().currency = 50;` changes the live
// record, which the next `SaveAll` writes. The setters replace a record and write its entry at
// once. Reading `game`, `cars`, `Car` or a pack repairs records saved by older versions and may
// write their entries.
//
// The records live inside the save object for the whole run, so references to them stay valid
// (a setter or a reset assigns new values into the same record); a reference into one of their
// arrays lasts until that array is replaced.
//
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress/ProgressBase.h"
#include "engine/core/Clock.h"
#include "engine/core/Fields.h"

// The challenge item names these as its RewardType and MissionType; the saved challenge state
// needs them below the map's code, so they live here.
enum class ChallengeRewardType { Coin, Fuel, Spin };
enum class ChallengeMissionType { Coins, Flips, Cubki, Kills };
ENGINE_ENUM(ChallengeRewardType, Coin, Fuel, Spin);
ENGINE_ENUM(ChallengeMissionType, Coins, Flips, Cubki, Kills);

class ProgressManager : public ProgressBase<ProgressManager> {
 public:
  enum class SaveType { Game, CarUpgrades, Levels, Settings, Review, Tutorial };

  /// The map's packs and the levels of each, numbered from 1.
  static constexpr int kPacks = 6;
  static constexpr int kLevelsInPack = 12;

  struct Levels;

  struct Statistics {
    static constexpr std::string_view XmlName = "Statistics";
    static constexpr std::string_view FullName = "ProgressManager+Statistics";
    int killsByRocket = 0;
    int flipsDone = 0;
    bool tournamentWon = false;
    int coinsEarned = 0;
    int killsByRam = 0;
    int totalKills = 0;

    bool operator==(const Statistics&) const = default;
    template <class V>
    void Fields(V& v) {
      v("killsByRocket", killsByRocket);
      v("flipsDone", flipsDone);
      v("tournamentWon", tournamentWon);
      v("coinsEarned", coinsEarned);
      v("killsByRam", killsByRam);
      v("totalKills", totalKills);
    }
  };

  struct Game {
    static constexpr std::string_view XmlName = "Game";
    static constexpr std::string_view FullName = "ProgressManager+Game";
    bool foundProgress = true;
    bool LoginToGP = false;
    engine::DateTime EsterEndTime = engine::DateTime::FromParts(2019, 1, 14);
    int losePodryad = 0;
    bool loseBoss = false;
    int freespins = 0;
    bool useBoosterVideo = false;
    bool ShowIterstitial = false;
    int RealActiveCar = 0;
    int activeCar = 0;
    int forLimited = 0;
    int activeTurnireCar = 0;
    int currency = 0;
    bool buy3gold = false;
    int energy = 0;
    bool activeLevelSelected = false;
    bool isInfinite = false;
    std::string lastAddedDate;
    bool TurnireShowed = false;
    bool BonusCarAdded = false;
    bool gameCenterCheckedCloudSave = false;
    std::vector<bool> boughtCars{true, false, true, true, false};
    Statistics statistics;

    /// Repairs `boughtCars` of a save from a version with another number of cars, and marks the
    /// cars every player owns (0, 2 and 3).
    void CheckUpdate();

    bool operator==(const Game&) const = default;
    template <class V>
    void Fields(V& v) {
      v("foundProgress", foundProgress);
      v("LoginToGP", LoginToGP);
      v("EsterEndTime", EsterEndTime);
      v("losePodryad", losePodryad);
      v("loseBoss", loseBoss);
      v("freespins", freespins);
      v("useBoosterVideo", useBoosterVideo);
      v("ShowIterstitial", ShowIterstitial);
      v("RealActiveCar", RealActiveCar);
      v("activeCar", activeCar);
      v("forLimited", forLimited);
      v("activeTurnireCar", activeTurnireCar);
      v("currency", currency);
      v("buy3gold", buy3gold);
      v("energy", energy);
      v("activeLevelSelected", activeLevelSelected);
      v("isInfinite", isInfinite);
      v("lastAddedDate", lastAddedDate);
      v("TurnireShowed", TurnireShowed);
      v("BonusCarAdded", BonusCarAdded);
      v("gameCenterCheckedCloudSave", gameCenterCheckedCloudSave);
      v("boughtCars", boughtCars);
      v("statistics", statistics);
    }

   private:
    static constexpr size_t newSize = 5;
  };

  struct CarUpgrades {
    static constexpr std::string_view XmlName = "CarUpgrades";
    static constexpr std::string_view FullName = "ProgressManager+CarUpgrades";
    int armorActLev = 0;
    int engineActLev = 0;
    int nitroActLev = 0;
    int activeWheel = 0;
    int boughtWheels = 0;
    int activeAbsorber = 0;
    int boughtAbsorbers = 0;
    int activeWeapon = 0;
    int boughtWeapons = 0;
    int activeColor = 0;
    std::vector<bool> boughtColors{true, false, false, false, false, false, false, false};
    int activeDecal = -1;
    std::vector<bool> boughtDecals = std::vector<bool>(4, false);
    int activeRam = 0;
    /// Per ram: 1 owned, -1 not owned (0 is how older versions stored owned).
    std::vector<int> ramSkiner = std::vector<int>(4, -1);

    /// Turns the old owned form 0 into 1, then writes the car array (every time).
    void CheckUpdate();

    bool operator==(const CarUpgrades&) const = default;
    template <class V>
    void Fields(V& v) {
      v("armorActLev", armorActLev);
      v("engineActLev", engineActLev);
      v("nitroActLev", nitroActLev);
      v("activeWheel", activeWheel);
      v("boughtWheels", boughtWheels);
      v("activeAbsorber", activeAbsorber);
      v("boughtAbsorbers", boughtAbsorbers);
      v("activeWeapon", activeWeapon);
      v("boughtWeapons", boughtWeapons);
      v("activeColor", activeColor);
      v("boughtColors", boughtColors);
      v("activeDecal", activeDecal);
      v("boughtDecals", boughtDecals);
      v("activeRam", activeRam);
      v("ramSkiner", ramSkiner);
    }
  };

  struct LevelInfo {
    static constexpr std::string_view XmlName = "LevelInfo";
    static constexpr std::string_view FullName = "ProgressManager+LevelInfo";
    bool isOpen = false;
    bool isComplete = false;
    bool isMissionWin = false;
    bool isFirstPlace = false;
    bool isMissionAnimated = false;
    bool isFirstPlaceAnimated = false;
    bool backgroundAnimed = false;

    bool operator==(const LevelInfo&) const = default;
    template <class V>
    void Fields(V& v) {
      v("isOpen", isOpen);
      v("isComplete", isComplete);
      v("isMissionWin", isMissionWin);
      v("isFirstPlace", isFirstPlace);
      v("isMissionAnimated", isMissionAnimated);
      v("isFirstPlaceAnimated", isFirstPlaceAnimated);
      v("backgroundAnimed", backgroundAnimed);
    }
  };

  struct PackInfo {
    static constexpr std::string_view XmlName = "PackInfo";
    static constexpr std::string_view FullName = "ProgressManager+PackInfo";
    bool isOpen = false;
    bool packAnimed = false;
    /// Levels 1 to 12 by number (entries 0 and 13 unused); an entry is made on its first lookup.
    std::vector<std::optional<LevelInfo>> _level = std::vector<std::optional<LevelInfo>>(newSize);

    /// Level i (1 to 12), made when missing.
    LevelInfo& Level(int i);
    /// The active level of this pack.
    LevelInfo& Level();
    /// Repairs the length of the level array of an older save.
    void CheckUpdate();

    bool operator==(const PackInfo&) const = default;
    template <class V>
    void Fields(V& v) {
      v("isOpen", isOpen);
      v("packAnimed", packAnimed);
      v("_level", _level);
    }

   private:
    static constexpr size_t newSize = 14;
  };

  /// One calendar day on which the game was started.
  struct Retention {
    static constexpr std::string_view XmlName = "Retention";
    static constexpr std::string_view FullName = "ProgressManager+Retention";
    static constexpr std::string_view dateFormat = "yyyy.MM.dd";
    std::string day;

    void SetToday();
    bool isToday() const;

    bool operator==(const Retention&) const = default;
    template <class V>
    void Fields(V& v) {
      v("day", day);
    }

   private:
    friend struct Levels;
    /// `day` read with dateFormat; nothing when it does not read.
    std::optional<engine::DateTime> getDate() const;
  };

  struct Levels {
    static constexpr std::string_view XmlName = "Levels";
    static constexpr std::string_view FullName = "ProgressManager+Levels";
    std::vector<Retention> retention;
    bool isTurnire = false;
    uint8_t active_pack = 1;
    uint8_t active_level = 1;
    int total_starts = 0;
    int animatedCups = 0;
    /// Packs 1 to 6 by number (entry 0 unused); an entry is made on its first lookup.
    std::vector<std::optional<PackInfo>> _pack = std::vector<std::optional<PackInfo>>(newSize);

    /// Pack p (1 to 6), made when missing; pack 1 is always open.
    PackInfo& Pack(int p);
    /// The active pack.
    PackInfo& Pack();
    /// Repairs the length of the pack array of an older save.
    void CheckUpdate();
    /// The level before the first closed one among levels 2 to 9 of the pack; 9 when all are open.
    uint8_t GetLastAvailableLevelInPack(int pack);
    /// The last available pack (of packs 1 to 4) and its last available level; changes nothing.
    void SetActiveLastAvailable(uint8_t& pack, uint8_t& level);
    /// Records today once per calendar day and reports the retention days.
    void SendRetention();

    bool operator==(const Levels&) const = default;
    template <class V>
    void Fields(V& v) {
      v("retention", retention);
      v("isTurnire", isTurnire);
      v("active_pack", active_pack);
      v("active_level", active_level);
      v("total_starts", total_starts);
      v("animatedCups", animatedCups);
      v("_pack", _pack);
    }

   private:
    static constexpr std::string_view dateFormat = "yyyy.MM.dd";
    static constexpr size_t newSize = 7;
    uint8_t GetLastAvailablePack();
  };

  struct Review {
    static constexpr std::string_view XmlName = "Review";
    static constexpr std::string_view FullName = "ProgressManager+Review";
    bool isWatchingFacebook = false;
    bool isWatchingTwitter = false;
    bool isShareReplay = false;
    bool isTutorialAllreadyShowed = false;

    bool operator==(const Review&) const = default;
    template <class V>
    void Fields(V& v) {
      v("isWatchingFacebook", isWatchingFacebook);
      v("isWatchingTwitter", isWatchingTwitter);
      v("isShareReplay", isShareReplay);
      v("isTutorialAllreadyShowed", isTutorialAllreadyShowed);
    }
  };

  /// One challenge's state.
  struct ForChalenges {
    static constexpr std::string_view XmlName = "ForChalenges";
    static constexpr std::string_view FullName = "ProgressManager+ForChalenges";
    ChallengeRewardType RT = ChallengeRewardType::Coin;
    ChallengeMissionType MT = ChallengeMissionType::Coins;
    int killEnemy = 0;
    int makeFlip = 0;
    int collectedCoins = 0;
    int collectedCup = 0;
    bool Completed = false;
    int revard = 0;
    int kilkist = 0;

    bool operator==(const ForChalenges&) const = default;
    template <class V>
    void Fields(V& v) {
      v("RT", RT);
      v("MT", MT);
      v("killEnemy", killEnemy);
      v("makeFlip", makeFlip);
      v("collectedCoins", collectedCoins);
      v("collectedCup", collectedCup);
      v("Completed", Completed);
      v("revard", revard);
      v("kilkist", kilkist);
    }
  };

  struct Settings {
    static constexpr std::string_view XmlName = "Settings";
    static constexpr std::string_view FullName = "ProgressManager+Settings";
    bool showGDPRads = false;
    std::string GDPRads = "1";
    bool isMusic = true;
    bool isSound = true;
    bool isLeftHanded = true;
    bool isExtraControlls = false;
    bool isGhost = true;
    bool isTilt = false;
    std::optional<std::string> timerForRuby;
    std::optional<std::string> timerForFuel;
    int CollReclamForRuby = 0;
    int CollReclamForFuel = 0;
    bool chalengesStart = false;
    bool StartDailt = false;
    bool StartWeek = false;
    bool StartMonth = false;
    int forDailyStart = 0;
    std::vector<ForChalenges> dailyChal = std::vector<ForChalenges>(3);
    ForChalenges weekChal;
    ForChalenges monthChal;
    std::optional<std::string> TimerDaily;
    std::optional<std::string> TimerWeek;
    std::optional<std::string> TimerMonth;
    bool StartMissionsCoin = false;
    bool StartMissionsKils = false;
    bool StartMissionsFlips = false;
    bool StartMissionsCups = false;

    bool operator==(const Settings&) const = default;
    template <class V>
    void Fields(V& v) {
      v("showGDPRads", showGDPRads);
      v("GDPRads", GDPRads);
      v("isMusic", isMusic);
      v("isSound", isSound);
      v("isLeftHanded", isLeftHanded);
      v("isExtraControlls", isExtraControlls);
      v("isGhost", isGhost);
      v("isTilt", isTilt);
      v("timerForRuby", timerForRuby);
      v("timerForFuel", timerForFuel);
      v("CollReclamForRuby", CollReclamForRuby);
      v("CollReclamForFuel", CollReclamForFuel);
      v("chalengesStart", chalengesStart);
      v("StartDailt", StartDailt);
      v("StartWeek", StartWeek);
      v("StartMonth", StartMonth);
      v("forDailyStart", forDailyStart);
      v("dailyChal", dailyChal);
      v("weekChal", weekChal);
      v("monthChal", monthChal);
      v("TimerDaily", TimerDaily);
      v("TimerWeek", TimerWeek);
      v("TimerMonth", TimerMonth);
      v("StartMissionsCoin", StartMissionsCoin);
      v("StartMissionsKils", StartMissionsKils);
      v("StartMissionsFlips", StartMissionsFlips);
      v("StartMissionsCups", StartMissionsCups);
    }
  };

  /// A scheduled local notification: the id it was scheduled under, by name.
  struct Notification {
    static constexpr std::string_view XmlName = "Notification";
    static constexpr std::string_view FullName = "ProgressManager+Notification";
    std::string name;
    int id = 0;

    bool operator==(const Notification&) const = default;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("id", id);
    }
  };

  struct Notifications {
    static constexpr std::string_view XmlName = "Notifications";
    static constexpr std::string_view FullName = "ProgressManager+Notifications";
    std::vector<Notification> notifications = std::vector<Notification>(1);

    /// Appends {name, id}; an entry of the same name stays.
    void Add(int id, const std::string& name);
    /// Removes the first entry with this id / this name; nothing when none matches.
    void Remove(int id);
    void Remove(std::string_view name);
    /// The id of the first entry with that name, -1 when there is none.
    int GetNotificationId(std::string_view name) const;

    /// Records compare by what is stored; the working list is never stored.
    bool operator==(const Notifications& other) const { return notifications == other.notifications; }
    template <class V>
    void Fields(V& v) {
      v("notifications", notifications);
    }

   private:
    /// The working list a change is made on: rebuilt from the array, changed, stored back.
    std::vector<Notification> list;
    template <class Change>
    void Edit(Change change);
  };

  /// The social login.
  struct Facebook {
    static constexpr std::string_view XmlName = "Facebook";
    static constexpr std::string_view FullName = "ProgressManager+Facebook";
    std::optional<std::string> p_fb_id;
    int p_fb_freeSpin = 0;
    int p_fb_newWindow = 0;

    // Older versions kept these as plain keys of the store; the first read moves such a key in.
    const std::optional<std::string>& fb_id();
    int fb_freeSpin();
    int fb_newWindow();

    bool operator==(const Facebook&) const = default;
    template <class V>
    void Fields(V& v) {
      v("p_fb_id", p_fb_id);
      v("p_fb_freeSpin", p_fb_freeSpin);
      v("p_fb_newWindow", p_fb_newWindow);
    }
  };

  struct Tutorial {
    static constexpr std::string_view XmlName = "Tutorial";
    static constexpr std::string_view FullName = "ProgressManager+Tutorial";
    int p_tutorRace = 0;
    int p_tutorShop = 0;

    // The first read moves a plain key of an older version in and saves everything.
    int tutorRace();
    int tutorShop();

    bool operator==(const Tutorial&) const = default;
    template <class V>
    void Fields(V& v) {
      v("p_tutorRace", p_tutorRace);
      v("p_tutorShop", p_tutorShop);
    }
  };

  // --- The records ---
  /// Repairs the record (`Game::CheckUpdate`), then returns it.
  static Game& game();
  static void SetGame(const Game& value);
  /// The five car records by car number, each repaired first (`CarUpgrades::CheckUpdate`).
  static std::vector<CarUpgrades>& cars();
  static void SetCars(const std::vector<CarUpgrades>& value);
  /// The car record of `game().activeCar`, repaired first.
  static CarUpgrades& Car();
  static Levels& levels();
  static void SetLevels(const Levels& value);
  static Review& review();
  static void SetReview(const Review& value);
  static Settings& settings();
  static void SetSettings(const Settings& value);
  static Notifications& notifications();
  static void SetNotifications(const Notifications& value);
  static Facebook& facebook();
  static void SetFacebook(const Facebook& value);
  static Tutorial& tutorial();
  static void SetTutorial(const Tutorial& value);

  /// Car record i with no check.
  static CarUpgrades& GetCar(int i);

  /// Brings every number of the records within the range the game can use (car numbers within
  /// the car table, upgrade levels within their price rows, pack and level within the map, counts
  /// within the bounds of core/Saturating.h). Every progress that comes in goes through it: the
  /// one loaded from the store, and a cloud snapshot that replaces it. Nothing is written.
  void CheckRanges();

  // --- Saving ---
  /// Every record to its entry in this order, then the store to disk.
  static void SaveAll();
  /// Saves everything, whatever the type.
  static void Save(SaveType type);
  /// Deletes every key of the settings store (the other features' keys too) and puts every record
  /// back to its defaults; nothing is saved.
  static void Reset();

  // --- Levels ---
  /// Opens the level after the active one (and the next pack after a level 9), then saves.
  static void OpenNextLevel();
  /// Makes the level after the active one active when the active one is complete, then saves.
  static void SetNextLevelAsCurrent();
  /// Opens every pack and level (a developer cheat) and writes the levels and review records.
  static void OpenAllLevels();

 private:
  friend class ProgressBase<ProgressManager>;

  template <class R>
  static void SetRecord(R ProgressManager::*field, const char* name, const R& value);

  /// Saves everything once a scene has loaded. The save object is no component and hears no
  /// scene load, so nothing calls it.
  void OnSceneLoaded();

  template <class V>
  void Fields(V& v) {
    v("p_game", p_game);
    v("p_cars", p_cars);
    v("p_levels", p_levels);
    v("p_review", p_review);
    v("p_settings", p_settings);
    v("p_notifications", p_notifications);
    v("p_facebook", p_facebook);
    v("p_tutorial", p_tutorial);
  }

  Game p_game;
  std::vector<CarUpgrades> p_cars = std::vector<CarUpgrades>(5);
  Levels p_levels;
  Review p_review;
  Settings p_settings;
  Notifications p_notifications;
  Facebook p_facebook;
  Tutorial p_tutorial;
};
