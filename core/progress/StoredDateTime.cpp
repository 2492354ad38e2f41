#include "core/progress/StoredDateTime.h"

#include "engine/core/Log.h"

namespace StoredDateTime {

std::string Write(engine::DateTime time) { return time.Format(kFormat); }

std::string Earliest() { return Write(engine::DateTime{}); }

engine::DateTime Read(std::string_view text) {
  if (auto read = engine::DateTime::Parse(text, kFormat)) return *read;
  if (auto read = engine::DateTime::Parse(text, kOlderFormat)) return *read;
  if (!text.empty()) {
    // The cool-downs read their stamp every frame: one line for a bad text is enough.
    static std::string lastReported;
    if (text == lastReported) return engine::DateTime{};
    lastReported = text;
    engine::Log::Warning("Stored time \"" + std::string(text) + "\" does not read; the earliest date is used");
  }
  return engine::DateTime{};
}

}  // namespace StoredDateTime
