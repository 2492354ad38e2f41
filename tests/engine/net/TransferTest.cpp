/*
 * Runs real transfers against small HTTP and FTP servers on this machine. Start returns at once
 * with a shared Transfer, Wait blocks until it ends, and the Response then holds the status, body,
 * error text or file time. Failures arrive as responses with ok false and an error. The
 * geolocation request is tested on top, with its address taken from the environment or set in
 * code.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/GeoLocation.h"
#include "engine/net/Transfer.h"
#include "tests/support/net/LocalFtpServer.h"
#include "tests/support/net/LocalHttpServer.h"

namespace net = engine::net;
namespace fs = std::filesystem;
using testing_support::LocalHttpServer;
using testing_support::RefusingPort;

namespace {

// Waits up to 20 seconds, so a stuck transfer fails the test instead of hanging it. The answer is
// returned by reference, so the transfer has to be kept while it is read; a temporary passed in
// lives until the end of the calling statement.
const net::Response& Finish(const std::shared_ptr<net::Transfer>& transfer) {
  EXPECT_TRUE(transfer->Wait(20)) << "the transfer did not end";
  return transfer->response();
}

// Linux lists every file mapped into the process in /proc/self/maps, so a loaded shared library
// shows up there by name. Where that file cannot be opened, the answer is false.
bool CurlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// First in this file: a run of the whole program in one process would have loaded it already.
TEST(TransferTest, TheNetworkLibraryIsLoadedByTheFirstTransferNotAtLaunch) {
  EXPECT_FALSE(CurlMapped()) << "libcurl (and its TLS, LDAP and SSH libraries) loaded before any transfer";
  LocalHttpServer server;
  server.Route("/hello", 200, "hi there");
  EXPECT_EQ(Finish(net::Start(net::Request(server.Url("/hello")))).body, "hi there");
  EXPECT_TRUE(CurlMapped());
}

TEST(TransferTest, HttpGetReportsStatusAndBodyAndErrorsAsErrors) {
  LocalHttpServer server;
  server.Route("/hello", 200, "hi there");
  RefusingPort refused;

  auto hello = net::Start(net::Request(server.Url("/hello")));
  auto missing = net::Start(net::Request(server.Url("/missing")));
  auto closed = net::Start(net::Request("http://127.0.0.1:" + std::to_string(refused.port) + "/"));
  // A refused port can answer before Start returns; a server that never answers cannot.
  auto hanging = net::Start(net::Request(server.Url("/hang")));
  EXPECT_FALSE(hanging->done()) << "Start must not wait for the answer";
  hanging->Cancel();

  const net::Response& ok = Finish(hello);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hi there");
  EXPECT_EQ(ok.error, "");

  const net::Response& notFound = Finish(missing);
  EXPECT_FALSE(notFound.ok);
  // An error status still delivers the server's body, so both the status and the page can be read.
  // When no connection was made, as with the refused port below, the status stays 0 and only the
  // error text tells why.
  EXPECT_EQ(notFound.status, 404);
  EXPECT_EQ(notFound.error, "HTTP 404");
  EXPECT_EQ(notFound.body, "not here");

  const net::Response& refusedAnswer = Finish(closed);
  EXPECT_FALSE(refusedAnswer.ok);
  EXPECT_EQ(refusedAnswer.status, 0);
  EXPECT_NE(refusedAnswer.error, "");
}

TEST(TransferTest, PostSendsBodyHeadersAndCredentials) {
  LocalHttpServer server;
  server.Route("/post", 201, "made");
  auto post = net::Start(net::Request(server.Url("/post"), net::Method::Post)
                              .SetBody("a=1&b=2")
                              .AddHeader("X-Test: yes")
                              .SetAccount("dev", "s3cret"));
  const net::Response& answer = Finish(post);
  // Success is not limited to 200: a 201 counts as well.
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.status, 201);
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, "a=1&b=2");
  EXPECT_NE(seen[0].head.find("X-Test: yes"), std::string::npos);
  // Basic authentication sends the account and password joined by a colon and encoded in Base64.
  EXPECT_NE(seen[0].head.find("Authorization: Basic ZGV2OnMzY3JldA=="), std::string::npos);
}

TEST(TransferTest, TimeoutAndCancelEndATransferThatGetsNoAnswer) {
  LocalHttpServer server;
  // The limit is in seconds and far below the 20 that Finish allows, so it is the transfer's own
  // timeout that ends it.
  auto timed = net::Start(net::Request(server.Url("/hang")).SetTimeout(0.3));
  const net::Response& timedOut = Finish(timed);
  EXPECT_FALSE(timedOut.ok);
  EXPECT_NE(timedOut.error, "");

  auto waiting = net::Start(net::Request(server.Url("/hang")));
  waiting->Cancel();
  const net::Response& cancelled = Finish(waiting);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.error, "cancelled");

  // Dropping a running transfer must not leave the network thread with a dangling request.
  net::Start(net::Request(server.Url("/hang"))).reset();
  auto after = net::Start(net::Request(server.Url("/missing")));
  EXPECT_EQ(Finish(after).status, 404);
}

TEST(TransferTest, OnlyNetworkSchemesAreFetched) {
  fs::path file = fs::temp_directory_path() / "gravelrush-net-scheme.txt";
  // The file really exists, so the failure comes from the scheme and not from a missing file.
  std::ofstream(file) << "local";
  auto local = net::Start(net::Request("file://" + file.string()));
  EXPECT_FALSE(Finish(local).ok);
  EXPECT_EQ(local->response().body, "");
  fs::remove(file);
}

TEST(TransferTest, FtpDownloadUploadListAndModificationTime) {
  testing_support::LocalFtpServer server;
  ASSERT_NE(server.port, 0) << "the local FTP server did not start (python3-pyftpdlib missing?)";
  std::ofstream(server.folder / "LevelData.xml") << "<LevelData/>";
  // A leap day with uneven minutes and seconds, so a slip in the calendar or in rounding would
  // show.
  auto written = engine::DateTime::FromParts(2024, 2, 29, 13, 45, 10);
  // Sets the file's time through Unix seconds, converted from the system clock to the clock the
  // filesystem uses, since the two may have different epochs.
  fs::last_write_time(server.folder / "LevelData.xml",
                      fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(
                          std::chrono::seconds(static_cast<long long>(written.ToUnixSeconds())))));

  auto download = net::Start(net::Request(server.Url("/LevelData.xml")).SetAccount("tester", "pa55"));
  auto time = net::Start(net::Request(server.Url("/LevelData.xml"), net::Method::FileTime).SetAccount("tester", "pa55"));
  const net::Response& file = Finish(download);
  EXPECT_TRUE(file.ok) << file.error;
  EXPECT_EQ(file.body, "<LevelData/>");
  const net::Response& stamp = Finish(time);
  ASSERT_TRUE(stamp.ok) << stamp.error;
  ASSERT_TRUE(stamp.fileTime.has_value());
  EXPECT_EQ(*stamp.fileTime, written);
  // Asking for the time must not download the file along with it.
  EXPECT_EQ(stamp.body, "");

  auto upload = net::Start(
      net::Request(server.Url("/new.xml"), net::Method::Upload).SetBody("<New/>").SetAccount("tester", "pa55"));
  EXPECT_TRUE(Finish(upload).ok) << upload->response().error;
  std::ifstream uploaded(server.folder / "new.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(uploaded), {}), "<New/>");

  auto list = net::Start(net::Request(server.Url("/"), net::Method::List).SetAccount("tester", "pa55"));
  auto names = Finish(list).Lines();
  // The server may list the folder in any order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LevelData.xml", "new.xml"}));

  auto missing = net::Start(net::Request(server.Url("/absent.xml")).SetAccount("tester", "pa55"));
  auto missingTime = net::Start(
      net::Request(server.Url("/absent.xml"), net::Method::FileTime).SetAccount("tester", "pa55"));
  auto wrongPassword = net::Start(net::Request(server.Url("/LevelData.xml")).SetAccount("tester", "nope"));
  EXPECT_FALSE(Finish(missing).ok);
  EXPECT_FALSE(Finish(missingTime).ok);
  const net::Response& denied = Finish(wrongPassword);
  EXPECT_FALSE(denied.ok);
  EXPECT_EQ(denied.error.find("nope"), std::string::npos) << "a password must never reach an error text";
}

TEST(GeoLocationTest, FailsAtOnceWithoutAnAddressAndParsesTheReply) {
  net::SetGeoLocationAddress("");
  unsetenv("GRAVELRUSH_GEOLOCATION_URL");
  auto none = net::RequestGeoLocation();
  // The request is already finished when it is returned, so nobody has to wait to learn that it
  // failed.
  EXPECT_TRUE(none->done());
  EXPECT_FALSE(none->ok());
  EXPECT_NE(none->error(), "");

  LocalHttpServer server;
  server.Route("/json", 200, R"({"status":"success","countryCode":"DE"})");
  // The request adds "/json" to this address. Here it has no trailing slash, while the one set in
  // code further down has one, and both reach the same route.
  setenv("GRAVELRUSH_GEOLOCATION_URL", server.Url("").c_str(), 1);
  auto geo = net::RequestGeoLocation();
  ASSERT_TRUE(geo->Wait(20));
  EXPECT_TRUE(geo->ok()) << geo->error();
  EXPECT_EQ(geo->reply().value("countryCode", ""), "DE");
  unsetenv("GRAVELRUSH_GEOLOCATION_URL");

  net::SetGeoLocationAddress(server.Url("/"));
  // A valid JSON array and plain text get the same error: the reply has to parse and also be an
  // object.
  for (const char* reply : {"[1, 2]", "not json"}) {
    server.Route("/json", 200, reply);
    auto bad = net::RequestGeoLocation();
    ASSERT_TRUE(bad->Wait(20));
    EXPECT_FALSE(bad->ok()) << reply;
    EXPECT_EQ(bad->error(), "the geolocation reply is not a JSON object");
  }
  // "busy" is not JSON either, but the HTTP status is reported first, so the error names the real
  // cause.
  server.Route("/json", 503, "busy");
  auto busy = net::RequestGeoLocation();
  ASSERT_TRUE(busy->Wait(20));
  EXPECT_EQ(busy->error(), "HTTP 503");
  net::SetGeoLocationAddress("");
}

}  // namespace
