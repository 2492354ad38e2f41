/*
 * Checks the log lines that analytics events leave behind and that the session's level names
 * follow a scene load.
 */
#include <gtest/gtest.h>

#include "services/analytics/AnalyticsManager.h"
#include "tests/support/EngineFixture.h"

using AnalyticsManagerTest = testing_support::EngineTest;

TEST_F(AnalyticsManagerTest, EventsAreLoggedWithBlanksForUnderscores) {
  AnalyticsManager::LogEvent("results_level", "win", "2_9", -1);
  // Only the event name loses its underscores: "results_level" becomes "results level", while the
  // values "2_9" and "day_4" keep theirs.
  EXPECT_TRUE(log().Contains("Analytics: results level | win | 2_9 | -1"));
  AnalyticsManager::LogRetention(4);
  EXPECT_TRUE(log().Contains("Analytics: retention |  classic retention | day_4"));
}

TEST_F(AnalyticsManagerTest, TheSessionFollowsTheActiveScene) {
  AnalyticsManager::StartSession();
  world().LoadScene("Empty");
  RunFrames(1);
  EXPECT_EQ(AnalyticsManager::LoadedLevelName(), "Empty");
  EXPECT_EQ(AnalyticsManager::CurrentLevelName(), "Empty");
}
