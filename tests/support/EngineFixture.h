#pragma once
// The headless engine fixture: a world with no window, frames of a fixed 1/60 s, a captured log
// and a clock the test moves by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/InputScript.h"
#include "engine/core/Clock.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace testing_support {

/// A wall clock that stands still until the test moves it.
class FakeClock final : public engine::Clock {
 public:
  explicit FakeClock(engine::DateTime localNow = engine::DateTime::FromParts(2026, 6, 15, 12, 0, 0), int utcOffsetHours = 0)
      : local_(localNow), offsetSeconds_(utcOffsetHours * 3600.0) {}
  engine::DateTime NowUtc() const override { return local_.AddSeconds(-offsetSeconds_); }
  engine::DateTime NowLocal() const override { return local_; }
  double Monotonic() const override { return monotonic_; }

  void Set(engine::DateTime localNow) { local_ = localNow; }
  void Advance(double seconds) {
    local_ = local_.AddSeconds(seconds);
    monotonic_ += seconds;
  }

 private:
  engine::DateTime local_;
  double offsetSeconds_;
  double monotonic_ = 0;
};

/// Installs a fake clock for its lifetime.
class ClockSwap {
 public:
  explicit ClockSwap(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {
    previous_ = engine::Clock::Install(clock_);
  }
  ~ClockSwap() { engine::Clock::Install(previous_); }
  FakeClock& clock() { return *clock_; }

 private:
  std::shared_ptr<FakeClock> clock_;
  std::shared_ptr<const engine::Clock> previous_;
};

/// Points the content root somewhere else for its lifetime.
class ContentSwap {
 public:
  explicit ContentSwap(std::filesystem::path root) : previous_(engine::Content::root()) {
    engine::Content::SetRoot(std::move(root));
  }
  ~ContentSwap() { engine::Content::SetRoot(previous_); }

 private:
  std::filesystem::path previous_;
};

/// A fresh in-memory settings store and an empty data folder in a temporary directory for its
/// lifetime, so that no test reads or writes the player's own saves.
class StorageSwap {
 public:
  StorageSwap();
  ~StorageSwap();
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::shared_ptr<engine::SettingsStore> previousStore_;
  std::shared_ptr<engine::DataFolder> previousFolder_;
};

/// The folder of small test files (tests/fixtures).
std::filesystem::path FixturesDir();

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::World& world() { return *world_; }
  FakeClock& clock() { return clockSwap_.clock(); }
  engine::Log::Capture& log() { return log_; }
  /// The temporary data folder of this test.
  const std::filesystem::path& dataDir() const { return storage_.dataDir(); }

  /// Runs frames of 1/60 s each.
  void RunFrames(int frames);
  /// Runs frames of 1/60 s until this much unscaled time has passed.
  void RunSeconds(float seconds);
  /// Makes a new world (the old one and everything in it goes first).
  void ResetWorld();

  /// Replays tests/fixtures/input/NAME as the player's input from the next frame on, until
  /// StopScript or the end of the test. Null, with the reason as a test failure, when it cannot
  /// be read.
  const engine::InputScript* PlayScript(const std::string& name);
  /// The player's input is no longer scripted.
  void StopScript();

  static constexpr float kFrame = 1.0f / 60.0f;

 private:
  engine::Log::Capture log_;
  ClockSwap clockSwap_{std::make_shared<FakeClock>()};
  StorageSwap storage_;
  std::optional<engine::InputScript> script_;  // outlives the world, whose input reads it
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
