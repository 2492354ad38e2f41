#include "core/settings/ConfigSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <optional>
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
  } catch (const engine::Json::exception& error) {
    // The reader's own message quotes the text it stopped at, which may be the password.
    engine::Log::Error("ConfigSettings: " + file + ": not readable JSON (error " + std::to_string(error.id) +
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

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

/// Moves a "user:password@" written into the address into the account fields, so the address,
/// which logs and messages may show, never carries the password.
void MoveAccountOutOfAddress(std::string& address, std::string& username, std::string& password) {
  const size_t scheme = address.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t end = std::min(address.find_first_of("/?#", start), address.size());
  const size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < start || at >= end) return;
  const std::string_view userInfo = std::string_view(address).substr(start, at - start);
  const size_t colon = userInfo.find(':');
  if (!userInfo.substr(0, colon).empty()) username = PercentDecoded(userInfo.substr(0, colon));
  if (colon != std::string_view::npos) password = PercentDecoded(userInfo.substr(colon + 1));
  address.erase(start, at + 1 - start);
}

void ApplyDeveloperAccount(ConfigSettings& settings) {
  ReadAccountFile(settings);
  MoveAccountOutOfAddress(settings.httpAddress, settings.username, settings.password);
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
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);  // an IPv6 address keeps its colons
  } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  std::string out = "ftp://";
  out += host;
  if (tail.empty() || tail.front() != '/') out += '/';
  out += tail;
  return out;
}

/// Characters of a path stay; every other byte is percent-escaped, so that a file name can
/// neither end the path nor bring control characters into the server's commands.

int ParseNumber(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

/// The long listing form: type and permissions, links, owner, group, size, month, day, time or
/// year, and the name, the fields apart by blanks. It reads a line exactly as FTPListDetail's
/// pattern matches it, in one pass (a server's line may be of any length, and a backtracking
/// matcher runs out of stack on long ones). The parts in order, or nothing when the line is not
/// of this form.
std::optional<std::array<std::string_view, 10>> SplitListingLine(std::string_view line) {
  std::array<std::string_view, 10> parts;
  size_t at = 0;
  // A field of the characters `allowed`, `min` to `max` long, then at least one blank.
  auto field = [&](bool (*allowed)(char), size_t min, size_t max) -> std::optional<std::string_view> {
    size_t start = at;
    while (at < line.size() && at - start < max && allowed(line[at])) ++at;
    if (at - start < min || at == line.size() || !IsBlank(line[at])) return std::nullopt;
    std::string_view text = line.substr(start, at - start);
    while (at < line.size() && IsBlank(line[at])) ++at;
    return text;
  };
  if (line.empty() || (line[0] != '-' && line[0] != 'l' && line[0] != 'd')) return std::nullopt;
  parts[0] = line.substr(0, 1);
  at = 1;
  auto permission = field([](char c) { return c == '-' || c == 'r' || c == 'w' || c == 'x'; }, 9, 9);
  auto links = permission ? field(IsDigit, 1, std::string_view::npos) : std::nullopt;
  auto owner = links ? field(IsWord, 1, std::string_view::npos) : std::nullopt;
  auto group = owner ? field(IsWord, 1, std::string_view::npos) : std::nullopt;
  auto size = group ? field(IsDigit, 1, std::string_view::npos) : std::nullopt;
  auto month = size ? field(IsWord, 3, 3) : std::nullopt;
  auto day = month ? field(IsDigit, 1, 2) : std::nullopt;
  auto yearTime = day ? field([](char c) { return IsDigit(c) || c == ':'; }, 4, 5) : std::nullopt;
  if (!yearTime) return std::nullopt;
  // The name is the rest of the line as the pattern's "(.*)$" takes it: anything but LF, so a CR
  // stays in it, and one LF at the very end is the line's end, not part of the name.
  std::string_view name = line.substr(at);
  if (name.ends_with('\n')) name.remove_suffix(1);
  if (name.find('\n') != std::string_view::npos) return std::nullopt;
  parts = {parts[0], *permission, *links, *owner, *group, *size, *month, *day, *yearTime, name};
  return parts;
}

}  // namespace

std::string ConfigSettings::EscapePath(std::string_view name) {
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

engine::net::Request ConfigSettings::CreateRequest(engine::net::Method webRequestMethod, const std::string& fileName) {
  const ConfigSettings& settings = Instance();
  std::string address = settings.httpAddress;
  std::string username = settings.username;
  std::string password = settings.password;
  MoveAccountOutOfAddress(address, username, password);
  engine::net::Request request(FtpAddress(address) + EscapePath(fileName), webRequestMethod);
  request.SetAccount(username, password);
  return request;
}

ConfigSettings::FTPListDetail::FTPListDetail(std::string_view details) {
  auto match = SplitListingLine(details);
  if (!match) return;
  const auto& m = *match;
  Dir = m[0];
  Permission = m[1];
  Filecode = m[2];
  Owner = m[3];
  Group = m[4];
  Size = ParseNumber(std::string(m[5]));
  Month = m[6];
  Day = m[7];
  YearTime = m[8];
  Name = m[9];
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
