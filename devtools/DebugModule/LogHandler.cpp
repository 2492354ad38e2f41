/*
 * Collects engine log lines while enabled. The listener passes each line to HandleLog, which
 * appends it to allLogs and then raises the event of its type. listener_ holds the registration
 * between OnEnable and OnDisable, with 0 meaning none.
 */
#include "devtools/DebugModule/LogHandler.h"

#include <algorithm>

#include "engine/core/LogListeners.h"
#include "engine/core/Registry.h"

namespace Quorva::DebugModule::Logs {

ENGINE_REGISTER_COMPONENT(LogHandler);

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "";
}

namespace {

// The engine levels map to Error, Warning and Log only; Assert and Exception records come from
// direct calls to HandleLog.
LogType TypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return LogType::Error;
    case engine::LogLevel::Warning: return LogType::Warning;
    case engine::LogLevel::Debug:
    case engine::LogLevel::Info: return LogType::Log;
  }
  return LogType::Log;
}

}  // namespace

void LogHandler::OnEnable() {
  listener_ = engine::LogListeners::Add([this](const engine::LogLine& line) { HandleLog(line.text, "", TypeOf(line.level)); });
}

void LogHandler::OnDisable() {
  // The registered lambda captures this, so it has to be removed before the component goes away;
  // zeroing the id makes a repeated call do nothing.
  if (listener_) engine::LogListeners::Remove(listener_);
  listener_ = 0;
}

void LogHandler::HandleLog(const std::string& message, const std::string& stackTrace, LogType type) {
  // Stored before it is raised, so a listener that calls GetAllLogs finds the record already
  // there.
  allLogs.push_back({message, stackTrace, type});
  InvokeEvent(allLogs.back());
}

void LogHandler::InvokeEvent(const Log& log) {
  // A copy: a listener that logs grows allLogs while it is told.
  const Log record = log;
  switch (record.type) {
    case LogType::Error: OnError.Raise(record); break;
    case LogType::Assert: OnAssert.Raise(record); break;
    case LogType::Warning: OnWarning.Raise(record); break;
    case LogType::Log: OnLog.Raise(record); break;
    case LogType::Exception: OnException.Raise(record); break;
  }
}

std::vector<LogHandler::Log> LogHandler::GetAllLogs(LogType logType) const {
  std::vector<Log> out;
  std::copy_if(allLogs.begin(), allLogs.end(), std::back_inserter(out), [&](const Log& l) { return l.type == logType; });
  return out;
}

}  // namespace Quorva::DebugModule::Logs
