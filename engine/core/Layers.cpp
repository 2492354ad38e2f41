#include "engine/core/Layers.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

// The layers the game names, at fixed indices so that masks written in content stay stable. They
// never change, so they are looked up without the lock that guards the layers defined later.
constexpr std::array<std::string_view, 14> kFixed = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Car", "EnemyCar", "Wheels", "Ground",
    "DeadCar", "NonCollision"};
constexpr int kFirstDefined = static_cast<int>(kFixed.size());

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    for (size_t i = 0; i < kFixed.size(); ++i) n[i] = kFixed[i];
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
  if (name.empty()) return -1;
  for (int i = 0; i < kFirstDefined; ++i)
    if (kFixed[i] == name) return i;
  std::lock_guard lock(Mutex());
  auto& names = Names();
  for (int i = kFirstDefined; i < 32; ++i)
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
  for (int i = kFirstDefined; i < 32; ++i) {
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

}  // namespace engine
