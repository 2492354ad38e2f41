/*
 * Keeps one lazily built settings object in a function-local slot: instance() fills it through
 * Read(), which turns a parse failure into a logged error, and Forget() empties it.
 */
#include "devtools/DebugModule/DebugSettings.h"

#include <memory>

#include "engine/core/Content.h"
#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"

namespace Quorva::DebugModule {

namespace {

std::unique_ptr<DebugSettings>& Slot() {
  static std::unique_ptr<DebugSettings> slot;
  return slot;
}

DebugSettings Read() {
  std::optional<std::string> text = engine::Content::ReadText("settings", "DebugSettings", ".json");
  if (!text) return {};
  DebugSettings settings;
  engine::ReadContext context;
  context.file = "settings/DebugSettings.json";
  try {
    engine::ReadFields(engine::Json::parse(*text), settings, context);
  } catch (const std::exception& error) {
    // An asset that does not read is taken as missing: the defaults apply.
    engine::Log::Error(error.what());
    // Returns a fresh object, since a read that fails partway may have left some fields of
    // settings already overwritten.
    return {};
  }
  return settings;
}

}  // namespace

DebugSettings& DebugSettings::instance() {
  std::unique_ptr<DebugSettings>& slot = Slot();
  if (!slot) slot = std::make_unique<DebugSettings>(Read());
  return *slot;
}

// References handed out by instance() dangle after this.
void DebugSettings::Forget() { Slot().reset(); }

}  // namespace Quorva::DebugModule
