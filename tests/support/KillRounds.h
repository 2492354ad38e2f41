#pragma once
// Kills a child process at random moments while it books writes that belong together, and asks
// after each kill whether what the child left behind reads as whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>

namespace testing_support {

/// Kills are cheap in an optimised build, so the release suite runs many more rounds.
#ifdef NDEBUG
inline constexpr int kKillRounds = 60;
#else
inline constexpr int kKillRounds = 16;
#endif

struct KillTally {
  int rounds = 0;
  /// Rounds after which the saves did not read as whole.
  int torn = 0;
  /// Bookings the children reported as done, over all rounds.
  int booked = 0;
};

/// `rounds` times: forks a child that runs `book(report)`, where the child calls `report()` after
/// each booking it finished, lets a random number of reports (0 to `maxReports`) through, waits a
/// random pause of up to `maxPauseMicros` and kills the child; then `whole()` reads what it left.
/// `fresh()` puts the saves back before each round. The child never returns into the test.
inline KillTally KillRounds(int rounds, uint32_t seed, int maxReports, int maxPauseMicros,
                            const std::function<void()>& fresh,
                            const std::function<void(const std::function<void()>& report)>& book,
                            const std::function<bool()>& whole) {
  std::mt19937 random(seed);
  KillTally tally;
  for (int round = 0; round < rounds; ++round) {
    fresh();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) break;
    const pid_t child = fork();
    if (child < 0) break;
    if (child == 0) {
      close(pipeEnds[0]);
      book([&] {
        const char done = 1;
        if (write(pipeEnds[1], &done, 1) != 1) _exit(4);
      });
      for (;;) pause();  // everything booked: wait for the kill
    }
    close(pipeEnds[1]);
    const int reports = std::uniform_int_distribution<int>(0, maxReports)(random);
    char done;
    for (int n = 0; n < reports && read(pipeEnds[0], &done, 1) == 1; ++n) ++tally.booked;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxPauseMicros)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipeEnds[0], &done, 1) == 1) ++tally.booked;
    close(pipeEnds[0]);
    ++tally.rounds;
    if (!whole()) ++tally.torn;
  }
  return tally;
}

}  // namespace testing_support
