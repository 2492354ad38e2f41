#pragma once
// Who the engine runs: the game hands this in (app/GameIdentity.h), so that nothing under engine/ names
// the game.
#include <functional>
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
  /// The pictures (sprite names) the first frame of a run started in `scene` draws and that take
  /// long to decode, or none. Asked in a window once the store is open, before the window opens:
  /// they decode on the background threads while the window system starts, which takes tens of
  /// milliseconds of the main thread. Names of no sprite are passed over.
  std::function<std::vector<std::string>(const std::string& scene)> firstPictures;
};

}  // namespace engine
