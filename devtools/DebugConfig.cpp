/*
 * Compares the data tables known locally with those on the server and downloads chosen ones into
 * the data folder. Init fills localConfigs and then serverConfigs, and GetAvailableConfigs pairs
 * the two by file name, so both must be loaded before it is asked. The downloads are coroutines
 * that wait frame by frame and report through a callback, while LastModifiedOnServer blocks its
 * caller. Names pass IsPlainTableName before they reach a request or a cache path.
 */
#include "devtools/DebugConfig.h"

#include <utility>

#include "core/settings/ConfigSettings.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/device/Device.h"
#include "engine/net/Transfer.h"
#include "engine/store/DataFolder.h"
#include "engine/xml/Xml.h"

namespace {

constexpr std::string_view kNoNetwork = "Network is not reachable";

// A table is a few kilobytes; a server's answer past this is no table and is not taken in.
constexpr size_t kMostTableBytes = 1 << 20;

/// A request for a file of the server: the address and the name escaped as the configuration
/// transfers escape it, on the account, taking at most kMostTableBytes. The scheme (ftp, ftps,
/// http...) and port are the address's own.
engine::net::Request ServerRequest(std::string_view name, engine::net::Method method = engine::net::Method::Get) {
  const ConfigSettings& settings = ConfigSettings::Instance();
  engine::net::Request request(settings.httpAddress + ConfigSettings::EscapePath(name), method);
  request.SetAccount(settings.username, settings.password);
  request.SetMaxBytes(kMostTableBytes);
  return request;
}

}  // namespace

std::string DebugConfig::Config::ToString() const { return lastModified.Format("dd.MM HH:mm"); }

bool DebugConfig::IsPlainTableName(std::string_view name) {
  // The length test refuses a bare ".xml", so at least one character must stand before the ending:
  // "a.xml" has five characters and passes.
  if (name.size() <= 4 || !name.ends_with(".xml")) return false;
  // Two dots in a row are refused anywhere, even where they form no path step, as in "a..xml".
  if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
  // negative there and be refused as control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

DebugConfig::AllConfigs DebugConfig::CreateDebugVersions() {
  AllConfigs list;
  // The content's own tables folder, where Config and the list are read from (not the data
  // folder, which is the cache of the server's copies).
  engine::DataFolder tables(engine::Content::root() / kTablesKind);
  for (const std::string& file : tables.List("*.xml")) {
    Config entry;
    entry.fileName = file;
    // A file whose time cannot be read stays in the list with the default date.
    if (auto time = tables.LastWriteTimeUtc(file)) entry.lastModified = *time;
    list.allConfigs.push_back(std::move(entry));
  }
  const std::string name = std::string(kLocalList) + ".xml";
  if (tables.Write(name, engine::Xml::Serialize(list)))
    engine::Log::Info("DebugConfig: the version list " + (tables.root() / name).string() + " was made from " +
                      std::to_string(list.allConfigs.size()) + " tables");
  else
    engine::Log::Error("DebugConfig: the version list could not be written to " + (tables.root() / name).string() +
                       "; it is made anew each time");
  return list;
}

bool DebugConfig::GetLocalConfigs() {
  localConfigs = {};
  // tools/gen_tables.py makes the list, so a built game has it; a checkout without it writes one.
  if (std::optional<std::string> text = engine::Content::ReadText(kTablesKind, kLocalList, ".xml")) {
    // A list that exists but cannot be parsed is logged and leaves localConfigs empty; it is not
    // made anew, since that happens only when no text is found.
    engine::XmlResult<AllConfigs> list = engine::Xml::Deserialize<AllConfigs>(*text);
    if (list) localConfigs = std::move(*list);
    else engine::Log::Error("DebugConfig: tables/DebugVersions.xml: " + list.error());
  } else {
    localConfigs = CreateDebugVersions();
  }
  engine::DataFolder& folder = engine::DataFolder::Current();
  for (const std::string& file : folder.List("*.xml")) {
    for (Config& entry : localConfigs.allConfigs) {
      // Cached files only mark entries already in the list. A file of the data folder that the
      // list does not name is passed over.
      if (entry.fileName != file) continue;
      entry.cached = true;
      // The cached copy's time replaces the content's, so later comparisons are against the copy
      // in the data folder.
      if (auto time = folder.LastWriteTimeUtc(file)) entry.lastModified = *time;
    }
  }
  return true;
}

engine::Routine DebugConfig::GetServerConfigs(std::function<void(bool)> done) {
  // Emptied before the first check, so each early exit leaves no entries from an earlier download.
  serverConfigs = {};
  if (!engine::Device::Current().NetworkReachable()) {
    engine::Log::Error(kNoNetwork);
    if (done) done(false);
    co_return;
  }
  // The local pointer keeps this transfer alive across the waits, even if another download
  // replaces transfer_ in the meantime.
  std::shared_ptr<engine::net::Transfer> transfer = transfer_ = engine::net::Start(ServerRequest(kServerList));
  while (!transfer->done()) co_await engine::NextFrame{};
  const engine::net::Response& response = transfer->response();
  if (!response.ok) {
    engine::Log::Error(std::string(kNoNetwork) + ": " + response.error);
    if (done) done(false);
    co_return;
  }
  engine::XmlResult<AllConfigs> list = engine::Xml::Deserialize<AllConfigs>(response.body);
  if (!list) {
    engine::Log::Error("DebugConfig: the server's " + std::string(kServerList) + ": " + list.error());
    if (done) done(false);
    co_return;
  }
  for (Config& entry : list->allConfigs) {
    if (IsPlainTableName(entry.fileName)) serverConfigs.allConfigs.push_back(std::move(entry));
    else engine::Log::Warning("DebugConfig: the server lists " + engine::Text::Quote(entry.fileName) +
                              ", which is not a table's name; it is left out");
  }
  if (done) done(true);
}

engine::Routine DebugConfig::Init(std::function<void(bool)> done) {
  // Runs to its end before the server is asked, so the local list is ready even when the download
  // fails.
  GetLocalConfigs();
  co_await GetServerConfigs(std::move(done));
}

std::vector<DebugConfig::ConfigPair> DebugConfig::GetAvailableConfigs() const {
  std::vector<ConfigPair> pairs;
  for (const Config& server : serverConfigs.allConfigs) {
    bool listed = false;
    // Only names already paired are skipped. If the server's first entry for a name did not
    // qualify, a later one of the same name still can.
    for (const ConfigPair& pair : pairs) listed = listed || pair.name == server.fileName;
    if (listed) continue;
    for (const Config& local : localConfigs.allConfigs) {
      if (local.fileName != server.fileName) continue;
      // A cached table is shown whatever its date, so it can be fetched again. An uncached one
      // needs a strictly later server time: with 10:00 locally, 10:00 on the server is left out
      // and 10:01 is shown.
      if (local.cached || server > local) {
        pairs.push_back({server.fileName, server, local});
        break;
      }
    }
  }
  return pairs;
}

// The name and callback are taken by value because the coroutine uses them after it has been
// suspended, when a caller's own string could be gone.
engine::Routine DebugConfig::UpdateFile(std::string filename, std::function<void(bool)> callback) {
  if (!IsPlainTableName(filename)) {
    engine::Log::Warning("DebugConfig: " + engine::Text::Quote(filename) + " is not a table's name; nothing is fetched");
    if (callback) callback(false);
    co_return;
  }
  if (!engine::Device::Current().NetworkReachable()) {
    if (callback) callback(false);
    co_return;
  }
  std::shared_ptr<engine::net::Transfer> transfer = transfer_ = engine::net::Start(ServerRequest(filename));
  while (!transfer->done()) co_await engine::NextFrame{};
  const engine::net::Response& response = transfer->response();
  if (!response.ok) {
    engine::Log::Error("DebugConfig: " + filename + " was not loaded: " + response.error + "; the cached copy stays");
    if (callback) callback(false);
    co_return;
  }
  engine::DataFolder& folder = engine::DataFolder::Current();
  // The cache is touched only after the transfer has succeeded, so a failed download leaves the
  // earlier copy as it was.
  if (!folder.Write(filename, response.body)) {
    engine::Log::Error("DebugConfig: " + filename + " could not be written to the data folder");
    if (callback) callback(false);
    co_return;
  }
  for (Config& entry : localConfigs.allConfigs) {
    if (entry.fileName != filename) continue;
    // The entry takes the time of the file just written, read back from the data folder, not the
    // server's time for the table.
    if (auto time = folder.LastWriteTimeUtc(filename)) {
      entry.lastModified = *time;
      entry.cached = true;
    }
    break;
  }
  engine::Log::Info("DebugConfig: " + filename + " loaded into the cache");
  if (callback) callback(true);
}

void DebugConfig::ClearCache() {
  engine::DataFolder& folder = engine::DataFolder::Current();
  // Being static, this leaves localConfigs alone: its entries keep their cached marks and dates
  // until GetLocalConfigs runs again.
  for (const std::string& file : folder.List("*.xml")) folder.Delete(file);
}

bool DebugConfig::HasLocalVersion(std::string_view fileName) {
  return IsPlainTableName(fileName) && engine::DataFolder::Current().Exists(fileName);
}

engine::DateTime DebugConfig::LastModifiedLocal(std::string_view fileName) {
  if (!IsPlainTableName(fileName)) return {};
  return engine::DataFolder::Current().LastWriteTimeUtc(fileName).value_or(engine::DateTime{});
}

engine::DateTime DebugConfig::LastModifiedOnServer(std::string_view filename) {
  if (!IsPlainTableName(filename)) return {};
  std::shared_ptr<engine::net::Transfer> transfer =
      engine::net::Start(ServerRequest(filename, engine::net::Method::FileTime));
  transfer->Wait(60);
  const engine::net::Response& response = transfer->response();
  // Success alone is not enough; the answer must also carry a file time, or the default date is
  // returned.
  if (!response.ok || !response.fileTime) {
    engine::Log::Error("DebugConfig: no time of " + std::string(filename) + " from the server: " + response.error);
    return {};
  }
  return *response.fileTime;
}

bool DebugConfig::HasNewVersion(std::string_view fileName) {
  engine::DateTime local, server;
  return HasNewVersion(fileName, local, server);
}

bool DebugConfig::HasNewVersion(std::string_view fileName, engine::DateTime& localDate, engine::DateTime& serverDate) {
  localDate = LastModifiedLocal(fileName);
  serverDate = LastModifiedOnServer(fileName);
  // A missing date is the smallest one. With no cached copy, any real server time counts as newer;
  // with no answer from the server, the result is false.
  return localDate < serverDate;
}
