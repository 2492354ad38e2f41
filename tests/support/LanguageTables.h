#pragma once
// The word tables of the languages the game ships (content/lang), English first as the list has it.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Content.h"

namespace testing_support {

using WordTable = std::map<std::string, std::string>;

/// Each language's code and its table of words by key.
inline std::vector<std::pair<std::string, WordTable>> LanguageTables() {
  std::vector<std::pair<std::string, WordTable>> tables;
  std::ifstream list(engine::Content::root() / "lang" / "languages.json");
  for (const auto& language : nlohmann::json::parse(list)) {
    const std::string code = language.at("code");
    std::ifstream in(engine::Content::root() / "lang" / (code + ".json"));
    tables.emplace_back(code, nlohmann::json::parse(in).get<WordTable>());
  }
  return tables;
}

}  // namespace testing_support
