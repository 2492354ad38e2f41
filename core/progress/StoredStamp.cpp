/*
 * Converts times to text and back in a format the caller chooses, directly or through the current
 * settings store.
 */
#include "core/progress/StoredStamp.h"

#include "engine/store/SettingsStore.h"

namespace StoredStamp {

std::string Write(engine::DateTime time, std::string_view format) { return time.Format(format); }

std::optional<engine::DateTime> Read(std::string_view text, std::string_view format) {
  return engine::DateTime::Parse(text, format);
}

std::optional<engine::DateTime> ReadKey(std::string_view key, std::string_view format) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // A missing key ends as unreadable text does, in nothing, so callers cannot tell the two apart.
  if (!store.HasKey(key)) return std::nullopt;
  return Read(store.GetString(key), format);
}

void WriteKey(std::string_view key, engine::DateTime time, std::string_view format) {
  engine::SettingsStore::Current().SetString(key, Write(time, format));
}

}  // namespace StoredStamp
