// Preloaded (LD_PRELOAD) into a program that bench_startup launches: the first picture the program
// hands to its window ends the run. Once SDL has put it in the window (the x11 driver waits for the
// X server to take it), the time is written to the file descriptor named by
// GRAVELRUSH_FIRST_PICTURE_FD and the process exits at once, its teardown left out. The game and the
// bare SDL2 program get the same library, so neither is changed to be timed.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void Reported() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* fd = getenv("GRAVELRUSH_FIRST_PICTURE_FD");
  if (fd) {
    [[maybe_unused]] ssize_t written = write(std::atoi(fd), &now, sizeof now);
  }
  _exit(0);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int result = Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects, count);
  Reported();
  return result;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int result = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  Reported();
  return result;
}
