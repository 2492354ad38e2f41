#pragma once
// The host of a run: the command line, the world, the engine's systems and the frame loop, in a
// window or headless (fixed 1/60 s frames, as fast as the machine goes).
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/app/InputScript.h"
#include "engine/core/World.h"

namespace engine {

struct AppOptions {
  bool headless = false;
  long long frames = -1;  // -1: until the game quits
  std::string scene = "PreSplash";
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  std::string inputFile;
  int width = 1280;
  int height = 720;
  std::string ads = "available";
  bool listNotifications = false;
  bool help = false;
};

struct CommandLineError {
  std::string message;
};

/// Reads the command line (argv[0] is the program). Unknown flags and bad values are errors.
std::variant<AppOptions, CommandLineError> ParseCommandLine(int argc, const char* const* argv);
std::string UsageText();

/// What the engine's layers add to a run. Each layer registers its hooks from a static initialiser;
/// hooks run in priority order (low first).
struct AppContext {
  World& world;
  const AppOptions& options;
  const InputScript* script;  // headless scripted input, or nullptr
};

class Application {
 public:
  using Hook = std::function<void(AppContext&)>;
  /// Called once the world exists, before the first scene loads (systems, backends).
  static bool AddStartupHook(int priority, Hook hook);
  /// Called after the last frame, before the world goes (screenshots, flushing saves).
  static bool AddShutdownHook(int priority, Hook hook);

  /// Runs the game with these options; returns the process exit code.
  static int Run(const AppOptions& options);
};

}  // namespace engine
