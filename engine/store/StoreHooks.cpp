// Puts the data folder and the settings store in place for a run of the app, and writes what is
// still unsaved when the run ends in order (a crash keeps the last save).
#include "engine/app/Application.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

// Storage comes first at start-up, so every later system finds it, and last at shutdown, after
// everything that may still write a value.
const bool kStartup = Application::AddStartupHook(-100, [](AppContext& ctx) {
  auto folder = std::make_shared<DataFolder>(ctx.options.dataDir.empty() ? DataFolder::DefaultRoot()
                                                                         : std::filesystem::path(ctx.options.dataDir));
  DataFolder::Install(folder);
  SettingsStore::Install(SettingsStore::Open(folder->root() / SettingsStore::kFileName));
});

const bool kShutdown = Application::AddShutdownHook(1000, [](AppContext&) { SettingsStore::Current().Save(); });

}  // namespace
}  // namespace engine
