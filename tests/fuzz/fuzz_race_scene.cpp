// A race over any scene, with the game's content and tables: the first four bytes choose the
// progress the race is played from (pack, level, the flags tutorial done / ghost / tilt, the
// car), the rest is the race scene. It loads as the game loads a race and runs for a second and
// a half of frames, so the race's set-up, its objects and their physics are fuzzed, not only the
// loader. Bad content is an error in the log or a race that goes back to the map, never a crash
// or a hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/progress/ProgressManager.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "tests/fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kProgressBytes = 4;
constexpr int kFrames = 90;
constexpr float kFrame = 1.0f / 60.0f;

const fs::path& Root() {
  static const fs::path root = MakeGameContentFolder();
  return root;
}

/// A first run's progress but for what the input chooses.
void ChooseProgress(const uint8_t* bytes) {
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
  ProgressManager::Levels& levels = ProgressManager::levels();
  levels.active_pack = static_cast<uint8_t>(1 + bytes[0] % ProgressManager::kPacks);
  levels.active_level = static_cast<uint8_t>(1 + bytes[1] % ProgressManager::kLevelsInPack);
  ProgressManager::tutorial().p_tutorRace = bytes[2] & 1;
  ProgressManager::settings().isGhost = (bytes[2] & 2) != 0;
  ProgressManager::settings().isTilt = (bytes[2] & 4) != 0;
  ProgressManager::Game& game = ProgressManager::game();
  game.activeCar = bytes[3] % static_cast<int>(ProgressManager::cars().size());
  game.boughtCars[static_cast<size_t>(game.activeCar)] = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kProgressBytes) return 0;
  const fs::path scene = Root() / "content" / "scenes" / "Fuzz.json";
  {
    std::ofstream out(scene, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + kProgressBytes, static_cast<std::streamsize>(size - kProgressBytes));
  }
  engine::SceneBuilder::ClearTemplateCache();
  ChooseProgress(data);
  {
    engine::World world;
    if (world.LoadSceneNow("Fuzz"))
      for (int frame = 0; frame < kFrames && !world.quitRequested(); ++frame) world.RunFrame(kFrame);
  }
  ProgressBase<ProgressManager>::ResetInstance();
  return 0;
}
