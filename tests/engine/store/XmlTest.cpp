/*
 * Checks the XML reader and writer on records that list their own fields. Each record has a Fields
 * template that hands a visitor every name with its member, and that one list serves both
 * directions. Everything and Changed() feed the round trip, with ExpectSame comparing field by
 * field; PackInfo pins the exact text written and is the target for most of the hand-made input.
 * Reading starts from a default-constructed record and lays the text over it, so the member
 * initialisers are part of what the tests expect. Failed reads are judged by fragments of their
 * error message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/xml/Xml.h"

using engine::DateTime;
using engine::Xml;

namespace {

enum class Mission { Coins, Kills, Flips };

// XmlName is the element name used where no field name applies: as a root, as an array item and
// within ArrayOfLevelInfo.
struct LevelInfo {
  static constexpr std::string_view XmlName = "LevelInfo";
  bool isOpen = false;
  bool isComplete = false;
  bool operator==(const LevelInfo&) const = default;
  template <class V>
  void Fields(V& v) {
    v("isOpen", isOpen);
    v("isComplete", isComplete);
  }
};

// Has no XmlName: it appears only as a field here, and the field's name becomes the element. The
// title's default of "rookie" is what the nested-record check looks for.
struct Stats {
  int kills = 0;
  std::string title = "rookie";
  bool operator==(const Stats&) const = default;
  template <class V>
  void Fields(V& v) {
    v("kills", kills);
    v("title", title);
  }
};

// One field of every kind the saves and tables use.
struct Everything {
  static constexpr std::string_view XmlName = "Everything";
  bool flag = true;
  int count = -5;
  // Above 127, so a value passed through a signed byte would come back wrong.
  uint8_t pack = 200;
  float ratio = 0.1f;
  float tiny = 1e-05f;
  // NaN never equals itself, which is why ExpectSame treats this field apart.
  float notANumber = std::numeric_limits<float>::quiet_NaN();
  double precise = 1.0 / 3.0;
  // Markup characters and a carriage return: XML parsers turn a raw CR LF into a single LF, so the
  // CR survives only if it is written escaped.
  std::string text = "a <b> & \"c\"\r\n\tend";
  std::string empty;
  // A null string is left out of the text and so reads back as the constructor's value, which has
  // to be null as well for the round trip to hold.
  std::optional<std::string> nullText;
  std::optional<std::string> emptyText = std::string();
  // The added ticks give a fraction finer than the milliseconds FromParts takes.
  DateTime when = DateTime(DateTime::FromParts(2019, 1, 14, 13, 5, 9).ticks() + 1234567);
  Mission mission = Mission::Flips;
  Stats stats{12, "ace"};
  std::optional<Stats> noStats;
  std::optional<Stats> someStats = Stats{3, ""};
  // vector<bool> hands out proxies instead of bool references, so its items cannot be bound like
  // those of other vectors.
  std::vector<bool> flags{true, false, true};
  std::vector<int> numbers{1, -2, 2147483647};
  std::vector<std::string> words{"one", "", "three"};
  std::vector<float> floats{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e20f};
  // A null item must keep its place, or the items after it would move up.
  std::vector<std::optional<LevelInfo>> levels{LevelInfo{true, false}, std::nullopt, LevelInfo{true, true}};
  std::vector<std::optional<std::string>> maybeWords{"a", std::nullopt, ""};
  std::optional<std::vector<int>> noArray;
  std::vector<std::vector<int>> grid{{1, 2}, {}};

  // A new field needs a line here, a non-default value in Changed() and a line in ExpectSame. With
  // its default alone, a field forgotten here would still seem to round-trip, as the fresh record
  // holds the same value.
  template <class V>
  void Fields(V& v) {
    v("flag", flag);
    v("count", count);
    v("pack", pack);
    v("ratio", ratio);
    v("tiny", tiny);
    v("notANumber", notANumber);
    v("precise", precise);
    v("text", text);
    v("empty", empty);
    v("nullText", nullText);
    v("emptyText", emptyText);
    v("when", when);
    v("mission", mission);
    v("stats", stats);
    v("noStats", noStats);
    v("someStats", someStats);
    v("flags", flags);
    v("numbers", numbers);
    v("words", words);
    v("floats", floats);
    v("levels", levels);
    v("maybeWords", maybeWords);
    v("noArray", noArray);
    v("grid", grid);
  }
};

// Starts with values other than the defaults a fresh Everything has, so a round trip shows each field.
Everything Changed() {
  Everything e;
  e.flag = false;
  // The lowest int has no positive counterpart, so parsing digits first and negating afterwards
  // would overflow.
  e.count = std::numeric_limits<int>::min();
  e.pack = 255;
  e.ratio = -2.5e-7f;
  e.tiny = 3.4028235e38f;
  e.precise = 0.1;
  // Outer spaces, a control character that XML 1.0 does not allow and a non-ASCII letter all have
  // to come back unchanged. The space after \x01 also ends the escape.
  e.text = "  spaced  \x01 ü";
  e.empty = "";
  e.nullText = std::nullopt;
  e.emptyText = std::string();
  e.when = DateTime::FromParts(2030, 12, 31, 23, 59, 59, 500);
  e.mission = Mission::Kills;
  e.stats = {-1, ""};
  e.someStats = Stats{9, "z"};
  e.noStats = Stats{4, "x"};
  // The default holds three flags, so the empty array must be written and must clear them on
  // reading.
  e.flags = {};
  e.numbers = {0};
  // An item of one space has to survive, though white space between elements is skipped.
  e.words = {"", " "};
  e.levels = {std::nullopt, LevelInfo{false, true}};
  e.maybeWords = {std::nullopt};
  // Empty, not null: the two must stay distinct.
  e.noArray = std::vector<int>{};
  e.grid = {{}, {5}};
  return e;
}

void ExpectSame(const Everything& a, const Everything& b) {
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.pack, b.pack);
  EXPECT_EQ(a.ratio, b.ratio);
  EXPECT_EQ(a.tiny, b.tiny);
  EXPECT_EQ(std::isnan(a.notANumber), std::isnan(b.notANumber));
  if (!std::isnan(a.notANumber)) {
    EXPECT_EQ(a.notANumber, b.notANumber);
  }
  EXPECT_EQ(a.precise, b.precise);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.empty, b.empty);
  EXPECT_EQ(a.nullText, b.nullText);
  EXPECT_EQ(a.emptyText, b.emptyText);
  EXPECT_EQ(a.when, b.when);
  EXPECT_EQ(a.mission, b.mission);
  EXPECT_EQ(a.stats, b.stats);
  EXPECT_EQ(a.noStats, b.noStats);
  EXPECT_EQ(a.someStats, b.someStats);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.numbers, b.numbers);
  EXPECT_EQ(a.words, b.words);
  EXPECT_EQ(a.floats, b.floats);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_EQ(a.maybeWords, b.maybeWords);
  EXPECT_EQ(a.noArray, b.noArray);
  EXPECT_EQ(a.grid, b.grid);
}

// Its field order is the element order in the expected text below. The non-empty defaults let the
// reading test tell a missing element, which keeps them, from an empty one, which clears them.
struct PackInfo {
  static constexpr std::string_view XmlName = "PackInfo";
  bool isOpen = false;
  std::string caption;
  std::optional<std::string> note;
  DateTime opened = DateTime::FromParts(2019, 1, 14);
  float speed = 1.5f;
  Mission mission = Mission::Coins;
  std::vector<std::optional<LevelInfo>> _level{LevelInfo{true, false}, std::nullopt};
  std::vector<int> scores{3, -1};
  std::vector<bool> empty;
  template <class V>
  void Fields(V& v) {
    v("isOpen", isOpen);
    v("caption", caption);
    v("note", note);
    v("opened", opened);
    v("speed", speed);
    v("mission", mission);
    v("_level", _level);
    v("scores", scores);
    v("empty", empty);
  }
};

}  // namespace

// Mission is written and read by these member names, not by number: Coins gives
// <mission>Coins</mission>, and an unlisted name such as Swim is an error.
ENGINE_ENUM(Mission, Coins, Kills, Flips);

TEST(XmlTest, EveryFieldKindRoundTrips) {
  for (const Everything& original : {Everything(), Changed()}) {
    std::string text = Xml::Serialize(original);
    auto back = Xml::Deserialize<Everything>(text);
    ASSERT_TRUE(back) << back.error() << "\n" << text;
    ExpectSame(original, *back);
    // Writing the result again also catches a field that ExpectSame does not compare.
    EXPECT_EQ(Xml::Serialize(*back), text);
  }
}

TEST(XmlTest, WritesTheSerializerForm) {
  // The null note has no element at all, while the null item in _level is written with xsi:nil to
  // hold its place. Empty strings and empty arrays become self-closed elements, and no newline
  // follows the root.
  const char* expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<PackInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
      "  <isOpen>false</isOpen>\n"
      "  <caption />\n"
      "  <opened>2019-01-14T00:00:00</opened>\n"
      "  <speed>1.5</speed>\n"
      "  <mission>Coins</mission>\n"
      "  <_level>\n"
      "    <LevelInfo>\n"
      "      <isOpen>true</isOpen>\n"
      "      <isComplete>false</isComplete>\n"
      "    </LevelInfo>\n"
      "    <LevelInfo xsi:nil=\"true\" />\n"
      "  </_level>\n"
      "  <scores>\n"
      "    <int>3</int>\n"
      "    <int>-1</int>\n"
      "  </scores>\n"
      "  <empty />\n"
      "</PackInfo>";
  EXPECT_EQ(Xml::Serialize(PackInfo()), expected);

  // A root array has no field to name it, so its name comes from the item type; whether the items
  // may be null makes no difference.
  std::vector<LevelInfo> array{LevelInfo{}};
  EXPECT_EQ(Xml::Serialize(array),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ArrayOfLevelInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <LevelInfo>\n"
            "    <isOpen>false</isOpen>\n"
            "    <isComplete>false</isComplete>\n"
            "  </LevelInfo>\n"
            "</ArrayOfLevelInfo>");
  EXPECT_EQ(Xml::TypeName<std::vector<std::optional<LevelInfo>>>(), "ArrayOfLevelInfo");
  EXPECT_EQ(Xml::TypeName<std::vector<int>>(), "ArrayOfInt");
  EXPECT_EQ(Xml::TypeName<std::vector<bool>>(), "ArrayOfBoolean");
  EXPECT_EQ(Xml::TypeName<uint8_t>(), "unsignedByte");
}

TEST(XmlTest, ReadsDefaultsUnderWhatIsPresent) {
  // No declaration, a byte-order mark, odd whitespace, elements out of order, unknown ones (one
  // with a field's name nested deeper), a repeated field (the first wins) and a missing rest.
  const std::string text =
      "\xEF\xBB\xBF<PackInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<scores><int> 7 </int><string>x</string><int>8</int></scores>\r\n\t"
      "<unknown><isOpen>false</isOpen><deeper><x/></deeper></unknown>"
      "<isOpen>\n true \n</isOpen><isOpen>false</isOpen>"
      "<mission>Kills</mission>"
      "<_level><LevelInfo><isComplete>true</isComplete></LevelInfo><LevelInfo xsi:nil='true'/>"
      "<LevelInfo xsi:nil=\"true\"></LevelInfo></_level>"
      "<opened>2020-02-29T10:20:30.5</opened>"
      "</PackInfo>";
  auto pack = Xml::Deserialize<PackInfo>(text);
  ASSERT_TRUE(pack) << pack.error();
  // The false inside <unknown> and the second <isOpen> are both ignored, and the white space
  // around true is trimmed.
  EXPECT_TRUE(pack->isOpen);
  EXPECT_EQ(pack->mission, Mission::Kills);
  // The <string> item between the two numbers is skipped, not reported.
  EXPECT_EQ(pack->scores, (std::vector<int>{7, 8}));  // replaced by exactly the items read
  ASSERT_EQ(pack->_level.size(), 3u);
  EXPECT_EQ(pack->_level[0], (LevelInfo{false, true}));  // a record present is built anew
  EXPECT_FALSE(pack->_level[1].has_value());
  EXPECT_FALSE(pack->_level[2].has_value());
  EXPECT_EQ(pack->opened, DateTime(DateTime::FromParts(2020, 2, 29, 10, 20, 30, 500)));
  EXPECT_EQ(pack->caption, "");
  EXPECT_FALSE(pack->note.has_value());
  EXPECT_EQ(pack->speed, 1.5f);  // missing: the constructor's value

  // An array element with no items empties the array; numbers in the invariant exponent form read.
  auto empty = Xml::Deserialize<PackInfo>("<PackInfo><scores/><_level></_level><speed>1E-05</speed></PackInfo>");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->scores.empty());
  EXPECT_TRUE(empty->_level.empty());
  EXPECT_EQ(empty->speed, 1e-05f);

  // A nested record in the text starts from its own constructor, not from the one its owner set up.
  auto nested = Xml::Deserialize<Everything>("<Everything><stats><kills>5</kills></stats></Everything>");
  ASSERT_TRUE(nested) << nested.error();
  // The owner sets {12, "ace"}; the text gives only kills, so title falls back to Stats' own
  // "rookie".
  EXPECT_EQ(nested->stats, (Stats{5, "rookie"}));
  EXPECT_EQ(Everything().stats, (Stats{12, "ace"}));

  // The UTC marker of a date and time, and UTF-16 text with its byte-order mark.
  auto utc = Xml::Deserialize<PackInfo>("<PackInfo><opened>2019-01-14T00:00:00Z</opened></PackInfo>");
  ASSERT_TRUE(utc) << utc.error();
  EXPECT_EQ(utc->opened, DateTime::FromParts(2019, 1, 14));
  std::string utf16 = "\xFF\xFE";
  // In little-endian UTF-16 each ASCII character is its own byte followed by a zero byte.
  for (char c : std::string("<PackInfo><isOpen>true</isOpen></PackInfo>")) utf16 += {c, '\0'};
  auto wide = Xml::Deserialize<PackInfo>(utf16);
  ASSERT_TRUE(wide) << wide.error();
  EXPECT_TRUE(wide->isOpen);
}

TEST(XmlTest, ReportsTextThatDoesNotRead) {
  // Each error is a fragment to be found in the message. Item indexes in a path count from zero:
  // the oversized number is the second <int>, hence int[1].
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no root element"},
      {"   \n", "no root element"},
      {"not xml at all", "no root element"},
      {"<PackInfo>", "not well-formed"},
      {"<PackInfo><isOpen>true</PackInfo>", "not well-formed"},
      {"<PackInfo></PackInfo><PackInfo></PackInfo>", "more than one root"},
      {"<LevelInfo></LevelInfo>", "root element <LevelInfo> where <PackInfo>"},
      {"<PackInfo><isOpen>yes</isOpen></PackInfo>", "/PackInfo/isOpen: expected true or false"},
      {"<PackInfo><scores><int>1</int><int>99999999999</int></scores></PackInfo>", "/PackInfo/scores/int[1]"},
      {"<PackInfo><scores><int></int></scores></PackInfo>", "expected an integer"},
      {"<PackInfo><speed>1,5</speed></PackInfo>", "expected a number"},
      {"<PackInfo><mission>Swim</mission></PackInfo>", "expected a member name"},
      {"<PackInfo><opened>2019-02-30T00:00:00</opened></PackInfo>", "expected a date and time"},
      {"<PackInfo><opened>2019-01-14T00:00:00+02:00</opened></PackInfo>", "expected a date and time"},
      {"<PackInfo><_level><LevelInfo><isOpen>2</isOpen></LevelInfo></_level></PackInfo>", "/PackInfo/_level/LevelInfo/isOpen"},
  };
  for (const auto& c : cases) {
    auto result = Xml::Deserialize<PackInfo>(c.text);
    EXPECT_FALSE(result) << c.text;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.text << " gave: " << result.error();
  }
  // One above the largest unsigned byte, 255; the message names the XML type.
  auto byte = Xml::Deserialize<Everything>("<Everything><pack>256</pack></Everything>");
  EXPECT_FALSE(byte);
  EXPECT_NE(byte.error().find("unsignedByte"), std::string::npos) << byte.error();

  // The error quotes a short prefix of the value, escaped, however long and odd the value is.
  auto huge = Xml::Deserialize<PackInfo>("<PackInfo><isOpen>\"\t" + std::string(1 << 20, 'y') + "</isOpen></PackInfo>");
  EXPECT_LT(huge.error().size(), 200u);
  EXPECT_NE(huge.error().find(R"(found "\"\tyyy)"), std::string::npos) << huge.error();
  // The size counts the raw value before escaping: 1,048,576 letters plus the quote and the tab
  // make 1,048,578.
  EXPECT_NE(huge.error().find("(1048578 bytes)"), std::string::npos) << huge.error();
}
