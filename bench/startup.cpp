// Start-up as a player meets it: the built game launched (exec, its shared libraries linked, its
// static initialisers, the layers a run starts: store, devices, ads, input, audio, window, widgets),
// from the launch to its first picture in a 1280 x 720 window, the window system done with it.
// Beside it, launched alternately in the same run, a bare SDL2 program (bench/peers/bare_window.cpp)
// that opens the same window and presents once. Neither program is changed to be timed: a
// preloaded library (bench/peers/first_picture.cpp) reports the moment the first picture was put
// in the window and ends the process there. Two scenes of the game: the empty scene (the window
// and the layers alone) and a race level of the first pack (its player car, the opponents, the
// race's sounds). And `gravelrush --help` from exec to exit beside the bare program's `--help`:
// the launch itself, the dynamic linking and the static initialisers.
// Run it under `xvfb-run -a env SDL_VIDEODRIVER=x11` for a real window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

struct Took {
  double seconds = 0;  // wall time from the launch
  double cpu = 0;      // the child's CPU time, all its threads
};

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9; }
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }
double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Seconds(now);
}

/// Launches `args` (its output to /dev/null) and waits for it. With `firstPicture` the preloaded
/// library ends it at its first picture and the time is taken there; else at its exit. Nothing
/// when it did not start, failed, or showed no picture.
std::optional<Took> Launch(const std::vector<std::string>& args, bool firstPicture) {
  int fds[2] = {-1, -1};
  if (firstPicture && pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  if (firstPicture) {
    int childEnd = fcntl(fds[1], F_DUPFD, 3);  // without close-on-exec
    close(fds[1]);
    fds[1] = childEnd;
    env.push_back(std::string("LD_PRELOAD=") + GRAVELRUSH_FIRST_PICTURE_LIBRARY);
    env.push_back("GRAVELRUSH_FIRST_PICTURE_FD=" + std::to_string(childEnd));
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const double started = Now();
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  double ended = -1;
  if (firstPicture) {
    close(fds[1]);
    timespec shown{};
    if (spawned == 0 && read(fds[0], &shown, sizeof shown) == sizeof shown) ended = Seconds(shown);
    close(fds[0]);
  }
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!firstPicture) ended = Now();
  if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Took{ended - started, Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

/// The game and the bare program launched alternately (which goes first alternates too, so that
/// neither always meets the files the other just read); the game's times are the benchmark's, the
/// counters give the bare program's and the ratios.
void LaunchBoth(benchmark::State& state, const std::vector<std::string>& game, const std::vector<std::string>& bare,
                bool firstPicture) {
  double gameWall = 0, bareWall = 0, gameCpu = 0, bareCpu = 0;
  bool gameFirst = true;
  for (auto _ : state) {
    std::optional<Took> g, b;
    if (gameFirst) {
      g = Launch(game, firstPicture);
      b = Launch(bare, firstPicture);
    } else {
      b = Launch(bare, firstPicture);
      g = Launch(game, firstPicture);
    }
    gameFirst = !gameFirst;
    if (!g || !b) {
      state.SkipWithError(!g ? "the game did not start or showed no picture" : "the bare SDL2 program failed");
      return;
    }
    state.SetIterationTime(g->seconds);
    gameWall += g->seconds;
    bareWall += b->seconds;
    gameCpu += g->cpu;
    bareCpu += b->cpu;
  }
  auto perIteration = [&](double seconds) { return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations); };
  state.counters["cpu_ms"] = perIteration(gameCpu);
  state.counters["bare_ms"] = perIteration(bareWall);
  state.counters["bare_cpu_ms"] = perIteration(bareCpu);
  if (bareWall > 0) state.counters["ratio"] = gameWall / bareWall;
  if (bareCpu > 0) state.counters["cpu_ratio"] = gameCpu / bareCpu;
}

void BM_FirstPictureInWindow(benchmark::State& state, const char* scene) {
  TempDir data;
  LaunchBoth(state,
             {GRAVELRUSH_GAME_PROGRAM, "--scene", scene, "--window", "1280x720", "--data-dir", data.path().string()},
             {GRAVELRUSH_BARE_WINDOW_PROGRAM}, true);
}

void BM_Help(benchmark::State& state) {
  LaunchBoth(state, {GRAVELRUSH_GAME_PROGRAM, "--help"}, {GRAVELRUSH_BARE_WINDOW_PROGRAM, "--help"}, false);
}

// The empty scene (the window and the layers alone) and a race level of the first pack.
BENCHMARK_CAPTURE(BM_FirstPictureInWindow, empty_scene, "Empty")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_FirstPictureInWindow, race_1_1, "1_1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->Repetitions(3);
BENCHMARK(BM_Help)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
