#pragma once
// Log capture: every engine log line from the moment it is enabled, handed over on the main
// thread (lines of other threads included), kept in order and raised by kind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quorva::DebugModule::Logs {

/// The engine's kinds of log message.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The name of a kind as the buffer writes it ("Error", "Assert", "Warning", "Log", "Exception").
const char* LogTypeName(LogType type);

struct LogRecord {
  std::string message;
  std::string stackTrace;
  LogType type = LogType::Log;
};

class LogHandler final : public engine::Component {
 public:
  using Log = LogRecord;
  using OnLogReceive = engine::Event<const Log&>;

  OnLogReceive OnError, OnAssert, OnWarning, OnLog, OnException;
  std::vector<Log> allLogs;

  template <class V>
  void Fields(V&) {}

  /// The engine's log hook. The desktop's engine gives no stack trace, and it stays as given.
  void HandleLog(const std::string& message, const std::string& stackTrace, LogType type);
  void InvokeEvent(const Log& log);
  std::vector<Log> GetAllLogs() const { return allLogs; }
  std::vector<Log> GetAllLogs(LogType logType) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace Quorva::DebugModule::Logs
