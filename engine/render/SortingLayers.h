#pragma once
// Sorting layers: one ordered list, drawn back to front. The game's layers, from the back:
//   "Parallax"   the backdrop behind everything
//   "Decor_Far"  far decorations in front of the backdrop
//   "Ground"     the terrain bands
//   "Default"    cars, pick-ups, props and whatever names no layer
//   "Forward"    water and foreground pieces, in front of the cars
//   "Particles"  effects on top
// Later layers are added by name and draw in front of all earlier ones unless placed before one.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  /// The layers, back to front.
  static const std::vector<std::string>& names();
  /// The layer's place in the list (0 is drawn first), or -1 when there is no such layer.
  static int IndexOf(std::string_view name);
  /// The place used for drawing: unknown names draw as "Default" (logged once per name).
  static int DrawIndexOf(std::string_view name);
  /// Adds a layer in front of all others (or just behind `before`); an existing name stays where
  /// it is. Returns its index.
  static int Add(std::string_view name, std::string_view before = {});
};

}  // namespace engine
