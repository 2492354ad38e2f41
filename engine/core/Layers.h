#pragma once
// Named layers (physics layers of scene objects), index 0 to 31, and masks of them.
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

class Layers {
 public:
  /// The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The layer's name, or "" for an unnamed index.
  static std::string LayerToName(int layer);
  /// A mask with the named layers set; unknown names add nothing.
  template <class... Names>
  static uint32_t GetMask(Names... names) {
    uint32_t mask = 0;
    ((mask |= Bit(NameToLayer(names))), ...);
    return mask;
  }
  /// Names a free layer index (or returns the existing one).
  static int Define(std::string_view name);
  /// The pairs of named layers that never collide in a new physics world; all others do.
  static std::span<const std::pair<std::string_view, std::string_view>> IgnoredPairs();

  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  static constexpr int kCount = 32;

 private:
  static uint32_t Bit(int layer) { return layer < 0 ? 0u : (1u << layer); }
};

}  // namespace engine
