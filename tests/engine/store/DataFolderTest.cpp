/*
 * Runs DataFolder against real files under a temporary directory that the first two tests each
 * make for themselves. Within a test the steps build on one another: the files written first are
 * what the later listings, deletions and refusals work on, so their order matters. Failures are
 * checked twice, by the return value and by the line a Log::Capture picks up while the call runs.
 * The last test changes state shared by the whole process, the environment and the installed
 * folder, and puts both back.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using engine::DataFolder;
using engine::DateTime;
using engine::Log;
using engine::LogLevel;

TEST(DataFolderTest, WritesReadsListsAndDeletesFiles) {
  TempDir dir;
  DataFolder folder(dir / "data");  // not there yet: the first write makes it
  EXPECT_FALSE(folder.Exists("LevelData.xml"));
  EXPECT_TRUE(folder.List("*.xml").empty());

  // The three leading bytes are the UTF-8 byte-order mark; the read below expects the text without
  // them.
  ASSERT_TRUE(folder.Write("LevelData.xml", "\xEF\xBB\xBF<GameData />"));
  ASSERT_TRUE(folder.Write("ShopPricesCar0.xml", "old"));
  ASSERT_TRUE(folder.Write("ShopPricesCar0.xml", "new"));
  // Empty content reads back as an empty string, while a file that is gone reads as no value.
  ASSERT_TRUE(folder.Write("Resources/DebugVersions.txt", ""));
  ASSERT_TRUE(folder.Write("notes.xml.txt", "x"));
  EXPECT_EQ(folder.ReadText("LevelData.xml"), "<GameData />");
  EXPECT_EQ(folder.ReadText("ShopPricesCar0.xml"), "new");
  EXPECT_EQ(folder.ReadText("Resources/DebugVersions.txt"), "");
  EXPECT_EQ(folder.PathOf("Resources/DebugVersions.txt"), dir / "data/Resources/DebugVersions.txt");
  // Only the files themselves: no temporary files left over, no folders.
  EXPECT_EQ(folder.List("*"), (std::vector<std::string>{"LevelData.xml", "ShopPricesCar0.xml", "notes.xml.txt"}));
  // The pattern has to match the whole name, so notes.xml.txt stays out.
  EXPECT_EQ(folder.List("*.xml"), (std::vector<std::string>{"LevelData.xml", "ShopPricesCar0.xml"}));
  EXPECT_EQ(folder.List("ShopPricesCar?.xml"), (std::vector<std::string>{"ShopPricesCar0.xml"}));

  EXPECT_TRUE(folder.Delete("LevelData.xml"));
  EXPECT_FALSE(folder.Delete("LevelData.xml"));
  EXPECT_FALSE(folder.Exists("LevelData.xml"));
  {
    Log::Capture log;
    EXPECT_FALSE(folder.ReadText("LevelData.xml").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
    // Resources is a folder with a file in it: the delete fails and the file survives.
    EXPECT_FALSE(folder.Delete("Resources"));
  }
  EXPECT_TRUE(folder.Exists("Resources/DebugVersions.txt"));

  // The file's own time, in UTC.
  auto path = folder.PathOf("ShopPricesCar0.xml");
  DateTime stamp = DateTime::FromParts(2021, 6, 1, 12, 30, 15, 250);
  // The access time is left alone; 250 ms goes in as 250,000,000 ns beside the whole seconds.
  timespec times[2] = {{0, UTIME_OMIT},
                       {static_cast<time_t>(stamp.ToUnixSeconds()), 250'000'000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path->c_str(), times, 0), 0);
  EXPECT_EQ(folder.LastWriteTimeUtc("ShopPricesCar0.xml"), stamp);
  EXPECT_FALSE(folder.LastWriteTimeUtc("missing.xml").has_value());
}

TEST(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  DataFolder folder(dir / "data");
  // This write also creates data, which must exist before the link can be made in it.
  ASSERT_TRUE(folder.Write("inside/a.xml", "a"));
  TempDir::Write(dir / "outside.xml", "secret");
  std::filesystem::create_symlink(dir.path(), dir / "data/link");

  for (const char* name : {"", "..", "../outside.xml", "inside/../../outside.xml", "inside/../a.xml", "/etc/passwd",
                           ".", "inside/", "link/outside.xml", "link"}) {
    Log::Capture log;
    EXPECT_FALSE(folder.PathOf(name).has_value()) << name;
    EXPECT_FALSE(folder.Write(name, "x")) << name;
    EXPECT_FALSE(folder.ReadText(name).has_value()) << name;
    EXPECT_FALSE(folder.Delete(name)) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data folder: refused the name")) << name;
  }
  EXPECT_EQ(TempDir::Read(dir / "outside.xml"), "secret");
  {
    Log::Capture log;
    EXPECT_TRUE(folder.List("../*").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
  }
  // Names that only look odd stay inside.
  EXPECT_TRUE(folder.Write("..hidden..xml", "ok"));
  EXPECT_TRUE(folder.Write("inside/./b.xml", "ok"));
  EXPECT_EQ(folder.ReadText("inside/b.xml"), "ok");
}

TEST(DataFolderTest, DefaultFolderFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer; saved later only tells unset from empty.
  std::string before = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(DataFolder::DefaultRoot("mygame"), "/somewhere/data/mygame");
  setenv("XDG_DATA_HOME", "relative", 1);
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_EQ(DataFolder::DefaultRoot("mygame"), std::filesystem::path(home) / ".local/share/mygame");
  }
  if (saved) setenv("XDG_DATA_HOME", before.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");

  auto mine = std::make_shared<DataFolder>("/tmp/x");
  auto previous = DataFolder::Install(mine);
  EXPECT_EQ(DataFolder::Current().root(), "/tmp/x");
  DataFolder::Install(previous);
}
