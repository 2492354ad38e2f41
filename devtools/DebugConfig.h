#pragma once
// The configuration downloader's logic: the version lists of the data tables (the content's own
// "DebugVersions" and the server's "DebugVersions.txt"), the download of one table into the local
// cache (the data folder, which Config reads with useCache on), and the cache itself.
//
// The server is ConfigSettings' httpAddress with the table's name appended as written, asked on
// the developer's account. Only plain table names are listed or fetched: a name ending ".xml",
// without "/", "\", ".." or control characters. Others are dropped with a warning, since a name
// from the server becomes a file of the data folder and a part of the request.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/net/Transfer.h"

class DebugConfig {
 public:
  /// One table's version.
  struct Config {
    static constexpr std::string_view XmlName = "Config";
    std::string fileName;
    /// Last write time, UTC.
    engine::DateTime lastModified;
    /// A copy exists in the local cache.
    bool cached = false;

    template <class V>
    void Fields(V& v) {
      v("fileName", fileName);
      v("lastModified", lastModified);
      v("cached", cached);
    }

    /// The date as "dd.MM HH:mm".
    std::string ToString() const;
    /// Versions compare by their time: later is greater.
    auto operator<=>(const Config& other) const { return lastModified <=> other.lastModified; }
    bool operator==(const Config& other) const { return lastModified == other.lastModified; }
  };

  struct AllConfigs {
    static constexpr std::string_view XmlName = "AllConfigs";
    std::vector<Config> allConfigs;

    template <class V>
    void Fields(V& v) {
      v("allConfigs", allConfigs);
    }
  };

  struct ConfigPair {
    /// The server entry's file name.
    std::string name;
    Config server;
    Config local;
  };

  AllConfigs localConfigs;
  AllConfigs serverConfigs;

  /// Reads the content's list (made by CreateDebugVersions when it is missing) and marks the
  /// tables the cache holds. Always true.
  bool GetLocalConfigs();
  /// The content's version list made from its tables: every "*.xml" of the content's tables folder
  /// with its last write time (UTC). It is written where the content's copy is read (in a
  /// checkout the content folder is writable), never into the data folder; where it cannot be
  /// written an error is logged and the list is still returned.
  static AllConfigs CreateDebugVersions();
  /// Downloads the server's list into serverConfigs; `done` gets false (and the list is empty)
  /// when the device has no network or the download fails. Run it on a component: it waits frame by frame.
  engine::Routine GetServerConfigs(std::function<void(bool)> done);
  /// GetLocalConfigs, then GetServerConfigs.
  engine::Routine Init(std::function<void(bool)> done);
  /// The tables to show, in server order: a server entry with a local partner of the same name
  /// that is cached or older than the server's. A name the server lists twice counts once.
  std::vector<ConfigPair> GetAvailableConfigs() const;
  /// Downloads one table into the cache; `callback` gets true once the copy is written, false
  /// when nothing was (no network, a refused name, a failed transfer or write).
  engine::Routine UpdateFile(std::string filename, std::function<void(bool)> callback);

  /// Deletes every "*.xml" of the data folder.
  static void ClearCache();
  static bool HasLocalVersion(std::string_view fileName);
  /// The cached file's last write time (UTC); the smallest date when there is none.
  static engine::DateTime LastModifiedLocal(std::string_view fileName);
  /// The server's time stamp of the file (FTP "MDTM"); the smallest date when it cannot be had.
  /// It waits for the server: a tool's call, never a frame's.
  static engine::DateTime LastModifiedOnServer(std::string_view filename);
  /// The cached file is older than the server's.
  static bool HasNewVersion(std::string_view fileName);
  static bool HasNewVersion(std::string_view fileName, engine::DateTime& localDate, engine::DateTime& serverDate);

  /// A name that may be listed, fetched and stored: it ends ".xml" and holds no path step.
  static bool IsPlainTableName(std::string_view name);

  /// The download under way, or the last one (tools and tests wait on it).
  const std::shared_ptr<engine::net::Transfer>& transfer() const { return transfer_; }

  static constexpr std::string_view kServerList = "DebugVersions.txt";
  /// The content's list: tables/DebugVersions.xml.
  static constexpr std::string_view kTablesKind = "tables";
  static constexpr std::string_view kLocalList = "DebugVersions";

 private:
  std::shared_ptr<engine::net::Transfer> transfer_;
};
