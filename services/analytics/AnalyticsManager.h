#pragma once
// The game's analytics calls: gameplay and shop events, the retention days and the session's scene
// names. No analytics service stands behind it; each event goes to the log as one line
// ("Analytics: category | action | label | value"), so a developer can follow what would be sent.
// Main thread only.
#include <string>
#include <string_view>


class AnalyticsManager {
 public:
  /// Name of the scene that was active at the last scene load since StartSession; empty before.
  static const std::string& CurrentLevelName();
  /// The active scene's name.
  static const std::string& LoadedLevelName();

  static void LogEvent(std::string_view category, std::string_view action, std::string_view label, int val = -1);
  /// ("retention", " classic retention", "day_" + dayNum).
  static void LogRetention(int dayNum);
  /// ("retention", "rolling retention", "day_" + dayNum).
  static void LogRollingRetention(int dayNum);

  /// Follows scene loads of the current world from now on.
  static void StartSession();
  static void EndSession() {}

 private:
  static void OnSceneLoaded();
};
