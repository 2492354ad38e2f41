/*
 * Sends each log line, under one mutex, to standard error, to the live captures and to a queue for
 * listeners. The level filters the first and the last; captures take everything. Writers on any
 * thread only append to the queue, and DeliverPending later swaps it out and calls the listeners
 * without the lock. While a silencing scope lives, the log's own lines collect in a string that
 * the last scope writes out. A capture's own mutex is taken after the shared one, never before it.
 */
#include "engine/core/Log.h"
#include "engine/core/LogListeners.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<Log::Capture*> captures;
  std::atomic<bool> echo{true};
  std::atomic<LogLevel> level{LogLevel::Info};
  int silenced = 0;       // live SilenceLibraries scopes
  int savedStderr = -1;   // the real standard error while silenced
  std::string held;       // our lines written meanwhile
  // Lines waiting for the main thread's listeners; kept only while some listener exists.
  std::atomic<int> listenerCount{0};
  std::vector<LogLine> pending;
};

// Touched on the main thread only.
struct Listeners {
  int lastId = 0;
  std::vector<std::pair<int, std::function<void(const LogLine&)>>> list;
};

Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

LogState& State() {
  static LogState state;
  return state;
}

// ParseLevel cuts the level names out of these strings, so each must stay a bracket, the name, a
// bracket and one space.
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::level() { return State().level; }

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    std::string_view prefix = Prefix(level);  // "[debug] "
    // Drops the opening bracket, and the closing one with its space: "[debug] " has 8 characters,
    // so substr(1, 5) leaves "debug". Case matters.
    if (name == prefix.substr(1, prefix.size() - 3)) return level;
  }
  return std::nullopt;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const bool written = level >= state.level.load();
  if (written && state.echo) {
    std::string line = Prefix(level);
    line.append(text);
    line.push_back('\n');
    if (state.silenced > 0) state.held += line;
    else std::fwrite(line.data(), 1, line.size(), stderr);
  }
  for (Capture* capture : state.captures) {
    std::lock_guard captureLock(capture->mutex_);
    capture->lines_.push_back({level, std::string(text)});
  }
  if (written && state.listenerCount.load() > 0) state.pending.push_back({level, std::string(text)});
}

int LogListeners::Add(std::function<void(const LogLine&)> listener) {
  Listeners& listeners = TheListeners();
  const int id = ++listeners.lastId;
  listeners.list.emplace_back(id, std::move(listener));
  State().listenerCount = static_cast<int>(listeners.list.size());
  return id;
}

void LogListeners::Remove(int id) {
  Listeners& listeners = TheListeners();
  std::erase_if(listeners.list, [id](const auto& entry) { return entry.first == id; });
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.listenerCount = static_cast<int>(listeners.list.size());
  // With nobody left to read them, queued lines are dropped; otherwise a listener added later
  // would get lines written before it joined.
  if (listeners.list.empty()) state.pending.clear();
}

void LogListeners::DeliverPending() {
  std::vector<LogLine> lines;
  {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The swap empties the queue, and the lock ends with this block. A listener that logs
    // re-enters Write, which takes the same non-recursive mutex and would deadlock if it were
    // still held.
    lines.swap(state.pending);
  }
  Listeners& listeners = TheListeners();
  for (const LogLine& line : lines) {
    // A listener may leave (or another join) while it is told; each call finds the list anew.
    const int last = listeners.lastId;
    for (size_t i = 0; i < listeners.list.size(); ++i) {
      // Ids only grow, so one above last joined during this line; it starts with the next line of
      // the batch.
      if (listeners.list[i].first > last) continue;
      // Called through a copy, because a listener that removes itself would otherwise destroy the
      // function while it runs.
      auto call = listeners.list[i].second;
      call(line);
    }
  }
}

Log::SilenceLibraries::SilenceLibraries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.silenced++ > 0) return;
  std::fflush(stderr);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Stays -1 when /dev/null can't be opened or the duplicate fails. Nothing is redirected then,
  // yet the log's lines are still held until the last scope ends.
  state.savedStderr = devNull < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (state.savedStderr >= 0) dup2(devNull, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
}

Log::SilenceLibraries::~SilenceLibraries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (--state.silenced > 0) return;
  // Flushed before the descriptor is restored, so text still in the stderr buffer goes to
  // /dev/null too.
  std::fflush(stderr);
  if (state.savedStderr >= 0) {
    dup2(state.savedStderr, STDERR_FILENO);
    close(state.savedStderr);
    state.savedStderr = -1;
  }
  std::fwrite(state.held.data(), 1, state.held.size(), stderr);
  state.held.clear();
}

Log::Capture::Capture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

// Taking the shared mutex waits for a Write in progress, so no writer still uses this capture once
// it is off the list.
Log::Capture::~Capture() {
  std::lock_guard lock(State().mutex);
  auto& list = State().captures;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<LogLine> Log::Capture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

size_t Log::Capture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(text) != std::string::npos;
  }));
}

void Log::Capture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
