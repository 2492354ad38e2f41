#include "engine/core/Layers.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

// The layers the game names, at fixed indices so that masks written in content stay stable.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Car";
    n[9] = "EnemyCar";
    n[10] = "Wheels";
    n[11] = "Ground";
    n[12] = "DeadCar";
    n[13] = "NonCollision";
    return n;
  }();
  return names;
}

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  std::lock_guard lock(Mutex());
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  std::lock_guard lock(Mutex());
  return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

std::span<const std::pair<std::string_view, std::string_view>> Layers::IgnoredPairs() {
  // The player car's wheels hang on hubs, not on the body, so no joint keeps them off the body's
  // own parts: at full suspension travel they would bump the hull and the ram and hurt the car.
  static constexpr std::pair<std::string_view, std::string_view> pairs[] = {{"Car", "Wheels"}};
  return pairs;
}

int Layers::Define(std::string_view name) {
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  std::lock_guard lock(Mutex());
  auto& names = Names();
  for (int i = 14; i < 32; ++i) {
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

}  // namespace engine
