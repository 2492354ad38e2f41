#include "engine/core/Log.h"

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
  int silenced = 0;       // live SilenceLibraries scopes
  int savedStderr = -1;   // the real standard error while silenced
  std::string held;       // our lines written meanwhile
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.echo) {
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
}

Log::SilenceLibraries::SilenceLibraries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.silenced++ > 0) return;
  std::fflush(stderr);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  state.savedStderr = devNull < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (state.savedStderr >= 0) dup2(devNull, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
}

Log::SilenceLibraries::~SilenceLibraries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (--state.silenced > 0) return;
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
