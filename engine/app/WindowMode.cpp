/*
 * Carries the window's size and mode from one run to the next through a small JSON file, and
 * switches full screen on F11. Load starts from the defaults and replaces only the values that
 * pass its checks, while Current takes from the window the state that Save writes.
 */
#include "engine/app/WindowMode.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/JsonFile.h"
#include "engine/input/Input.h"
#include "engine/render/SdlBackend.h"

namespace engine {

bool WindowMode::SizeInRange(long long width, long long height) {
  return width >= 16 && height >= 16 && width <= 16384 && height <= 16384;
}

WindowMode::State WindowMode::Load(const DataFolder& folder) {
  State state;
  auto json = device::ReadDataJson(folder, kFileName);
  if (!json) return state;
  // Holds state by reference, so the message gives the size in force when it is called, which for
  // a bad mode may already be the file's.
  const auto warn = [&](const std::string& what) {
    Log::Warning(device::DataFileName(folder, kFileName) + ": " + what + "; the window opens at " +
                 std::to_string(state.width) + "x" + std::to_string(state.height));
  };
  if (!json->is_object()) {
    warn("not an object");
    return state;
  }
  const auto width = json->find("width");
  const auto height = json->find("height");
  if (width != json->end() || height != json->end()) {
    // Width and height count only as a pair: one without the other warns and leaves both defaults.
    const bool whole = width != json->end() && height != json->end() && width->is_number_integer() &&
                       height->is_number_integer();
    // Compared as long long before narrowing to int, so 4294967312 is refused instead of wrapping
    // to 16.
    if (whole && SizeInRange(width->get<long long>(), height->get<long long>())) {
      state.width = width->get<int>();
      state.height = height->get<int>();
    } else {
      warn("the size is not two whole numbers of pixels from 16 to 16384");
    }
  }
  if (const auto fullscreen = json->find("fullscreen"); fullscreen != json->end()) {
    if (fullscreen->is_boolean()) state.fullscreen = fullscreen->get<bool>();
    else warn("\"fullscreen\" is not true or false");
  }
  return state;
}

bool WindowMode::Save(DataFolder& folder, const State& state) {
  const nlohmann::json json = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
  return folder.Write(kFileName, json.dump() + "\n");
}

WindowMode::State WindowMode::Current() const {
  return {window_.windowedWidth(), window_.windowedHeight(), window_.fullscreen()};
}

bool WindowMode::open() const { return window_.window() != nullptr; }

void WindowMode::OnInput() {
  if (Input::GetKeyDown(KeyCode::F11)) window_.SetFullscreen(!window_.fullscreen());
}

}  // namespace engine
