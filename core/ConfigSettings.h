#pragma once
// Developer settings, asset "ConfigSettings": the account of the server that holds fresher copies
// of the data tables, and the switch that makes the tables come from those copies.
//
// No password ships with the game. The developer gives the account in a setting of their own,
// read once when the asset is loaded:
// - "dev-account.json" in the data folder: {"httpAddress": "...", "username": "...",
//   "password": "..."}, every key optional, each present one replacing the asset's value;
// - the environment variable GRAVELRUSH_DEV_PASSWORD, which replaces the password when set.
// The account is never written to the log.
#include <string>
#include <string_view>

class ConfigSettings {
 public:
  /// Base address of the server; file names are appended to it.
  std::string httpAddress;
  std::string username = "quorva_ftp";
  std::string password;
  /// Data tables come from the cached copies in the data folder when there is one.
  bool useCache = false;

  template <class V>
  void Fields(V& v) {
    v("httpAddress", httpAddress);
    v("username", username);
    v("password", password);
    v("useCache", useCache);
  }

  static constexpr std::string_view kAccountFile = "dev-account.json";
  static constexpr const char* kPasswordVariable = "GRAVELRUSH_DEV_PASSWORD";

  /// The asset with the developer's account applied, read on first use and kept for the run.
  static ConfigSettings& Instance();
  /// Forgets the kept asset (tests).
  static void Reset();
};
