#pragma once
// The settings store's save done with bare SQLite, for the store benchmarks to measure the store
// against: the same file settings (write-ahead log, synchronous FULL), the same table and the
// same statements, one transaction of INSERT OR REPLACE per save.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class BareStore {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  explicit BareStore(const std::filesystem::path& file) {
    ok_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
          Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
          Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") &&
          sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &upsert_,
                             nullptr) == SQLITE_OK;
  }
  ~BareStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
  }
  BareStore(const BareStore&) = delete;
  BareStore& operator=(const BareStore&) = delete;

  /// Writes the entries in one transaction; false when SQLite refused.
  bool Save(const Entries& entries) {
    bool ok = ok_ && Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < entries.size(); ++i) {
      const auto& [key, value] = entries[i];
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      ok = sqlite3_step(upsert_) == SQLITE_DONE;
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
    }
    return ok && Exec("COMMIT");
  }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool ok_ = false;
};
