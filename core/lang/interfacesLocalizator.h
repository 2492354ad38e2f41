#pragma once
// The common words of a screen's interface: each field holds the key of one word in the language
// tables (content/lang), and GetWord gives the word in the language of the moment. The defaults
// are the keys of our tables; a scene may set others. When it starts it also translates the texts
// of `textsToLocalize`, whose content is their key, and a refresh translates them again. It keeps
// the table it took when it was made or last refreshed. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/Localization.h"
#include "engine/ui/UiText.h"

class interfacesLocalizator : public engine::Component {
 public:
  std::string MoreGames = "MORE GAMES";
  std::string Pause = "PAUSE";
  std::string Resume = "RESUME";
  std::string Levels = "LEVELS";
  std::string Restart = "RESTART";
  std::string Next = "NEXT";
  std::string Victory = "VICTORY";
  std::string Defeat = "DEFEAT";
  std::string Go = "GO";
  std::string Go123 = "GO!";
  /// "**" stands for the level's number and "*" for the location's name.
  std::string LevelNum = "LEVEL ** - *";
  std::string EGYPT = "EGYPT";
  std::string POMPEI = "POMPEI";
  std::string ANTARCTICA = "ANTARCTICA";
  std::string TRANSYLVANIA = "TRANSYLVANIA";
  std::string NEMEZIDA = "NEMEZIDA";
  std::string WinTheRace = "WIN THE RACE";
  std::string Collected = "COLLECTED";
  std::string Kills = "KILLS";
  std::string Total = "TOTAL";
  std::string Goals = "GOALS";
  // Mission texts: "*" stands for the level's target.
  std::string CoinsMission = "COLLECT * COINS";
  std::string KillsMission = "KILL * ENEMIES";
  std::string FlipsMission = "PERFORM * FLIP(S)";
  std::string TimeMission = "FINISH IN * SECONDS";
  std::string RamMission = "RAM * ENEMIES";
  std::string ObstaclesMission = "SMASH * OBSTACLES";
  std::string KillBossMission = "DESTROY THE BOSS";
  std::string PlaceMission = "FINISH IN TOP *";
  std::vector<engine::Ref<engine::UiText>> textsToLocalize;
  engine::Localization::Table database;

  template <class V>
  void Fields(V& v) {
    v("MoreGames", MoreGames);
    v("Pause", Pause);
    v("Resume", Resume);
    v("Levels", Levels);
    v("Restart", Restart);
    v("Next", Next);
    v("Victory", Victory);
    v("Defeat", Defeat);
    v("Go", Go);
    v("Go123", Go123);
    v("LevelNum", LevelNum);
    v("EGYPT", EGYPT);
    v("POMPEI", POMPEI);
    v("ANTARCTICA", ANTARCTICA);
    v("TRANSYLVANIA", TRANSYLVANIA);
    v("NEMEZIDA", NEMEZIDA);
    v("WinTheRace", WinTheRace);
    v("Collected", Collected);
    v("Kills", Kills);
    v("Total", Total);
    v("Goals", Goals);
    v("CoinsMission", CoinsMission);
    v("KillsMission", KillsMission);
    v("FlipsMission", FlipsMission);
    v("TimeMission", TimeMission);
    v("RamMission", RamMission);
    v("ObstaclesMission", ObstaclesMission);
    v("KillBossMission", KillBossMission);
    v("PlaceMission", PlaceMission);
    v("textsToLocalize", textsToLocalize);
  }

  /// Takes the current language's table from the language manager, and translates the texts of
  /// `textsToLocalize` again once they have been.
  void Refresh();
  /// The key's word; none (and a line in the log) when the table lacks it.
  std::optional<std::string> GetWord(std::string_view key) const;

  void OnCreate() override { Refresh(); }
  void OnStart() override;

 private:
  void Translate();

  /// The keys `textsToLocalize` held when the component started.
  std::vector<std::string> keys_;
  bool started_ = false;
};
