/*
 * Maps names given by callers to files under one root folder, and reads, writes, lists, deletes
 * and sets aside those files. Operations on a named file first pass through PathOf, which logs and
 * refuses names that lead out of the root, so new ones should start there too. Failures come back
 * as false, an empty path or nothing rather than as exceptions from the filesystem calls given an
 * error code. One process-wide folder sits behind a mutex that guards swapping and fetching it,
 * not the file work done through it.
 */
#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/store/WholeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool Refuse(std::string_view name, std::string_view why) {
  Log::Error("Data folder: refused the name \"" + std::string(name) + "\": " + std::string(why));
  return false;
}

// With "*.xml" and "a.xml.xml", the star first takes "a" and ".xml" matches, but name is left
// over; the search then returns to the star, lets it take one more character at a time, and
// succeeds at the second ".xml". A "?" stands for one byte, so a non-ASCII letter in UTF-8 needs
// several.
bool Matches(std::string_view pattern, std::string_view name) {
  // Greedy wildcard match with one step of backtracking for the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Retry just after the star with one more character given to it; `mark` remembers how far
      // the star has reached.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// A program that installs no folder of its own (a tool, a test) keeps its files under its own name.
fs::path ProgramDefaultRoot() { return DataFolder::DefaultRoot(program_invocation_short_name); }

// Use only with CurrentMutex held. The default folder is made on first use, which creates nothing
// on disk.
std::shared_ptr<DataFolder>& CurrentFolder() {
  static std::shared_ptr<DataFolder> folder = std::make_shared<DataFolder>(ProgramDefaultRoot());
  return folder;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::DefaultRoot(std::string_view folderName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, as the XDG rules say.
  if (xdg && *xdg == '/') return fs::path(xdg) / folderName;
  // HOME comes first, then the home in the user database, then the working directory.
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local/share" / folderName;
}

// Checks the text of the name first and the resolved path second, since each catches cases the
// other does not. The path returned is root plus name with links unresolved, and the file need not
// exist.
std::optional<fs::path> DataFolder::PathOf(std::string_view name) const {
  if (name.empty()) return Refuse(name, "it is empty"), std::nullopt;
  // System calls end a path at the first NUL, so the file opened would differ from the name
  // checked.
  if (name.find('\0') != std::string_view::npos) return Refuse(name, "it holds a NUL character"), std::nullopt;
  fs::path relative(name);
  if (relative.is_absolute()) return Refuse(name, "it is an absolute path"), std::nullopt;
  // Done before normalising, which would fold the step away: "a/../b" is refused even though it
  // ends inside the folder.
  for (const fs::path& step : relative)
    if (step == "..") return Refuse(name, "it steps out with \"..\""), std::nullopt;
  // After this "./x" is "x", while "x/" keeps its trailing slash, has no file name and is refused
  // below.
  relative = relative.lexically_normal();
  if (relative.empty() || relative == "." || !relative.has_filename())
    return Refuse(name, "it names no file"), std::nullopt;

  fs::path full = root_ / relative;
  // Links inside the folder may still lead out of it: compare where the path really goes.
  std::error_code error;
  // weakly_canonical resolves the part of a path that exists and keeps the rest, so files and
  // folders yet to be written pass. The root is resolved too, as it may itself be reached through
  // a link.
  fs::path realRoot = fs::weakly_canonical(root_, error);
  fs::path realFull = error ? fs::path() : fs::weakly_canonical(full, error);
  if (error) return Refuse(name, "it cannot be resolved (" + error.message() + ")"), std::nullopt;
  // With root /d/app and a link "out" to /tmp, the name "out/x" resolves to /tmp/x, whose relative
  // path starts with ".." and is refused.
  fs::path inside = realFull.lexically_relative(realRoot);
  if (inside.empty() || inside == "." || *inside.begin() == "..")
    return Refuse(name, "it leads outside the folder"), std::nullopt;
  return full;
}

bool DataFolder::Exists(std::string_view name) const {
  auto path = PathOf(name);
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
  auto path = PathOf(name);
  if (!path) return std::nullopt;
  auto fail = [&](const std::string& why) {
    Log::Error("Data folder: cannot read " + path->string() + ": " + why);
    return std::nullopt;
  };
  std::error_code error;
  if (!fs::is_regular_file(*path, error)) return fail(error ? error.message() : "no such file");
  std::ifstream in(*path, std::ios::binary);
  if (!in) return fail(std::strerror(errno));
  std::string text(std::istreambuf_iterator<char>(in), {});
  // The three bytes are the UTF-8 byte-order mark. Other bytes are returned as read, with no check
  // that they are valid UTF-8.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

bool DataFolder::Write(std::string_view name, std::string_view text) {
  auto path = PathOf(name);
  if (!path) return false;
  auto fail = [&](const std::string& what) {
    Log::Error("Data folder: cannot write " + path->string() + ": " + what);
    return false;
  };
  std::error_code error;
  fs::create_directories(path->parent_path(), error);
  if (error) return fail(error.message());
  std::string why;
  // `fail` runs only when the write returns false, and gives the false that the caller gets.
  return WriteWholeFile(*path, text, why) || fail(why);
}

std::vector<std::string> DataFolder::List(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.find('/') != std::string_view::npos) {
    Refuse(pattern, "a pattern names files directly in the folder");
    return names;
  }
  std::error_code error;
  // A root that does not exist sets `error` at once and gives an empty list; an error midway ends
  // the loop with the names found so far.
  for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    std::string file = it->path().filename().string();
    // Kept apart from the loop's `error`, so one entry that cannot be examined is skipped without
    // ending the listing.
    std::error_code ignored;
    if (it->is_regular_file(ignored) && Matches(pattern, file)) names.push_back(std::move(file));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool DataFolder::Delete(std::string_view name) {
  auto path = PathOf(name);
  if (!path) return false;
  std::error_code error;
  // Checked because fs::remove would also remove an empty folder.
  if (fs::is_directory(*path, error)) {
    Log::Error("Data folder: will not delete " + path->string() + ": it is a folder");
    return false;
  }
  // A missing file gives false without an error, so nothing is logged for it.
  bool removed = fs::remove(*path, error);
  if (error) Log::Error("Data folder: cannot delete " + path->string() + ": " + error.message());
  return removed;
}

std::optional<DateTime> DataFolder::LastWriteTimeUtc(std::string_view name) const {
  auto path = PathOf(name);
  struct stat info {};
  if (!path || ::stat(path->c_str(), &info) != 0) return std::nullopt;
  static const int64_t kUnixEpoch = DateTime::FromParts(1970, 1, 1).ticks();
  // A tick is 100 nanoseconds, so the fraction is divided by 100: 1,500 ns adds 15 ticks.
  return DateTime(kUnixEpoch + static_cast<int64_t>(info.st_mtim.tv_sec) * DateTime::kTicksPerSecond +
                  info.st_mtim.tv_nsec / 100);
}

DataFolder& DataFolder::Current() {
  std::lock_guard lock(CurrentMutex());
  return *CurrentFolder();
}

// The previous folder is handed back so that the caller can restore it or keep it alive:
// references from Current() do not own the folder.
std::shared_ptr<DataFolder> DataFolder::Install(std::shared_ptr<DataFolder> folder) {
  std::lock_guard lock(CurrentMutex());
  auto previous = CurrentFolder();
  CurrentFolder() = folder ? std::move(folder) : std::make_shared<DataFolder>(ProgramDefaultRoot());
  return previous;
}

fs::path DataFolder::MoveAside(std::string_view name) const {
  auto path = PathOf(name);
  return path ? MoveAside(*path) : fs::path();
}

fs::path DataFolder::MoveAside(const fs::path& path, std::initializer_list<std::string_view> companions) {
  std::string base = path.string() + ".broken-" + Clock::UtcNow().Format("yyyyMMdd-HHmmss");
  // A target counts as taken when it or any of its companion names exists, so one suffix serves
  // the whole group.
  auto taken = [&](const fs::path& target) {
    std::error_code error;
    if (fs::exists(target, error)) return true;
    for (std::string_view suffix : companions)
      if (fs::exists(target.string() + std::string(suffix), error)) return true;
    return false;
  };
  fs::path target = base;
  // A second move within the same second gets "-2", the next "-3".
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code error;
  // The main file goes first: when it cannot be renamed, the companions stay beside it untouched.
  // Once it has moved, a companion that fails to follow is left behind without failing the call.
  fs::rename(path, target, error);
  if (error) return {};
  for (std::string_view suffix : companions) {
    fs::path companion = path.string() + std::string(suffix);
    std::error_code ignored;
    if (fs::exists(companion, ignored)) fs::rename(companion, target.string() + std::string(suffix), ignored);
  }
  return target;
}

}  // namespace engine
