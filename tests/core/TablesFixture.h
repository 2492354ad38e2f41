#pragma once
// Tests of the data tables and settings assets: a fresh data folder of their own (never the
// user's), the kept settings assets forgotten before and after, the developer's password variable
// cleared, and the log captured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/ChallengesConfig.h"
#include "core/settings/ConfigFormap.h"
#include "core/settings/ConfigSettings.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineFixture.h"

/// A content folder of the test's own, in place of the real one while it lives.
class TempContent {
 public:
  TempContent() : swap_(folder_.path()) {}
  /// Writes content/KIND/NAME (folders made on the way).
  void Write(const std::string& kind, const std::string& name, const std::string& text) {
    const auto path = folder_ / (kind + "/" + name);
    std::filesystem::create_directories(path.parent_path());
    TempDir::Write(path, text);
  }

 private:
  TempDir folder_;
  testing_support::ContentSwap swap_;
};

class TablesTest : public ::testing::Test {
 protected:
  TablesTest() {
    engine::Log::SetEcho(false);
    if (const char* password = std::getenv(ConfigSettings::kPasswordVariable)) savedPassword_ = password;
    unsetenv(ConfigSettings::kPasswordVariable);
    previousFolder_ = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data_.path()));
    ForgetAssets();
  }

  ~TablesTest() override {
    ForgetAssets();
    engine::DataFolder::Install(previousFolder_);
    if (savedPassword_) setenv(ConfigSettings::kPasswordVariable, savedPassword_->c_str(), 1);
    else unsetenv(ConfigSettings::kPasswordVariable);
    engine::Log::SetEcho(true);
  }

  static void ForgetAssets() {
    PriceConfig::Reset();
    ConfigFormap::Reset();
    ConfigSettings::Reset();
    ChallengesConfig::Reset();
  }

  /// Writes a file of the data folder.
  void WriteData(const std::string& name, const std::string& text) { TempDir::Write(data_ / name, text); }

  /// The warnings and errors logged so far, one a line ("" when there were none).
  std::string Problems() const {
    std::string out;
    for (const auto& line : log_.Lines())
      if (line.level != engine::LogLevel::Info) out += line.text + "\n";
    return out;
  }

  TempDir data_;
  engine::Log::Capture log_;

 private:
  std::shared_ptr<engine::DataFolder> previousFolder_;
  std::optional<std::string> savedPassword_;
};
