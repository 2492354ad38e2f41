#include "core/settings/ConfigSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <regex>
#include <vector>

#include "core/settings/SettingsAsset.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace {

/// What the developer's account file may hold; a key left out keeps the asset's value.
struct DeveloperAccount {
  std::optional<std::string> httpAddress;
  std::optional<std::string> username;
  std::optional<std::string> password;

  template <class V>
  void Fields(V& v) {
    v("httpAddress", httpAddress);
    v("username", username);
    v("password", password);
  }
};

// Messages about the account file name its place only: its text may hold the password.
void ReadAccountFile(ConfigSettings& settings) {
  engine::DataFolder& folder = engine::DataFolder::Current();
  const std::string_view name = ConfigSettings::kAccountFile;
  if (!folder.Exists(name)) return;
  auto text = folder.ReadText(name);
  if (!text) return;
  const std::string file = (folder.root() / std::string(name)).string();
  engine::Json json;
  try {
    json = engine::Json::parse(*text);
  } catch (const engine::Json::parse_error& error) {
    engine::Log::Error("ConfigSettings: " + file + ": not JSON (at byte " + std::to_string(error.byte) +
                       "); the developer account is not read");
    return;
  }
  DeveloperAccount account;
  engine::ReadContext context;
  context.file = file;
  try {
    engine::ReadFields(json, account, context);
  } catch (const engine::ContentError& error) {
    engine::Log::Error("ConfigSettings: " + std::string(error.what()) + "; the developer account is not read");
    return;
  }
  if (account.httpAddress) settings.httpAddress = *account.httpAddress;
  if (account.username) settings.username = *account.username;
  if (account.password) settings.password = *account.password;
}

void ApplyDeveloperAccount(ConfigSettings& settings) {
  ReadAccountFile(settings);
  const char* password = std::getenv(ConfigSettings::kPasswordVariable);
  if (password && *password) settings.password = password;
}

}  // namespace

ConfigSettings& ConfigSettings::Instance() {
  return SettingsAsset::Kept<ConfigSettings>("ConfigSettings", ApplyDeveloperAccount);
}

void ConfigSettings::Reset() { SettingsAsset::Forget<ConfigSettings>(); }

// --- Configuration file transfer ---

namespace {

/// The address with the ftp scheme and no port: "http://host:8080/configs/" gives
/// "ftp://host/configs/".
std::string FtpAddress(std::string_view address) {
  const size_t scheme = address.find("://");
  std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
  const size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view tail = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  const size_t at = authority.rfind('@');
  std::string_view userInfo = at == std::string_view::npos ? std::string_view() : authority.substr(0, at + 1);
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);  // an IPv6 address keeps its colons
  } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  std::string out = "ftp://";
  out += userInfo;
  out += host;
  if (tail.empty() || tail.front() != '/') out += '/';
  out += tail;
  return out;
}

/// Characters of a path stay; every other byte is percent-escaped, so that a file name can
/// neither end the path nor bring control characters into the server's commands.
std::string EscapePath(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int ParseNumber(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The long listing form: type and permissions, links, owner, group, size, month, day, time or
// year, and the name.
const std::regex& ListingLine() {
  static const std::regex pattern(
      R"(^([\-ld])([\-rwx]{9})\s+(\d+)\s+(\w+)\s+(\w+)\s+(\d+)\s+(\w{3})\s+(\d{1,2})\s+([\d:]{4,5})\s+(.*)$)");
  return pattern;
}

}  // namespace

engine::net::Request ConfigSettings::CreateRequest(engine::net::Method webRequestMethod, const std::string& fileName) {
  const ConfigSettings& settings = Instance();
  engine::net::Request request(FtpAddress(settings.httpAddress) + EscapePath(fileName), webRequestMethod);
  request.SetAccount(settings.username, settings.password);
  return request;
}

ConfigSettings::FTPListDetail::FTPListDetail(std::string_view details) {
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(details.begin(), details.end(), match, ListingLine())) return;
  Dir = match[1];
  Permission = match[2];
  Filecode = match[3];
  Owner = match[4];
  Group = match[5];
  Size = ParseNumber(match[6]);
  Month = match[7];
  Day = match[8];
  YearTime = match[9];
  Name = match[10];
}

bool ConfigSettings::FTPListDetail::IsDirectory() const { return Dir == "d" || Dir == "D"; }

engine::DateTime ConfigSettings::FTPListDetail::Date() const {
  static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                            "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string month;
  for (char c : Month) month += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto found = std::find(std::begin(kMonths), std::end(kMonths), month);
  if (found == std::end(kMonths)) return engine::DateTime();
  const int monthNumber = static_cast<int>(found - std::begin(kMonths)) + 1;
  const int day = ParseNumber(Day);
  int year = engine::Clock::Now().year();
  int hour = 0;
  int minute = 0;
  if (YearTime.find(':') != std::string::npos) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= YearTime.size();) {
      size_t end = YearTime.find(':', start);
      if (end == std::string::npos) end = YearTime.size();
      if (end > start) parts.push_back(YearTime.substr(start, end - start));
      start = end + 1;
    }
    if (parts.size() == 2) {
      hour = ParseNumber(parts[0]);
      minute = ParseNumber(parts[1]);
    }
  } else {
    year = ParseNumber(YearTime);
  }
  if (!engine::DateTime::IsValidDate(year, monthNumber, day) || hour > 23 || minute > 59) return engine::DateTime();
  return engine::DateTime::FromParts(year, monthNumber, day, hour, minute);
}

std::string ConfigSettings::FTPListDetail::ToString() const {
  return Dir + " " + Permission + " " + Filecode + " " + Owner + " " + Group + " " + std::to_string(Size) + " " +
         Date().Format("MM/dd/yyyy") + " " + Name;
}
