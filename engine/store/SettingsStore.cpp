/*
 * Keeps settings as typed values in memory and saves them to a SQLite table on request. Opening a
 * store reads the whole table into values_; getters and setters then work on that map alone, under
 * the store's mutex, while dirty_ and cleared_ record how it differs from the file. Save turns
 * those differences into one database transaction and forgets them only after the commit. A store
 * may also run with a read-only database or with none, in which case reads and changes still work
 * in memory. Transaction objects hold saves back until the outermost one ends.
 */
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace engine {

namespace {

/// Why a database did not open.
struct OpenFailure {
  std::string reason;
  // Decides what Open does with the file; `reason` is only for the log.
  int code = SQLITE_OK;  // the primary result code
};

// The text is fetched before its byte count, so the count is that of the UTF-8 form. Using the
// count keeps any NUL inside the value.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace

// Owns the connection and the two prepared writing statements. Both statements stay null when the
// database is read-only, so Write and Delete must not be called then.
struct SettingsStore::Database {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool readOnly = false;
  std::string readOnlyReason;  // why it could not be opened for writing

  // Also runs on a half-finished Open: finalizing or closing a null pointer does nothing in
  // SQLite.
  ~Database() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(db);
  }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Opens the file and reads every row into `values`; nothing when the file does not serve. A
  // database opened read-only is read as it is, and no statement that writes is prepared.
  static std::unique_ptr<Database> Open(const std::filesystem::path& path, std::map<std::string, Value, std::less<>>& values,
                                        OpenFailure& failure, bool readOnly = false) {
    auto database = std::make_unique<Database>();
    database->readOnly = readOnly;
    auto fail = [&]() -> std::unique_ptr<Database> {
      // Extended codes carry the primary code in the low byte, which is kept here. Code and
      // message are read before the connection is destroyed on return, and `values` is emptied so
      // that no partly read table is left in the store.
      failure.code = database->db ? sqlite3_errcode(database->db) & 0xFF : SQLITE_NOMEM;
      failure.reason = database->Error();
      values.clear();
      return nullptr;
    };
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &database->db, flags, nullptr) != SQLITE_OK) return fail();
    // Another connection's lock is waited for up to 2000 ms before SQLite reports the database
    // busy.
    sqlite3_busy_timeout(database->db, 2000);
    // WAL: a commit is one append to the log, so a kill at any moment leaves either the old or the
    // new save. FULL syncs the log at each commit, so a save that returned survives a power loss.
    if (!readOnly &&
        (!database->Exec("PRAGMA journal_mode=WAL") || !database->Exec("PRAGMA synchronous=FULL") ||
         !database->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")))
      return fail();

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(database->db, "SELECT key, value FROM settings", -1, &select, nullptr) != SQLITE_OK)
      return fail();
    int step;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
      std::string key = ColumnText(select, 0);
      switch (sqlite3_column_type(select, 1)) {
        case SQLITE_TEXT:
          values[key] = ColumnText(select, 1);
          break;
        case SQLITE_INTEGER: {
          sqlite3_int64 number = sqlite3_column_int64(select, 1);
          // SQLite integers have 64 bits. With a 32-bit int, 3,000,000,000 is skipped with a
          // warning rather than cut to another number; the row itself stays in the file.
          if (number >= INT_MIN && number <= INT_MAX) values[key] = static_cast<int>(number);
          else Log::Warning("Settings store: skipped key \"" + key + "\": its integer is out of range");
          break;
        }
        case SQLITE_FLOAT: values[key] = static_cast<float>(sqlite3_column_double(select, 1)); break;
        default: Log::Warning("Settings store: skipped key \"" + key + "\": its value is of no known kind");
      }
    }
    sqlite3_finalize(select);
    // A loop that ended on anything but DONE hit an error midway. The statement is finalized first
    // on either outcome.
    if (step != SQLITE_DONE) return fail();
    if (readOnly) return database;

    if (sqlite3_prepare_v2(database->db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                           &database->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database->db, "DELETE FROM settings WHERE key = ?1", -1, &database->remove, nullptr) !=
            SQLITE_OK)
      return fail();
    return database;
  }

  // Runs a statement that returns no rows and makes it ready for reuse. Clearing the bindings also
  // drops the pointers to the caller's strings.
  bool Step(sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
  }

  // SQLITE_STATIC binds the caller's bytes without a copy; they need to last only until Step
  // returns. The value column has no declared type, so SQLite keeps each value's kind, and a float
  // of 1 comes back as a float rather than an int.
  bool Write(const std::string& key, const Value& value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto text = std::get_if<std::string>(&value))
      sqlite3_bind_text(upsert, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else if (auto number = std::get_if<int>(&value))
      sqlite3_bind_int(upsert, 2, *number);
    else
      sqlite3_bind_double(upsert, 2, std::get<float>(value));
    return Step(upsert);
  }

  bool Delete(const std::string& key) {
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Step(remove);
  }
};

namespace {

std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Use only with CurrentMutex held. The store made here has no path, so it lives in memory until
// the app installs another.
std::shared_ptr<SettingsStore>& CurrentStore() {
  static std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>();
  return store;
}

}  // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

// Gives a store in every outcome it handles, never null. What differs is database_: writable,
// read-only, or null with path_ set, which makes a later Save with changes report failure.
std::shared_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  auto store = std::make_shared<SettingsStore>();
  store->path_ = path;
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);

  OpenFailure failure;
  store->database_ = Database::Open(path, store->values_, failure);
  if (store->database_) return store;
  // Only a file judged broken is moved. A busy or unwritable one may hold a good save, so those
  // cases return before the code that sets it aside.
  switch (ClassifyOpenFailure(failure.code)) {
    case OpenProblem::InUse:
      Log::Error("Settings store: " + path.string() + " is in use (" + failure.reason +
                 "); starting with an empty store that is not saved");
      return store;
    case OpenProblem::CannotWrite: {
      // A full disk, a read-only file or folder, a file that will not open: the save in it is
      // fine and stays where it is. Shown when it can be read; never written this run.
      OpenFailure readFailure;
      // The second failure has its own variable, so the log and readOnlyReason keep the reason
      // that writing failed.
      store->database_ = Database::Open(path, store->values_, readFailure, true);
      if (store->database_) {
        store->database_->readOnlyReason = failure.reason;
        Log::Error("Settings store: cannot write " + path.string() + " (" + failure.reason +
                   "); it is read as it is and nothing is saved this run");
      } else {
        Log::Error("Settings store: cannot open " + path.string() + " (" + failure.reason +
                   "); it is left in place and the game runs on an empty store that is not saved");
      }
      return store;
    }
    case OpenProblem::FileBroken: break;
  }
  if (fs::exists(path, error) || fs::exists(path.string() + "-wal", error)) {
    // The log and shared-memory files belong to the old database, so they go with it rather than
    // sit beside the new one.
    fs::path aside = DataFolder::MoveAside(path, {"-wal", "-shm"});
    if (aside.empty()) {
      Log::Error("Settings store: cannot read " + path.string() + " (" + failure.reason +
                 ") nor move it aside; starting with an empty store that is not saved");
      return store;
    }
    Log::Error("Settings store: cannot read " + path.string() + " (" + failure.reason + "); moved it to " +
               aside.string() + " and starting with an empty store");
  }
  // The path is now free, so this creates a new database. values_ is empty at this point because
  // the failed Open cleared it.
  store->database_ = Database::Open(path, store->values_, failure);
  if (!store->database_)
    Log::Error("Settings store: cannot create " + path.string() + " (" + failure.reason +
               "); starting with an empty store that is not saved");
  return store;
}

SettingsStore::OpenProblem SettingsStore::ClassifyOpenFailure(int sqliteCode) {
  // Accepts primary and extended codes: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5,
  // SQLITE_BUSY.
  switch (sqliteCode & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return OpenProblem::FileBroken;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM: return OpenProblem::InUse;
    // Codes not listed count as unwritable, the choice that leaves the file where it is.
    default: return OpenProblem::CannotWrite;
  }
}

template <class T>
T SettingsStore::Get(std::string_view key, T defaultValue) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // Kinds are not converted: a key set as an int gives GetFloat its default.
  if (auto value = std::get_if<T>(&found->second)) return *value;
  return defaultValue;
}

// Marks the key as changed even when the new value equals the old one. Nothing reaches the file
// until Save.
void SettingsStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) values_.emplace(std::string(key), std::move(value));
  else found->second = std::move(value);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  // The key stays in dirty_ without a value in values_; Save reads that pair as a row to delete.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier changes need no record, since Save empties the table first. Keys set after this call
  // are recorded anew and written after the emptying.
  dirty_.clear();
  cleared_ = true;
}

// Returns true when there is nothing to write or a Transaction is holding saves back, so true
// inside a Transaction does not mean the data is on disk. After a failure dirty_ and cleared_ are
// kept, and the next Save tries the same changes again.
bool SettingsStore::Save() {
  std::lock_guard lock(mutex_);
  if (transactions_ > 0) return true;
  if (!cleared_ && dirty_.empty()) return true;
  if (!database_) {
    // A store without a path lives in memory only: its changes count as saved.
    if (path_.empty()) {
      dirty_.clear();
      cleared_ = false;
      return true;
    }
    Log::Error("Settings store: not saved, " + path_.string() + " could not be opened");
    return false;
  }
  Database& db = *database_;
  if (db.readOnly) {
    Log::Error("Settings store: not saved, " + path_.string() + " cannot be written (" + db.readOnlyReason + ")");
    return false;
  }
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up here, before any
  // row has changed.
  bool ok = db.Exec("BEGIN IMMEDIATE");
  if (ok && cleared_) ok = db.Exec("DELETE FROM settings");
  // After DeleteAll, then Set("a") and Set("b"), then DeleteKey("b"), the table is emptied, "a" is
  // written and "b" is passed over because its row is already gone. Without DeleteAll, "b" would
  // get a delete of its own.
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    auto found = values_.find(*key);
    if (found != values_.end()) ok = db.Write(*key, found->second);
    else if (!cleared_) ok = db.Delete(*key);
  }
  if (ok) ok = db.Exec("COMMIT");
  if (!ok) {
    // Taken before ROLLBACK, which would replace the connection's last error.
    std::string reason = db.Error();
    db.Exec("ROLLBACK");
    Log::Error("Settings store: save to " + path_.string() + " failed (" + reason + "); nothing of it was written");
    return false;
  }
  dirty_.clear();
  cleared_ = false;
  return true;
}

// Counts up, so transactions can nest. The store is held by reference and must outlive this
// object.
SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) {
  std::lock_guard lock(store_.mutex_);
  ++store_.transactions_;
}

// Only the destructor that brings the count to 0 saves. The inner block releases the mutex first
// because Save takes it again. Save's result is dropped here, so a failure shows only in the log.
SettingsStore::Transaction::~Transaction() {
  {
    std::lock_guard lock(store_.mutex_);
    if (--store_.transactions_ > 0) return;
  }
  store_.Save();
}

SettingsStore& SettingsStore::Current() {
  std::lock_guard lock(CurrentMutex());
  // The lock covers the lookup, not later use: the reference stays valid while some shared_ptr
  // still owns the store.
  return *CurrentStore();
}

std::shared_ptr<SettingsStore> SettingsStore::Install(std::shared_ptr<SettingsStore> store) {
  std::lock_guard lock(CurrentMutex());
  auto previous = CurrentStore();
  // A null store installs a new one in memory, without a path. The replaced store is returned
  // unsaved, so its pending changes are the caller's to save.
  CurrentStore() = store ? std::move(store) : std::make_shared<SettingsStore>();
  return previous;
}

}  // namespace engine
