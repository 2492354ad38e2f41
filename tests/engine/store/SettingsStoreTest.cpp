#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;

TEST(SettingsStoreTest, KeysHoldOneValueOfOneKind) {
  SettingsStore store;
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins"), 0);
  EXPECT_EQ(store.GetInt("coins", 7), 7);
  EXPECT_EQ(store.GetString("name", "none"), "none");
  EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);

  store.SetInt("coins", 120);
  store.SetString("name", "");
  store.SetFloat("volume", 0.1f);
  EXPECT_TRUE(store.HasKey("coins"));
  EXPECT_TRUE(store.HasKey("name"));
  EXPECT_EQ(store.GetInt("coins", 7), 120);
  EXPECT_EQ(store.GetString("name", "none"), "");
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  // Read as another kind: the default.
  EXPECT_EQ(store.GetString("coins", "x"), "x");
  EXPECT_EQ(store.GetFloat("coins", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  // Writing another kind replaces the value.
  store.SetString("coins", "many");
  EXPECT_EQ(store.GetString("coins"), "many");
  EXPECT_EQ(store.GetInt("coins", -1), -1);

  store.DeleteKey("coins");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_TRUE(store.HasKey("volume"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_FALSE(store.HasKey("name"));
  EXPECT_TRUE(store.Save());

  // The static store is an in-memory one until the app installs its own.
  auto mine = std::make_shared<SettingsStore>();
  auto before = SettingsStore::Install(mine);
  SettingsStore::Current().SetInt("Rated", -5);
  EXPECT_EQ(mine->GetInt("Rated"), -5);
  EXPECT_EQ(SettingsStore::Install(before), mine);
}

TEST(SettingsStoreTest, SaveWritesChangesAndDeletionsToTheFile) {
  TempDir dir;
  const auto path = dir / "nested/settings.db";
  const std::string odd = "it's \"quoted\"; DROP TABLE settings; --\n\xC3\xBC";
  {
    auto store = SettingsStore::Open(path);
    store->SetString("ProgressManager+Game+p_game", "<Game />");
    store->SetInt("coins", -2147483647 - 1);
    store->SetFloat("volume", 0.3f);
    store->SetString(odd, odd);
    store->SetString("gone", "soon");
    store->SetString("blank", "");
    ASSERT_TRUE(store->Save());
    store->DeleteKey("gone");
    store->SetInt("unsaved", 1);  // never saved: lost with the store
  }
  {
    auto store = SettingsStore::Open(path);
    EXPECT_EQ(store->GetString("ProgressManager+Game+p_game"), "<Game />");
    EXPECT_EQ(store->GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("volume"), 0.3f);
    EXPECT_EQ(store->GetString(odd), odd);
    EXPECT_TRUE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("blank", "default"), "");
    EXPECT_FALSE(store->HasKey("unsaved"));
    store->DeleteKey("gone");
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = SettingsStore::Open(path);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(store->HasKey("coins"));
    // Delete-all, then a new key: only the new key is left after the save.
    store->DeleteAll();
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
  }
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("fresh"), 1);
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey(odd));
}

// Inside a transaction the saves of its writers reach the file only when the outermost one ends.
TEST(SettingsStoreTest, ATransactionSavesItsWritesInOneCommitAtItsEnd) {
  TempDir dir;
  const auto path = dir / "settings.db";
  auto store = SettingsStore::Open(path);
  auto onDisk = [&](const char* key) { return SettingsStore::Open(path)->GetInt(key, -1); };
  {
    SettingsStore::Transaction outer(*store);
    store->SetInt("coins", 100);
    EXPECT_TRUE(store->Save());
    {
      SettingsStore::Transaction inner(*store);
      store->SetInt("level", 2);
      EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(onDisk("coins"), -1) << "an inner end does not commit";
    EXPECT_EQ(onDisk("level"), -1);
    store->SetInt("day", 3);  // no Save of its own: the end saves it too
  }
  EXPECT_EQ(onDisk("coins"), 100);
  EXPECT_EQ(onDisk("level"), 2);
  EXPECT_EQ(onDisk("day"), 3);
  store->SetInt("coins", 5);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(onDisk("coins"), 5) << "after the end a save writes at once again";
}

TEST(SettingsStoreTest, AFailedSaveKeepsItsChangesForTheNext) {
  TempDir dir;
  const auto path = dir / "settings.db";
  auto store = SettingsStore::Open(path);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());

  // Another connection takes the table away, so the next save cannot write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("a", 2);
  store->SetInt("b", 3);
  {
    Log::Capture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings store: save to"));
  }
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->Save());
  store.reset();
  store = SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("a"), 2);
  EXPECT_EQ(store->GetInt("b"), 3);
}

TEST(SettingsStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const std::string& junk : {std::string(4096, 'x'), std::string("SQLite format 3") + std::string(2000, '\0')}) {
    TempDir dir;
    const auto path = dir / "settings.db";
    TempDir::Write(path, junk);
    Log::Capture log;
    auto store = SettingsStore::Open(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read " + path.string()));
    EXPECT_FALSE(store->HasKey("anything"));

    std::filesystem::path aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("settings.db.broken-")) aside = entry.path();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(TempDir::Read(aside), junk);
    EXPECT_TRUE(log.Contains(aside.string()));

    store->SetString("k", "v");
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(SettingsStore::Open(path)->GetString("k"), "v");
  }
}

TEST(SettingsStoreTest, OnlyAFileThatIsNoDatabaseOrCorruptIsMovedAside) {
  using Problem = SettingsStore::OpenProblem;
  struct Case {
    int code;
    Problem problem;
  } cases[] = {
      {SQLITE_NOTADB, Problem::FileBroken},     {SQLITE_CORRUPT, Problem::FileBroken},
      {SQLITE_CORRUPT_INDEX, Problem::FileBroken},
      {SQLITE_BUSY, Problem::InUse},            {SQLITE_LOCKED, Problem::InUse},
      {SQLITE_NOMEM, Problem::InUse},
      {SQLITE_FULL, Problem::CannotWrite},      {SQLITE_READONLY, Problem::CannotWrite},
      {SQLITE_READONLY_DBMOVED, Problem::CannotWrite}, {SQLITE_CANTOPEN, Problem::CannotWrite},
      {SQLITE_IOERR_WRITE, Problem::CannotWrite}, {SQLITE_PERM, Problem::CannotWrite},
      {SQLITE_ERROR, Problem::CannotWrite},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsStore::ClassifyOpenFailure(c.code), c.problem) << c.code;

  // Something in the database's place that cannot be opened stays there, untouched.
  TempDir dir;
  const auto path = dir / "settings.db";
  std::filesystem::create_directory(path);
  TempDir::Write(path / "keep", "mine");
  Log::Capture log;
  auto store = SettingsStore::Open(path);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "left in place"));
  EXPECT_EQ(TempDir::Read(path / "keep"), "mine");
  store->SetInt("coins", 5);
  EXPECT_FALSE(store->Save());
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("settings.db.broken-")) << entry.path();
}

// No file may grow, as on a full disk: a save in rollback-journal form cannot even switch to WAL.
// It is read as it is and left alone; saves fail with a clear error.
TEST(SettingsStoreTest, ASaveThatCannotBeWrittenIsReadAndKept) {
  TempDir dir;
  const auto path = dir / "settings.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) "
                           "WITHOUT ROWID; INSERT INTO settings VALUES('coins', 1234)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string before = TempDir::Read(path);
  Log::Capture log;
  std::shared_ptr<SettingsStore> store;
  {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto handler = signal(SIGXFSZ, SIG_IGN);
    rlimit full{0, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    store = SettingsStore::Open(path);
    EXPECT_EQ(store->GetInt("coins"), 1234);
    store->SetInt("coins", 1);
    EXPECT_FALSE(store->Save());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write " + path.string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved"));
  store.reset();
  EXPECT_EQ(TempDir::Read(path), before);
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("coins"), 1234);
}

// A child process saves the same keys over and over, each save with a new generation, and is
// killed at random moments; each time the reopened file holds every key of one single save, and
// no save that had returned is lost. The file may hold one save more than the child reported (it
// was killed between the commit and the report), so each round's baseline is what the file holds.
// Kills are cheap in an optimised build, so it runs many more of them there.
TEST(SettingsStoreTest, AKilledSaveNeverLeavesATornFile) {
#ifdef NDEBUG
  constexpr int kKills = 120;
#else
  constexpr int kKills = 24;
#endif
  TempDir dir;
  const auto path = dir / "settings.db";
  constexpr int kKeys = 200;
  auto key = [](int i) { return "key" + std::to_string(i); };
  auto value = [](int generation, int i) {
    return std::to_string(generation) + ":" + std::to_string(i) + ":" + std::string(100, 'p');
  };
  {
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < kKeys; ++i) store->SetString(key(i), value(0, i));
    store->SetInt("generation", 0);
    ASSERT_TRUE(store->Save());
  }

  std::mt19937 random(20260307);
  int inFile = 0;    // the generation the file held after the last round
  int reports = 0;   // saves the children reported as returned, over all rounds
  int torn = 0;
  for (int round = 0; round < kKills; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      auto store = SettingsStore::Open(path);
      int generation = store->GetInt("generation", -1);
      for (;;) {
        ++generation;
        for (int i = 0; i < kKeys; ++i) store->SetString(key(i), value(generation, i));
        store->SetInt("generation", generation);
        if (!store->Save()) _exit(3);
        if (write(pipeEnds[1], &generation, sizeof generation) != sizeof generation) _exit(4);
      }
    }
    close(pipeEnds[1]);
    // Let a few saves through (sometimes none: a kill while opening), then kill at a random moment.
    int reported = inFile;
    int saves = std::uniform_int_distribution<int>(0, 3)(random);
    for (int n = 0, generation; n < saves && read(pipeEnds[0], &generation, sizeof generation) == sizeof generation; ++n)
      reported = generation, ++reports;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 4000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (int generation; read(pipeEnds[0], &generation, sizeof generation) == sizeof generation;)
      reported = generation, ++reports;
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;

    auto store = SettingsStore::Open(path);
    int generation = store->GetInt("generation", -1);
    EXPECT_GE(generation, reported) << "round " << round;
    EXPECT_LE(generation, reported + 1) << "round " << round;
    bool whole = true;
    for (int i = 0; i < kKeys && whole; ++i) whole = store->GetString(key(i)) == value(generation, i);
    torn += !whole;
    inFile = generation;
  }
  EXPECT_EQ(torn, 0) << "of " << kKills << " kills";
  EXPECT_GT(reports, kKills) << "most rounds let saves through";
}
