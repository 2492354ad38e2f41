#pragma once
// Who the engine runs: the game hands this in (app/GameIdentity.h), so that nothing under engine/ names
// the game.
#include <string>
#include <vector>

namespace engine {

struct AppIdentity {
  /// The program's name in messages and the usage text ("game: unknown flag ...").
  std::string name;
  /// The window's title.
  std::string title;
  /// The scene a run starts in unless --scene names another.
  std::string firstScene;
  /// The data folder's name below $XDG_DATA_HOME (or ~/.local/share).
  std::string dataFolderName;
  /// The store's id of the app (the desktop device answers it).
  std::string appId;
  /// Templates of the objects that the first scene makes and keeps for the whole run (the ad
  /// layer). A run that starts in another scene makes them first, so every run has them.
  std::vector<std::string> keptServices;
};

}  // namespace engine
