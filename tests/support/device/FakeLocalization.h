#pragma once
// A localisation runtime for tests, with its tables in memory. A language without a table fails
// to load, as a missing file does.
#include <map>
#include <string>

#include "engine/device/Localization.h"

namespace testing_support {

class FakeLocalization final : public engine::Localization {
 public:
  FakeLocalization(std::vector<Language> languages, std::map<std::string, Table> tables,
                   std::string deviceLocale = "en_US.UTF-8")
      : Localization(std::move(languages), std::move(deviceLocale)), tables_(std::move(tables)) {}

  /// Two languages, "en-US" and "de-DE", each with "Pause" and "Resume".
  static std::shared_ptr<FakeLocalization> EnglishAndGerman(std::string deviceLocale = "en_US.UTF-8") {
    return std::make_shared<FakeLocalization>(
        std::vector<Language>{{"en-US", "English"}, {"de-DE", "German"}},
        std::map<std::string, Table>{{"en-US", {{"Pause", "Pause"}, {"Resume", "Resume"}}},
                                     {"de-DE", {{"Pause", "Pause"}, {"Resume", "Weiter"}}}},
        std::move(deviceLocale));
  }

  int loads = 0;

 protected:
  std::optional<Table> LoadTable(const Language& language) override {
    ++loads;
    auto it = tables_.find(language.code);
    if (it == tables_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, Table> tables_;
};

}  // namespace testing_support
