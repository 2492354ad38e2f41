/*
 * Holds one ordered list of layer names, shared by all callers, in which a name's position is its
 * draw order.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first call, so static initialisers elsewhere can use it too.
std::vector<std::string>& List() {
  static std::vector<std::string> layers = {"Parallax", "Decor_Far", "Ground", "Default", "Forward", "Particles"};
  return layers;
}

}  // namespace

const std::vector<std::string>& SortingLayers::names() { return List(); }

int SortingLayers::IndexOf(std::string_view name) {
  const auto& list = List();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

int SortingLayers::DrawIndexOf(std::string_view name) {
  int index = IndexOf(name);
  if (index >= 0) return index;
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second)
    Log::Warning("unknown sorting layer \"" + std::string(name) + "\"; drawing it as \"Default\"");
  // Never -1: "Default" is in the initial list and no method removes names.
  return IndexOf("Default");
}

int SortingLayers::Add(std::string_view name, std::string_view before) {
  if (int existing = IndexOf(name); existing >= 0) return existing;
  auto& list = List();
  // An unknown `before` also gives -1, so the layer goes last.
  int at = before.empty() ? -1 : IndexOf(before);
  if (at < 0) {
    list.emplace_back(name);
    return static_cast<int>(list.size() - 1);
  }
  // Later layers shift up, making indices fetched earlier stale: inserting before "Ground" returns
  // 2 and moves "Default" from 3 to 4.
  list.insert(list.begin() + at, std::string(name));
  return at;
}

}  // namespace engine
