// The scene and template loader over any text, with every component of the game registered and
// the game's content at hand: the first byte says whether the rest is a scene (which may use the
// template "Fuzz" or any of the game's) or a template that a scene instantiates. A load that fails
// is an error in the log, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "tests/fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  // The game's own content beside the fuzzed files, so scenes reach its templates and sprites.
  static const fs::path root = MakeGameContentFolder();
  return root;
}

void Write(const fs::path& file, const char* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path content = Root() / "content";
  const char* text = reinterpret_cast<const char*>(data) + 1;
  if (data[0] & 1) {
    Write(content / "templates" / "Fuzz.json", text, size - 1);
    const char scene[] = R"({"objects": [{"template": "Fuzz"}, {"name": "Holder", "children": [{"template": "Fuzz"}]}]})";
    Write(content / "scenes" / "Fuzz.json", scene, sizeof scene - 1);
  } else {
    Write(content / "scenes" / "Fuzz.json", text, size - 1);
    const char widget[] = R"({"name": "Widget", "position": [1, 2, 0], "children": [{"name": "Inner"}]})";
    Write(content / "templates" / "Fuzz.json", widget, sizeof widget - 1);
  }
  engine::SceneBuilder::ClearTemplateCache();
  // Each input starts from an empty store, as a first run does.
  engine::SettingsStore::Install(nullptr);
  {
    engine::World world;
    world.LoadSceneNow("Fuzz");
  }
  return 0;
}
