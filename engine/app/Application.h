#pragma once
// The host of a run: the command line, the world, the engine's systems and the frame loop, in a
// window or headless (fixed 1/60 s frames, as fast as the machine goes).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/app/AppIdentity.h"
#include "engine/app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

struct AppOptions {
  bool headless = false;
  long long frames = -1;  // -1: until the game quits
  std::string scene;      // the identity's first scene unless --scene says otherwise
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  std::string inputFile;
  int width = 1280;
  int height = 720;
  bool windowSizeGiven = false;  // --window: else a window opens at its last size
  bool fullscreen = false;
  std::string ads = "available";
  LogLevel logLevel = LogLevel::Info;
  bool listNotifications = false;
  bool help = false;
  /// The run's seed of chance; none: Random::kHeadlessSeed headless, the clock in a window.
  std::optional<uint64_t> seed;
};

struct CommandLineError {
  std::string message;
};

/// Reads the command line (argv[0] is the program). Unknown flags and bad values are errors.
std::variant<AppOptions, CommandLineError> ParseCommandLine(const AppIdentity& identity, int argc,
                                                            const char* const* argv);
std::string UsageText(const AppIdentity& identity);

class Application {
 public:
  /// Called before each frame, once the first scene has loaded (a developer tool playing a run).
  using FrameHook = std::function<void(World&)>;
  /// Runs the game with these options; returns the process exit code.
  static int Run(const AppIdentity& identity, const AppOptions& options, const FrameHook& beforeFrame = {});
};

}  // namespace engine
