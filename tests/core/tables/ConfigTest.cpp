// Config::Load: content tables, the data-folder cache, and blank records for missing or bad tables.
#include <filesystem>

#include "core/tables/CarData.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "core/tables/ShopData.h"
#include "tests/core/TablesFixture.h"

namespace {

// The root has to be the record type's name, since Config::Load rejects a table with another root
// element.
std::string Doc(const std::string& root, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + body + "</" + root + ">";
}

std::string Shop(const std::string& name) { return Doc("ShopData", "<CarName>" + name + "</CarName>"); }

class ConfigTest : public TablesTest {
 protected:
  void WriteTable(const std::string& name, const std::string& text) { content_.Write("tables", name + ".xml", text); }
  // The flag is consulted at each load, so a test can switch it between two loads of the same
  // table.
  void UseCache(bool on) { ConfigSettings::Instance().useCache = on; }

  TempContent content_;
};

TEST_F(ConfigTest, CacheWinsOnlyWhileUseCacheIsSet) {
  WriteTable("ShopPricesCar2", Shop("content"));
  // The cached copy starts with a UTF-8 byte order mark, which the reader has to skip before the
  // XML declaration.
  WriteData("ShopPricesCar2.xml", "\xEF\xBB\xBF" + Shop("cached"));

  EXPECT_EQ(Config::Load<ShopData>("ShopPricesCar2").CarName, "content");
  UseCache(true);
  EXPECT_EQ(Config::Load<ShopData>("ShopPricesCar2").CarName, "cached");
  // The cached copy is found by the name without its folders; without a copy the content serves.
  WriteTable("Cars/CarSettings1", Doc("CarData", "<Ram><float>0.5</float></Ram>"));
  // Stored without the Cars folder, and with 2 where the content has 0.5, so the value read tells
  // which copy was used.
  WriteData("CarSettings1.xml", Doc("CarData", "<Ram><float>2</float></Ram>"));
  EXPECT_EQ(Config::Load<CarData>("Cars/CarSettings1").Ram, std::vector<float>{2});
  EXPECT_EQ(Config::Load<ShopData>("ShopPricesCar3").CarName, "");
  WriteTable("ShopPricesCar4", Shop("content four"));
  EXPECT_EQ(Config::Load<ShopData>("ShopPricesCar4").CarName, "content four");
}

// The linked file has one pack and the content's table two, so a size of 2 proves that the load
// fell back to the content. The link's own name lies inside the data folder; it is the target it
// leads to that gets it refused.
TEST_F(ConfigTest, CachedCopyLeadingOutOfTheDataFolderIsRefused) {
  TempDir outside;
  TempDir::Write(outside / "LevelData.xml", Doc("GameData", "<packs><PackData /></packs>"));
  std::filesystem::create_symlink(outside / "LevelData.xml", data_ / "LevelData.xml");
  WriteTable("LevelData", Doc("GameData", "<packs><PackData /><PackData /></packs>"));
  UseCache(true);

  EXPECT_EQ(Config::Load<GameData>("LevelData").packs.size(), 2u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "leads outside the folder"));
}

// Covers broken XML, a wrong root, a number with a decimal comma and an unknown mission name. In
// the last two the packs element has already been entered when the error occurs, and the record
// still comes back without packs.
TEST_F(ConfigTest, MalformedTableIsBlankAndReportedWithFileAndPlace) {
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {"<GameData><packs><PackData>", "not well-formed"},
      {"<ShopData />", "root element <ShopData> where <GameData> was expected"},
      {"<GameData><packs><PackData><levels><LevelData><target>1,5</target></LevelData></levels></PackData></packs>"
       "</GameData>",
       "/GameData/packs/PackData/levels/LevelData/target"},
      {"<GameData><packs><PackData><levels><LevelData><mission>Boss</mission></LevelData></levels></PackData>"
       "</packs></GameData>",
       "mission"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    WriteTable("LevelData", c.text);
    EXPECT_TRUE(Config::Load<GameData>("LevelData").packs.empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "LevelData.xml"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.place)) << Problems();
  }
  // A malformed cached copy is reported under its own path.
  log_.Clear();
  // The content's table is still the malformed one of the last case, so the blank result alone
  // would not tell the two apart; the full path in the log shows that the cached copy was read.
  WriteData("LevelData.xml", "<GameData>");
  UseCache(true);
  EXPECT_TRUE(Config::Load<GameData>("LevelData").packs.empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, (data_ / "LevelData.xml").string())) << Problems();
}

// The array sizes of 6 and 8 come from ShopData's constructor, so code that indexes the lists
// finds entries even without a table. A missing table is a warning, while a name that climbs out
// of the tables folder is an error.
TEST_F(ConfigTest, MissingTableIsBlankWithItsConstructorArrays) {
  ShopData shop = Config::Load<ShopData>("ShopPricesCar9");
  EXPECT_EQ(shop.Armor.size(), 6u);
  EXPECT_EQ(shop.Colors.size(), 8u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "ShopPricesCar9.xml"));
  log_.Clear();
  EXPECT_TRUE(Config::Load<GameData>("../settings/ConfigSettings").packs.empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "leaves the tables folder"));
}

// An element that is present replaces the constructor's list and is not appended to it: two Ram
// entries give a size of 2, not 4 + 2. An absent element leaves the list alone, hence four zero
// Ram values and six rockets for the first car.
TEST_F(ConfigTest, ElementsPresentReplaceTheConstructorValues) {
  WriteTable("CarSettings0", Doc("CarData", "<Health><float>1E-05</float></Health>"));
  WriteTable("CarSettings1", Doc("CarData", "<Ram><float>0.5</float><float>0.25</float></Ram>"
                                            "<Rockets><Rocket xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/"
                                            "XMLSchema-instance\" /><Rocket><number>2</number></Rocket></Rockets>"));
  CarData noRam = Config::Load<CarData>("CarSettings0");
  EXPECT_EQ(noRam.Ram, std::vector<float>(4, 0.0f));
  EXPECT_EQ(noRam.Health, std::vector<float>{1e-05f});
  EXPECT_EQ(noRam.Rockets.size(), 6u);
  CarData twoRams = Config::Load<CarData>("CarSettings1");
  EXPECT_EQ(twoRams.Ram, (std::vector<float>{0.5f, 0.25f}));
  ASSERT_EQ(twoRams.Rockets.size(), 2u);
  // A nil element keeps its place in the list as a null pointer, so the next rocket stays at index
  // 1 and users have to test entries before following them.
  EXPECT_FALSE(twoRams.Rockets[0]);
  EXPECT_EQ(twoRams.Rockets[1]->number, 2.0f);

  WriteTable("LevelData", Doc("GameData", "<packs><PackData><levels><LevelData><mission>KillBoss</mission>"
                                          "</LevelData></levels></PackData></packs>"));
  EXPECT_EQ(Config::Load<GameData>("LevelData").packs[0].levels[0].mission, LevelData::Mission::KillBoss);
  EXPECT_EQ(static_cast<int>(LevelData::Mission::KillBoss), 4);
  EXPECT_EQ(Problems(), "");
}

}  // namespace

namespace {

// A price, reward or count that reads but is negative takes 0, with a warning naming the file and
// the field; a reward past what a purse holds is cut to the most that converts to coins.
TEST_F(ConfigTest, NegativePricesAndRewardsTakeZeroWithAWarning) {
  WriteTable("ShopPricesCar0", Doc("ShopData", "<CarPrice>-1</CarPrice><Engine><int>0</int><int>-500</int>"
                                               "<int>-2147483648</int><int>700</int></Engine>"));
  const ShopData shop = Config::Load<ShopData>("ShopPricesCar0");
  EXPECT_EQ(shop.CarPrice, 0);
  EXPECT_EQ(shop.Engine, (std::vector<int>{0, 0, 0, 700}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "ShopPricesCar0.xml: Engine entry 1 is -500, outside 0 … "));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "ShopPricesCar0.xml: CarPrice is -1"));
  // Three warnings: CarPrice and the Engine entries at 1 and 2. The 0 at index 0 is in range and
  // passes silently. List entries are counted from 0, whereas packs and levels in the messages
  // below are counted from 1.
  EXPECT_EQ(log_.Count("ShopPricesCar0.xml: "), 3u);

  WriteTable("LevelData", Doc("GameData", "<packs><PackData><levels><LevelData><target>-3</target>"
                                          "<reward>-150</reward></LevelData><LevelData><reward>3e38</reward>"
                                          "<target>12</target></LevelData></levels></PackData></packs>"));
  const GameData levels = Config::Load<GameData>("LevelData");
  EXPECT_EQ(levels.packs[0].levels[0].reward, 0.0f);
  EXPECT_EQ(levels.packs[0].levels[0].target, 0.0f);
  // The largest float that still fits a 32-bit int. Floats of this size are 128 apart, so the next
  // one is 2147483648, one more than an int can hold.
  EXPECT_EQ(levels.packs[0].levels[1].reward, 2147483520.0f);
  EXPECT_EQ(levels.packs[0].levels[1].target, 12.0f);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "LevelData.xml: pack 1 level 2 reward is 3E+38"));
}

}  // namespace
