// The bare SDL2 program bench_startup sets beside the game: linked against the same SDL2 libraries
// (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf), it opens the game's window (the same title, size and
// flags, SDL's software framebuffer) and presents one picture. With --help it prints the libraries'
// versions and exits: the launch of a program of those libraries and nothing else.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    const SDL_version* image = IMG_Linked_Version();
    const SDL_version* mixer = Mix_Linked_Version();
    const SDL_version* ttf = TTF_Linked_Version();
    std::printf("bare_window: SDL2_image %d.%d, SDL2_mixer %d.%d, SDL2_ttf %d.%d\n", image->major, image->minor,
                mixer->major, mixer->minor, ttf->major, ttf->minor);
    return 0;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Gravelrush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) return 1;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 60, 90));
  SDL_Rect whole{0, 0, screen->w, screen->h};
  SDL_UpdateWindowSurfaceRects(window, &whole, 1);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
