#pragma once
// The engine log: debug, info, warning and error lines, safe to write from any thread.
// Lines go to standard error; tests capture them with Log::Capture. Lines below the log's level
// (info unless set: debug lines are the ones written every frame) are not written to standard
// error nor to the listeners, but captures see every line.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// The least level written; Info unless set.
  static void SetLevel(LogLevel level);
  static LogLevel level();
  /// The level of a name ("debug", "info", "warning", "error"); nothing for another name.
  static std::optional<LogLevel> ParseLevel(std::string_view name);

  /// Mutes the standard-error sink (tests keep their output short); captures still see every line.
  static void SetEcho(bool echo);

  /// While it lives, whatever libraries write to standard error goes nowhere (a sound library
  /// without a device prints its own errors there; the engine says it in one line of its own).
  /// The log's own lines written meanwhile, from any thread, are held and written when the last
  /// one ends. Main thread; they nest.
  class SilenceLibraries {
   public:
    SilenceLibraries();
    ~SilenceLibraries();
    SilenceLibraries(const SilenceLibraries&) = delete;
    SilenceLibraries& operator=(const SilenceLibraries&) = delete;
  };

  /// Collects every line written while it lives (from any thread). Captures nest.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<LogLine> Lines() const;
    /// True when some line of that level (any level when none is given) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

   private:
    friend class Log;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
  };
};

}  // namespace engine
