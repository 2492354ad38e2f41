// Moving configuration files between the developer's server and the data folder: the prepared
// FTP request, the listing parser, and a transfer against a local FTP server.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/ConfigSettings.h"
#include "engine/net/Transfer.h"
#include "tests/core/TablesFixture.h"
#include "tests/support/net/LocalFtpServer.h"

namespace {

using Detail = ConfigSettings::FTPListDetail;
using engine::DateTime;
namespace net = engine::net;

// Gives each test a content asset with an empty address and a clock held at 15 June 2026, which
// supplies the year for listing lines that carry none.
class ConfigFileTransferTest : public TablesTest {
 protected:
  ConfigFileTransferTest() {
    content_.Write("settings", "ConfigSettings.json", R"({"httpAddress": "", "username": "quorva_ftp"})");
  }
  /// The developer's own account setting.
  void Account(const std::string& address, const std::string& user, const std::string& password) {
    // The parts go into the JSON unescaped, so a quote or backslash in them would break the file.
    WriteData("dev-account.json", R"({"httpAddress": ")" + address + R"(", "username": ")" + user +
                                      R"(", "password": ")" + password + R"("})");
    // Settings already loaded are dropped, so the next Instance() reads the account just written.
    ConfigSettings::Reset();
  }

  TempContent content_;
  testing_support::ClockSwap clock_{std::make_shared<testing_support::FakeClock>(DateTime::FromParts(2026, 6, 15, 9))};
};

// The scheme becomes ftp, the port is dropped, and exactly one slash joins path and file.
TEST_F(ConfigFileTransferTest, ARequestGoesToTheServerAddressByFtpOnTheDevelopersAccount) {
  struct Case {
    const char* address;
    const char* file;
    const char* url;
  };
  const Case cases[] = {
      {"http://configs.example.com/gravelrush/", "LevelData.xml", "ftp://configs.example.com/gravelrush/LevelData.xml"},
      {"https://configs.example.com:8443/a/b/", "c/Shop.xml", "ftp://configs.example.com/a/b/c/Shop.xml"},
      {"ftp://127.0.0.1:2121/x", "/y.xml", "ftp://127.0.0.1/x/y.xml"},
      {"http://host", "f.xml", "ftp://host/f.xml"},
      {"http://[::1]:8080/p/", "", "ftp://[::1]/p/"},
      // A name is escaped: it can neither end the path nor carry commands to the server.
      {"http://host/", "Shop Prices?#.xml", "ftp://host/Shop%20Prices%3F%23.xml"},
      {"http://host/", "a.xml\r\nDELE b.xml", "ftp://host/a.xml%0D%0ADELE%20b.xml"},
  };
  for (const Case& c : cases) {
    Account(c.address, "dev", "s3cret");
    const net::Request request = ConfigSettings::CreateRequest(net::Method::List, c.file);
    EXPECT_EQ(request.url, c.url) << c.address;
    EXPECT_EQ(request.method, net::Method::List);
    EXPECT_EQ(request.username, "dev");
    EXPECT_EQ(request.password, "s3cret");
  }
  // An account written into the address moves to the account fields: the address, which logs
  // may show, keeps no password.
  Account("http://alice:p%40ss:w@configs.example.com:8080/x/", "dev", "s3cret");
  // The port stays in the stored address and is dropped only when a request is made from it.
  EXPECT_EQ(ConfigSettings::Instance().httpAddress, "http://configs.example.com:8080/x/");
  const net::Request request = ConfigSettings::CreateRequest(net::Method::Get, "f.xml");
  EXPECT_EQ(request.url, "ftp://configs.example.com/x/f.xml");
  EXPECT_EQ(request.username, "alice");
  // The name ends at the first colon and the password at the @ before the host, so "p%40ss:w"
  // keeps its colon and is then unescaped. The account in the address wins over the "dev" account
  // given beside it.
  EXPECT_EQ(request.password, "p@ss:w");
  EXPECT_EQ(Problems(), "");
}

TEST_F(ConfigFileTransferTest, AListingLineGivesItsNameSizeAndDate) {
  struct Case {
    const char* line;
    const char* dir;
    bool isDirectory;
    int size;
    const char* name;
    DateTime date;
  };
  // A line with a time has no year and takes the clock's: Mar 7 12:30 is in 2026, and so is Jul 4,
  // though that is later than the clock's day. A size too large for an int gives 0, a time of
  // three parts leaves midnight, and a day that does not exist, such as Feb 30, gives the default
  // date while the other fields still read.
  const Case cases[] = {
      {"drwxr-xr-x 2 owner group 4096 Mar 7 12:30 configs", "d", true, 4096, "configs",
       DateTime::FromParts(2026, 3, 7, 12, 30)},
      {"-rw-r--r-- 1 owner group 512 Dec 24 2019 prices.xml", "-", false, 512, "prices.xml",
       DateTime::FromParts(2019, 12, 24)},
      {"-rw-r--r--   1 ftp   ftp     77 jan 01  2020 my file  v2.xml", "-", false, 77, "my file  v2.xml",
       DateTime::FromParts(2020, 1, 1)},
      {"lrwxrwxrwx 1 1000 1000 7 Feb 29 2024 latest -> v2", "l", false, 7, "latest -> v2",
       DateTime::FromParts(2024, 2, 29)},
      {"-rw-r--r-- 1 o g 99999999999 Jul 4 1:2:3 huge.bin", "-", false, 0, "huge.bin", DateTime::FromParts(2026, 7, 4)},
      {"-rw-r--r-- 1 o g 5 Feb 30 2019 odd", "-", false, 5, "odd", DateTime()},
  };
  for (const Case& c : cases) {
    const Detail detail(c.line);
    EXPECT_EQ(detail.Dir, c.dir) << c.line;
    EXPECT_EQ(detail.IsDirectory(), c.isDirectory) << c.line;
    EXPECT_EQ(detail.Size, c.size) << c.line;
    EXPECT_EQ(detail.Name, c.name) << c.line;
    EXPECT_EQ(detail.Date(), c.date) << c.line;
    EXPECT_EQ(detail.FullPath, "");
  }

  // A line of any length reads in one pass (a backtracking matcher ran out of stack on these).
  const std::string longName(30000, 'n');
  // The long run is tried in the name at the end and in the owner in the middle, as both take text
  // of any length.
  EXPECT_EQ(Detail("-rw-r--r-- 1 o g 5 Jan 1 2020 " + longName).Name, longName);
  EXPECT_EQ(Detail("-rw-r--r-- 1 " + longName + " g 5 Jan 1 2020 x").Owner, longName);

  const Detail detail("drwxr-xr-x 2 owner group 4096 Mar 7 12:30 configs");
  EXPECT_EQ(detail.Permission, "rwxr-xr-x");
  EXPECT_EQ(detail.Filecode, "2");
  EXPECT_EQ(detail.Owner, "owner");
  EXPECT_EQ(detail.Group, "group");
  // The date is written month first and without its time.
  EXPECT_EQ(detail.ToString(), "d rwxr-xr-x 2 owner group 4096 03/07/2026 configs");

  // "March" is not a three-letter month, and the last line stops right after the time, with no
  // blank to begin a name.
  for (const char* other : {"total 12", "", "drwxr-xr-x 2 owner group 4096 March 7 12:30 configs",
                            "-rw-r--r-- 1 owner group 12 Mar 7 12:30"}) {
    const Detail none(other);
    // The joined text is empty only if each part is, so one comparison shows that a line that does
    // not match leaves no field half filled.
    EXPECT_EQ(none.Dir + none.Permission + none.Filecode + none.Owner + none.Group + none.Name + none.Month +
                  none.Day + none.YearTime,
              "")
        << other;
    EXPECT_EQ(none.Size, 0);
    EXPECT_FALSE(none.IsDirectory());
    EXPECT_EQ(none.Date(), DateTime());
  }
}

// A CR is part of a name wherever it stands, one LF at the very end closes the line, an LF inside
// the name is no listing line, and LFs among the blanks between the fields are blanks.
TEST_F(ConfigFileTransferTest, ALineTakesCarriageReturnsAndLineFeedsAsItsPatternDoes) {
  struct Case {
    std::string line;
    const char* name;  // nullptr: the line does not match
  };
  // Ends in a blank, so that even a lone LF after it makes a match, with an empty name.
  const std::string head = "drwxr-xr-x 2 owner group 4096 Mar 7 12:30 ";
  // Only the last LF can close the line. In "configs\n\n" the first LF would have to belong to the
  // name, and in "configs\n\r" the CR after it puts the LF inside the name, so neither matches.
  const Case cases[] = {
      {head + "configs\r\n", "configs\r"},
      {head + "configs\n", "configs"},
      {head + "con\rfigs\r", "con\rfigs\r"},
      {head + "\rconfigs", "configs"},  // a CR before the name is one of the blanks
      {head + "configs  \n", "configs  "},
      {"drwxr-xr-x\n2 owner \n group\t4096 Mar\r\n7 12:30\nconfigs", "configs"},
      {head + "\n", ""},
      {head + "con\nfigs", nullptr},
      {head + "configs\n\n", nullptr},
      {head + "configs\n\r", nullptr},
      {head + "configs\nx\n", nullptr},
  };
  for (const Case& c : cases) {
    const Detail detail(c.line);
    if (c.name) {
      // PrintToString shows CR and LF as escapes, which keeps a failure message readable.
      EXPECT_EQ(detail.Name, c.name) << testing::PrintToString(c.line);
      EXPECT_EQ(detail.Dir, "d");
      EXPECT_EQ(detail.Size, 4096);
      EXPECT_EQ(detail.Date(), DateTime::FromParts(2026, 3, 7, 12, 30)) << testing::PrintToString(c.line);
    } else {
      EXPECT_EQ(detail.Dir + detail.Permission + detail.Filecode + detail.Owner + detail.Group + detail.Name +
                    detail.Month + detail.Day + detail.YearTime,
                "")
          << testing::PrintToString(c.line);
      EXPECT_EQ(detail.Size, 0);
    }
  }
}

// The file clock's epoch is up to the library, so the Unix seconds go through from_sys and are not
// used as a file time directly.
void SetWriteTime(const std::filesystem::path& file, DateTime utc) {
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(
                std::chrono::seconds(static_cast<long long>(utc.ToUnixSeconds())))));
}

/// Waits for the end of a transfer and gives its response.
net::Response Finish(const std::shared_ptr<net::Transfer>& transfer) {
  // An ASSERT cannot be used in a function that returns a value, so after a timeout the response
  // is returned as it stands.
  EXPECT_TRUE(transfer->Wait(20)) << "the transfer did not end";
  return transfer->response();
}

TEST_F(ConfigFileTransferTest, TheServersFilesAreListedAndFetchedIntoTheDataFolder) {
  testing_support::LocalFtpServer server("dev", "s3cret");
  ASSERT_NE(server.port, 0) << "the local FTP server did not start (python3-pyftpdlib missing?)";
  TempDir::Write(server.folder / "LevelData.xml", "<GameData/>");
  TempDir::Write(server.folder / "Shop Prices.xml", "<ShopData/>");
  std::filesystem::create_directory(server.folder / "old");
  const DateTime written = DateTime::FromParts(2019, 12, 24, 18, 5);
  // With a date this old the listing shows the year in place of the time, which the date check
  // below relies on.
  for (const char* name : {"LevelData.xml", "Shop Prices.xml"}) SetWriteTime(server.folder / name, written);
  Account("http://127.0.0.1:" + std::to_string(server.port) + "/", "dev", "s3cret");
  // The server's FTP port is its scheme's default; ours is elsewhere, so the prepared request is
  // moved to it.
  auto toServer = [&](net::Request request) {
    // The prefix is checked first because the replacement below works by length and would cut into
    // any other address.
    EXPECT_EQ(request.url.rfind("ftp://127.0.0.1/", 0), 0u) << request.url;
    request.url.replace(0, std::string("ftp://127.0.0.1").size(), "ftp://127.0.0.1:" + std::to_string(server.port));
    return net::Start(std::move(request));
  };

  // The empty name leaves an address that ends in a slash, and getting it returns the folder's
  // listing lines.
  const net::Response listing = Finish(toServer(ConfigSettings::CreateRequest(net::Method::Get, "")));
  ASSERT_TRUE(listing.ok) << listing.error;
  std::vector<Detail> files;
  // Lines that do not parse have an empty name and are skipped along with folders, so "old" drops
  // out and two files remain.
  for (const std::string& line : listing.Lines())
    if (Detail detail(line); !detail.Name.empty() && !detail.IsDirectory()) files.push_back(detail);
  ASSERT_EQ(files.size(), 2u) << listing.body;
  engine::DataFolder& folder = engine::DataFolder::Current();
  for (const Detail& file : files) {
    // The listing gives only the day, so 18:05 is left out here; the FileTime request further down
    // returns the full time.
    EXPECT_EQ(file.Date(), written.date()) << file.ToString();
    const net::Response got = Finish(toServer(ConfigSettings::CreateRequest(net::Method::Get, file.Name)));
    ASSERT_TRUE(got.ok) << file.Name << ": " << got.error;
    EXPECT_EQ(static_cast<int>(got.body.size()), file.Size);
    EXPECT_TRUE(folder.Write(file.Name, got.body));
  }
  // The blank was escaped for the request but must be a plain blank in the file's name on disk.
  EXPECT_EQ(TempDir::Read(data_ / "Shop Prices.xml"), "<ShopData/>");
  EXPECT_EQ(TempDir::Read(data_ / "LevelData.xml"), "<GameData/>");

  const net::Response stamp = Finish(toServer(ConfigSettings::CreateRequest(net::Method::FileTime, "LevelData.xml")));
  ASSERT_TRUE(stamp.fileTime.has_value()) << stamp.error;
  EXPECT_EQ(*stamp.fileTime, written);

  // A name from a hostile listing stays inside the data folder.
  const Detail hostile("-rw-r--r-- 1 o g 5 Dec 24 2019 ../escaped.xml");
  // The parser passes the name on unchanged, so it is the data folder's Write that has to refuse
  // it.
  ASSERT_EQ(hostile.Name, "../escaped.xml");
  EXPECT_FALSE(folder.Write(hostile.Name, "x"));
  EXPECT_FALSE(std::filesystem::exists(data_.path().parent_path() / "escaped.xml"));

  // The wrong password contains the right one, so a single search for "s3cret" finds either of
  // them in the log or in the error. The address has no port because toServer adds it.
  Account("http://127.0.0.1/", "dev", "wrong-s3cret");
  const net::Response denied = Finish(toServer(ConfigSettings::CreateRequest(net::Method::Get, "LevelData.xml")));
  EXPECT_FALSE(denied.ok);
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
  EXPECT_EQ(denied.error.find("s3cret"), std::string::npos);
}

}  // namespace
