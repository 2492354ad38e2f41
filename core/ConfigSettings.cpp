/*
 * Lays a developer's own account over the loaded ConfigSettings asset. ApplyDeveloperAccount is
 * handed to SettingsAsset::Kept and works in two steps, the account file first and the environment
 * variable second, so the variable's password wins over the file's. A file that is absent or does
 * not read leaves the settings as they were.
 */
#include "core/ConfigSettings.h"

#include <cstdlib>
#include <optional>

#include "core/SettingsAsset.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace {

/// What the developer's account file may hold; a key left out keeps the asset's value.
struct DeveloperAccount {
  std::optional<std::string> httpAddress;
  std::optional<std::string> username;
  std::optional<std::string> password;

  template <class V>
  void Fields(V& v) {
    v("httpAddress", httpAddress);
    v("username", username);
    v("password", password);
  }
};

// Messages about the account file name its place only: its text may hold the password.
void ReadAccountFile(ConfigSettings& settings) {
  engine::DataFolder& folder = engine::DataFolder::Current();
  const std::string_view name = ConfigSettings::kAccountFile;
  if (!folder.Exists(name)) return;
  auto text = folder.ReadText(name);
  if (!text) return;
  const std::string file = (folder.root() / std::string(name)).string();
  engine::Json json;
  try {
    json = engine::Json::parse(*text);
  } catch (const engine::Json::parse_error& error) {
    engine::Log::Error("ConfigSettings: " + file + ": not JSON (at byte " + std::to_string(error.byte) +
                       "); the developer account is not read");
    return;
  }
  // The fields land in a separate record first, so a ContentError halfway through cannot leave the
  // settings half replaced.
  DeveloperAccount account;
  engine::ReadContext context;
  context.file = file;
  try {
    engine::ReadFields(json, account, context);
  } catch (const engine::ContentError& error) {
    engine::Log::Error("ConfigSettings: " + std::string(error.what()) + "; the developer account is not read");
    return;
  }
  // The tests are for presence, not content: an optional that holds an empty string still replaces
  // the asset's value.
  if (account.httpAddress) settings.httpAddress = *account.httpAddress;
  if (account.username) settings.username = *account.username;
  if (account.password) settings.password = *account.password;
}

void ApplyDeveloperAccount(ConfigSettings& settings) {
  ReadAccountFile(settings);
  const char* password = std::getenv(ConfigSettings::kPasswordVariable);
  // A variable that is set but empty counts as unset, so it cannot blank a password from the file
  // or the asset.
  if (password && *password) settings.password = password;
}

}  // namespace

ConfigSettings& ConfigSettings::Instance() {
  return SettingsAsset::Kept<ConfigSettings>("ConfigSettings", ApplyDeveloperAccount);
}

void ConfigSettings::Reset() { SettingsAsset::Forget<ConfigSettings>(); }
