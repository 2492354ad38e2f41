#pragma once
// Developer settings, asset "ConfigSettings": the account of the server that holds fresher copies
// of the data tables, and the switch that makes the tables come from those copies.
//
// No password ships with the game. The developer gives the account in a setting of their own,
// read once when the asset is loaded:
// - "dev-account.json" in the data folder: {"httpAddress": "...", "username": "...",
//   "password": "..."}, every key optional, each present one replacing the asset's value;
// - the environment variable GRAVELRUSH_DEV_PASSWORD, which replaces the password when set.
// The account is never written to the log.
//
// Developer screens also move configuration files with it: CreateRequest prepares an FTP request
// on the account, and FTPListDetail reads one line of the server's directory listing.
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/net/Transfer.h"

class ConfigSettings {
 public:
  /// Base address of the server; file names are appended to it.
  std::string httpAddress;
  std::string username = "quorva_ftp";
  std::string password;
  /// Data tables come from the cached copies in the data folder when there is one.
  bool useCache = false;

  template <class V>
  void Fields(V& v) {
    v("httpAddress", httpAddress);
    v("username", username);
    v("password", password);
    v("useCache", useCache);
  }

  /// One line of an FTP server's long directory listing ("drwxr-xr-x 2 owner group 4096 Mar 7 12:30
  /// configs"), read as `regex` matches it. A line in another form leaves every text empty and
  /// Size 0.
  class FTPListDetail {
   public:
    FTPListDetail() = default;
    explicit FTPListDetail(std::string_view details);

    /// The type: "-" file, "l" link, "d" directory.
    std::string Dir;
    /// The nine permission characters.
    std::string Permission;
    /// The link count.
    std::string Filecode;
    std::string Owner;
    std::string Group;
    /// Bytes; 0 when the listing's size is not a number that fits.
    int Size = 0;
    /// Everything after the time or year, blanks included. It is the server's text: a caller
    /// that stores the file does so through the data folder, which refuses names leading out.
    std::string Name;
    /// Never filled by the parser; callers may set it.
    std::string FullPath;
    /// English three-letter month, day of the month, and a year or a time of day ("12:30").
    std::string Month;
    std::string Day;
    std::string YearTime;

    bool IsDirectory() const;
    /// The date the line gives: a time of day is in the current year, a year at midnight. A line
    /// without a readable month and day gives the smallest date.
    engine::DateTime Date() const;
    /// The fields joined with blanks, the date as "MM/dd/yyyy".
    std::string ToString() const;

   private:
    /// The line's pattern. "\s" is any blank, LF included; "." is anything but LF; "$" is the
    /// end of the line or an LF that ends it. The parser reads lines as it matches them.
    static constexpr std::string_view regex =
        R"(^(?<dir>[\-ld])(?<permission>[\-rwx]{9})\s+(?<filecode>\d+)\s+(?<owner>\w+)\s+(?<group>\w+)\s+(?<size>\d+)\s+(?<month>\w{3})\s+(?<day>\d{1,2})\s+(?<timeyear>[\d:]{4,5})\s+(?<filename>(.*))$)";
  };

  /// A prepared, unsent FTP request for `fileName` on the server: httpAddress with the ftp scheme
  /// and the scheme's default port, followed directly by the file name (its characters outside a
  /// path escaped), on the account. A directory's detailed listing is a Get of its address ending
  /// in "/"; curl transfers in passive, binary mode.
  static engine::net::Request CreateRequest(engine::net::Method webRequestMethod, const std::string& fileName);
  /// A file name as it goes into a server address: letters, digits, "-._~/" as they are, every
  /// other byte percent-escaped.
  static std::string EscapePath(std::string_view name);

  static constexpr std::string_view kAccountFile = "dev-account.json";
  static constexpr const char* kPasswordVariable = "GRAVELRUSH_DEV_PASSWORD";

  /// The asset with the developer's account applied, read on first use and kept for the run.
  static ConfigSettings& Instance();
  /// Forgets the kept asset (tests).
  static void Reset();
};
