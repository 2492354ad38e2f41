#pragma once
// The key-value settings store: the saved progress (as XML text per record) and the plain keys of
// the game's features. Values live in memory; Save writes every change since the last save to an
// SQLite database in one transaction, so a crash loses at most what was not saved and never leaves
// half a save behind.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  /// The database's file name in the data folder.
  static constexpr std::string_view kFileName = "settings.db";

  /// An empty store kept in memory only: Save succeeds and keeps nothing (tests, and the fallback
  /// when no database can be opened).
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens the database at `path` (creating it and its folder when missing) and loads every value.
  /// A file that SQLite finds is no database or is corrupt is moved aside under a new name, with an
  /// error in the log, and the store starts empty on a fresh file. Any other failure leaves the file
  /// where it is (see OpenProblem), and says so in the log.
  static std::shared_ptr<SettingsStore> Open(const std::filesystem::path& path);

  /// What an SQLite result code at opening means for the file.
  enum class OpenProblem {
    FileBroken,   // not a database, or corrupt: moved aside, a fresh file takes its place
    InUse,        // busy, locked, out of memory: left alone; an empty store that is not saved
    CannotWrite,  // full disk, read-only, cannot open and the rest: left in place, read without
                  // writing when it can be, else an empty store that is not saved
  };
  static OpenProblem ClassifyOpenFailure(int sqliteCode);

  bool HasKey(std::string_view key) const;
  /// A key holds one value of one kind; reading it as another kind gives the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes all changes since the last save in one transaction. On failure (logged) nothing of
  /// this save is written and the changes stay pending for the next one.
  bool Save();

  /// Writes that belong together (a race's result, a purchase, a prize and its stamp). While one
  /// lives, Save writes nothing and only returns true; the end of the outermost one saves every
  /// change in one commit, so a kill before it keeps none of them and a kill after it all of them.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store = Current());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };

  /// The store the game's code reaches statically; an in-memory one until the app installs its own.
  static SettingsStore& Current();
  /// Installs a store; nullptr installs a fresh in-memory one. Returns the one installed before.
  static std::shared_ptr<SettingsStore> Install(std::shared_ptr<SettingsStore> store);

 private:
  struct Database;
  using Value = std::variant<std::string, int, float>;

  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);

  mutable std::mutex mutex_;
  std::filesystem::path path_;  // empty for a store kept in memory only
  std::unique_ptr<Database> database_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys changed or deleted since the last save; `cleared_` when DeleteAll came first.
  std::set<std::string, std::less<>> dirty_;
  bool cleared_ = false;
  int transactions_ = 0;  // open Transactions; Save waits for the last to end
};

}  // namespace engine
