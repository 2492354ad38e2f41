/*
 * Turns analytics calls into log lines and remembers a scene name. The retention calls go through
 * LogEvent with its default value of -1. StartSession subscribes OnSceneLoaded, which stores the
 * active scene's name, so CurrentLevelName can differ from LoadedLevelName until the next load.
 */
#include "services/analytics/AnalyticsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Text.h"

namespace {

std::string& StoredLevelName() {
  static std::string name;
  return name;
}

std::string Spaced(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

}  // namespace

const std::string& AnalyticsManager::CurrentLevelName() { return StoredLevelName(); }

const std::string& AnalyticsManager::LoadedLevelName() { return engine::SceneManager::activeSceneName(); }

void AnalyticsManager::LogEvent(std::string_view category, std::string_view action, std::string_view label, int val) {
  // Only category and action have their underscores replaced; a label such as "day_7" is written
  // unchanged.
  engine::Log::Info("Analytics: " + Spaced(category) + " | " + Spaced(action) + " | " + std::string(label) + " | " +
                    engine::Text::FormatInt(val));
}

void AnalyticsManager::LogRetention(int dayNum) {
  LogEvent("retention", " classic retention", "day_" + engine::Text::FormatInt(dayNum));
}

void AnalyticsManager::LogRollingRetention(int dayNum) {
  LogEvent("retention", "rolling retention", "day_" + engine::Text::FormatInt(dayNum));
}

void AnalyticsManager::StartSession() {
  engine::SceneManager::sceneLoaded().Add([](const std::string&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void AnalyticsManager::OnSceneLoaded() {
  // The active scene is asked for, not the one just loaded, because an additive load can leave
  // another scene active.
  const std::string& active = LoadedLevelName();
  if (StoredLevelName() != active) StoredLevelName() = active;
}
