#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Textures not drawn for this many frames leave the cache (their Texture may be long gone).
constexpr long long kEvictAfterFrames = 600;
// Rows are shared out in bands of about this height; small targets are drawn on the calling thread.
constexpr int kBandHeight = 16;
constexpr int kMinHeightForThreads = 240;
// A stretch of a row that an opaque mesh covers is left out of what lies behind it when it is at
// least this wide.
constexpr int kLeastSkip = 16;

// How long an idle drawing thread waits awake after a flush before it sleeps (another flush may
// follow within the frame). Waiting awake for the next frame's bands while it is recorded made the
// frame's own work and the window's presents slower than the wake-ups it saved.
constexpr auto kSpinAfterFlush = std::chrono::microseconds(50);
// How long the frame's thread waits awake for the bands others are drawing before it sleeps.
constexpr auto kSpinForBands = std::chrono::microseconds(200);

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

/// Spins until `changed` says so or the time is up; true when it changed.
template <typename Changed>
bool SpinUntil(std::chrono::steady_clock::duration limit, Changed changed) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (changed()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() >= until) return changed();
  }
}

// A thread's share of a flush: the flush's number, its next band from the front and the end of its
// bands (one past the last), in one word.
constexpr uint64_t Share(uint32_t flush, int front, int end) {
  return uint64_t{flush} << 32 | static_cast<uint64_t>(front) << 16 | static_cast<uint64_t>(end);
}

int ThreadCount() {
  unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>((cores + 3) / 4), 1, 4);
}

// The threads that draw a target of that height when `asked` of them (0: a few, by the cores).
int ThreadsFor(int height, int asked) {
  return asked > 0 ? asked : height >= kMinHeightForThreads ? ThreadCount() : 1;
}

uint32_t Argb(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255)); };
  return 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

bool SdlBackend::MakeSurface(int width, int height, std::string* error, int threads,
                              std::unique_ptr<uint32_t[]> framePixels) {
  if (!UseSurface(width, height, error, std::move(framePixels))) return false;
  threads_ = ThreadsFor(height, threads);
  StartThreads();
  return true;
}

void SdlBackend::StartThreads() {
  if (!shares_) shares_ = std::make_unique<ThreadShare[]>(static_cast<size_t>(threads_));
  // Thread 0 is the frame's own; the workers are 1 and up.
  for (int self = static_cast<int>(workers_.size()) + 1; self < threads_; ++self) {
    running_.fetch_add(1, std::memory_order_relaxed);
    workers_.emplace_back([this, self] { Worker(self); });
  }
}

bool SdlBackend::EnsureSurface() {
  AwaitZeroed();
  if (surface_) return true;
  std::string error;
  if (!UseSurface(width_, height_, &error)) {
    Log::Error("the frame cannot be drawn: " + error);
    return false;
  }
  StartThreads();
  return true;
}

void SdlBackend::AwaitZeroed() {
  if (zeroing_.joinable()) zeroing_.join();
}

bool SdlBackend::UseSurface(int width, int height, std::string* error, std::unique_ptr<uint32_t[]> framePixels) {
  AwaitZeroed();  // the old pixels may still be being zeroed
  SDL_Surface* made[2] = {};
  const uint32_t format = noAlphaByte_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  for (int i = 0; i < (window_ || windowToCome_ ? 2 : 1); ++i) {
    made[i] = framePixels ? SDL_CreateRGBSurfaceWithFormatFrom(framePixels.get() + size_t(i) * width * height, width,
                                                               height, 32, width * 4, format)
                          : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!made[i]) {
      if (error) *error = std::string("no drawing surface can be made: ") + SDL_GetError();
      SDL_FreeSurface(made[0]);
      return false;
    }
    // Copied to the window as it stands: the frame is opaque, and blending it over the window's
    // last picture made that copy a per-pixel blend that cost more than some whole frames.
    SDL_SetSurfaceBlendMode(made[i], SDL_BLENDMODE_NONE);
  }
  // The presenting thread may still be copying out of the old ones.
  WaitPresented();
  SDL_FreeSurface(surface_);
  SDL_FreeSurface(spare_);
  framePixels_ = std::move(framePixels);
  surface_ = made[0];
  spare_ = made[1];
  finished_ = false;
  width_ = width;
  height_ = height;
  target_ = {static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, width, height};
  clip_ = {0, 0, width, height};
  bands_ = (height + kBandHeight - 1) / kBandHeight;
  late_.assign(static_cast<size_t>(bands_), 0);
  spareLate_.assign(static_cast<size_t>(bands_), 0);
  return true;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateWindow(const std::string& title, int width, int height, std::string* error,
                                                     int threads) {
  auto backend = CreateWindowLater(width, height, error, threads);
  if (!backend || !backend->Open(title, error)) return nullptr;
  backend->TakeWindow();
  return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateWindowLater(int width, int height, std::string* error, int threads) {
  auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
  backend->windowToCome_ = true;
  // Most windows have our layout but for the unused top byte; one that has another is met when it
  // is taken.
  backend->noAlphaByte_ = true;
  backend->windowedWidth_ = width;
  backend->windowedHeight_ = height;
  BackgroundWork::HoldJobsThatCanWait();
  backend->holdingWork_ = true;
  // The two frames' pixels (megabytes, each page faulted in and zeroed) are zeroed on another
  // thread while the window system starts, which holds the window's thread for tens of
  // milliseconds: made by SDL after the window they were most of the time between the window and
  // the first frame. Allocated here (address space only), so that the surfaces are made at once.
  std::unique_ptr<uint32_t[]> pixels;
  const size_t count = width > 0 && height > 0 ? size_t(width) * size_t(height) * 2 : 0;
  if (count > 0) pixels.reset(new (std::nothrow) uint32_t[count]);
  if (!backend->MakeSurface(width, height, error, threads, std::move(pixels))) return nullptr;
  if (uint32_t* made = backend->framePixels_.get())
    // Written here, not left to the allocator's zero pages, so that the faults are this thread's.
    // Zeroed as SDL zeroes its own.
    backend->zeroing_ = std::jthread([made, count] { std::memset(made, 0, count * sizeof *made); });
  return backend;
}

bool SdlBackend::OpenWindow(const std::string& title, std::string* error) {
  if (!Open(title, error)) return false;
  // The window's pages are touched here, while a frame may still be being made elsewhere: the
  // frame copied into it then meets no fresh memory (black, as a new window's surface is). The
  // faults are most of the time, and were shared by the threads that drew into the window: so
  // are they here.
  if (SDL_MUSTLOCK(openedScreen_)) return true;
  auto* pixels = static_cast<char*>(openedScreen_->pixels);
  const size_t bytes = size_t(openedScreen_->pitch) * size_t(openedScreen_->h), parts = size_t(threads_);
  const auto touch = [pixels, bytes, parts](size_t k) {
    std::memset(pixels + bytes * k / parts, 0, bytes * (k + 1) / parts - bytes * k / parts);
  };
  std::vector<std::jthread> helpers;
  for (size_t k = 1; k < parts; ++k) helpers.emplace_back(touch, k);
  touch(0);
  return true;
}

bool SdlBackend::Open(const std::string& title, std::string* error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("the video subsystem cannot start: ") + SDL_GetError();
    return false;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth_,
                                        windowedHeight_, SDL_WINDOW_RESIZABLE);
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) {
    if (error) *error = std::string("no window can be opened: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  opened_ = window;
  openedScreen_ = screen;
  return true;
}

void SdlBackend::TakeWindow() {
  AwaitZeroed();
  windowToCome_ = false;
  if (!opened_) {
    // Offscreen from now on: one surface (the frame drawn last), and nothing waits for a picture.
    if (spare_) {
      SDL_FreeSurface(spare_);
      spare_ = nullptr;
    }
    ReleaseWork();
    return;
  }
  window_ = std::exchange(opened_, nullptr);
  screen_ = std::exchange(openedScreen_, nullptr);
  // In the window's own layout when that is ours but for the unused top byte, the frame goes to the
  // window as a plain copy, not a conversion pixel by pixel. The pixels made ahead keep what is
  // drawn in them under the other layout (SDL's own would be made anew: left as they are, frames
  // are then converted as they go to the window).
  const bool noAlphaByte = screen_->format->format == SDL_PIXELFORMAT_RGB888;
  if (noAlphaByte != noAlphaByte_ && framePixels_) {
    noAlphaByte_ = noAlphaByte;
    const uint32_t format = noAlphaByte ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    for (SDL_Surface** surface : {&surface_, &spare_}) {
      SDL_Surface* old = *surface;
      SDL_Surface* same = SDL_CreateRGBSurfaceWithFormatFrom(old->pixels, old->w, old->h, 32, old->pitch, format);
      if (!same) continue;
      SDL_SetSurfaceBlendMode(same, SDL_BLENDMODE_NONE);
      SDL_FreeSurface(old);
      *surface = same;
    }
  }
  // The frame finished before the window opened goes into it as a frame finished in a window of
  // another size or layout does (EndFrame).
  if (frameAhead_) {
    SDL_BlitSurface(surface_, nullptr, screen_, nullptr);
    finished_ = true;
  }
  presenter_ = std::thread([this] { Presenter(); });
}

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == fullscreen_) return;
  WaitPresented();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("the window cannot change to ") + (fullscreen ? "full screen" : "a window") + ": " +
                 SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  if (!fullscreen) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void SdlBackend::FollowWindow() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w < 1 || h < 1 || (w == width_ && h == height_)) return;
  std::string error;
  if (!UseSurface(w, h, &error)) {
    Log::Warning("the window's new size cannot be drawn: " + error);
    return;
  }
  if (!fullscreen_) {
    windowedWidth_ = w;
    windowedHeight_ = h;
  }
}

std::unique_ptr<SdlBackend> SdlBackend::CreateOffscreen(int width, int height, std::string* error, int threads) {
  auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
  if (width < 1 || height < 1) {
    // SDL decides what such a size gives: ask it now, as the caller expects to hear.
    if (!backend->MakeSurface(width, height, error, threads)) return nullptr;
    return backend;
  }
  // A headless run may never draw a frame: the surface (a few megabytes to clear) and the drawing
  // threads wait for the first frame that does. Recording needs only the size.
  backend->width_ = width;
  backend->height_ = height;
  backend->target_ = {nullptr, width, width, height};
  backend->clip_ = {0, 0, width, height};
  backend->threads_ = ThreadsFor(height, threads);
  return backend;
}

SdlBackend::~SdlBackend() {
  if (presenter_.joinable()) {
    {
      std::lock_guard lock(presentMutex_);
      presenterStopping_ = true;
    }
    presentAsked_.notify_one();
    presenter_.join();
  }
  ReleaseWork();
  stopping_.store(true, std::memory_order_release);
  // Woken again until every thread has gone, so that a wake reaching fewer threads than it should
  // shows as frames drawn by fewer threads, not as a backend that never closes.
  auto gone = [&] { return running_.load(std::memory_order_acquire) == 0; };
  do {
    WakeWorkers();
  } while (!SpinUntil(std::chrono::milliseconds(1), gone));
  for (auto& w : workers_) w.join();
  AwaitZeroed();
  SDL_FreeSurface(surface_);
  SDL_FreeSurface(spare_);
  for (SDL_Window* window : {window_, opened_}) {
    if (!window) continue;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void SdlBackend::BeginFrame() {
  Flush();
  FollowWindow();
  ++frame_;
  stats_ = {};
  targetChosen_ = inWindow_ = handedOver_ = false;
  SwapSurfaces();
  ResetClip();
  // The frame starts black; the fill waits, as a camera clearing the whole screen makes it moot.
  blackPending_ = true;
  if (frame_ % 60 == 0) Evict();
}

void SdlBackend::EndFrame() {
  Prepare();
  if (!window_) {
    Flush();
    frameAhead_ = windowToCome_;
    return;
  }
  if (!targetChosen_) ChooseTarget();
  if (inWindow_) {
    Flush();
    finished_ = handedOver_ = true;
    return;
  }
  // While a picture is on its way the window keeps the surface SDL gave for it: only the frame's
  // thread makes it anew, and only when nothing is on its way.
  bool idle;
  {
    std::lock_guard lock(presentMutex_);
    idle = jobs_.empty();
  }
  if (idle) screen_ = SDL_GetWindowSurface(window_);
  SDL_Surface* screen = screen_;
  bool inBands = screen && !commands_.empty() && screen->format->format == surface_->format->format &&
                 screen->w == width_ && screen->h == height_ && !SDL_MUSTLOCK(screen);
  copyBands_ = inBands;
  Flush();
  copyBands_ = false;
  if (inBands) {
    if (std::find(late_.begin(), late_.end(), 1) != late_.end()) {
      {
        std::lock_guard lock(presentMutex_);
        jobs_.push_back({surface_, late_.data()});
        windowFree_.store(false, std::memory_order_relaxed);
      }
      presentAsked_.notify_one();
    }
  } else {
    // Nothing drawn, or the window's surface has another size or layout (it was just resized):
    // the frame goes in whole once nothing is on its way, converted by SDL where it must be.
    auto started = std::chrono::steady_clock::now();
    WaitPresented();
    screen = screen_ = SDL_GetWindowSurface(window_);
    if (screen) SDL_BlitSurface(surface_, nullptr, screen, nullptr);
    stats_.windowWaitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  if (screen) finished_ = true;
}

void SdlBackend::ChooseTarget() {
  targetChosen_ = true;
  {
    std::lock_guard lock(presentMutex_);
    if (!jobs_.empty()) return;
  }
  screen_ = SDL_GetWindowSurface(window_);
  const SDL_Surface* screen = screen_;
  inWindow_ = screen && screen->format->format == surface_->format->format && screen->w == width_ &&
              screen->h == height_ && screen->pitch == surface_->pitch && !SDL_MUSTLOCK(screen);
  if (inWindow_) target_.pixels = static_cast<uint32_t*>(screen->pixels);
  stats_.drawnInWindow = inWindow_;
}

void SdlBackend::SwapSurfaces() {
  if (!spare_) return;
  std::swap(surface_, spare_);
  std::swap(late_, spareLate_);
  target_.pixels = static_cast<uint32_t*>(surface_->pixels);
  WaitForSurface();
}

void SdlBackend::WaitForSurface() {
  if (!spare_) return;
  auto started = std::chrono::steady_clock::now();
  {
    std::unique_lock lock(presentMutex_);
    presentDone_.wait(lock, [&] {
      return std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.late == surface_; });
    });
  }
  std::fill(late_.begin(), late_.end(), 0);
  stats_.windowWaitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void SdlBackend::Present() {
  if (!finished_ || !window_) return;
  finished_ = false;
  {
    std::lock_guard lock(presentMutex_);
    jobs_.push_back({});
    windowFree_.store(false, std::memory_order_relaxed);
  }
  presentAsked_.notify_one();
}

void SdlBackend::ReleaseWork() {
  if (holdingWork_.exchange(false)) BackgroundWork::ReleaseJobsThatCanWait();
}

void SdlBackend::WaitPresented() {
  std::unique_lock lock(presentMutex_);
  presentDone_.wait(lock, [&] { return jobs_.empty(); });
}

std::chrono::steady_clock::time_point SdlBackend::lastPresented() {
  WaitPresented();
  std::lock_guard lock(presentMutex_);
  return presented_;
}

void SdlBackend::CopyRows(const SDL_Surface* from, int band) const {
  const raster::Clip rows = Band(band);
  auto* to = static_cast<char*>(screen_->pixels);
  const auto* source = static_cast<const char*>(from->pixels);
  for (int y = rows.y0; y < rows.y1; ++y)
    std::memcpy(to + static_cast<ptrdiff_t>(y) * screen_->pitch, source + static_cast<ptrdiff_t>(y) * from->pitch,
                static_cast<size_t>(width_) * sizeof(uint32_t));
}

void SdlBackend::CopyBand(int band) {
  if (!copyBands_) return;
  if (windowFree_.load(std::memory_order_acquire))
    CopyRows(surface_, band);
  else
    late_[static_cast<size_t>(band)] = 1;
}

// Only this thread writes the window's surface while a job is in hand, and the frame's thread
// does not change it then (the surface, its size and the drawing surfaces stay as they were).
void SdlBackend::Presenter() {
  std::unique_lock lock(presentMutex_);
  for (;;) {
    presentAsked_.wait(lock, [&] { return !jobs_.empty() || presenterStopping_; });
    if (presenterStopping_) {
      // SDL keeps its errors per thread, and frees them only for threads of its own.
      SDL_TLSCleanup();
      return;
    }
    const Job job = jobs_.front();
    lock.unlock();
    std::chrono::steady_clock::time_point now;
    if (job.late) {
      for (int band = 0; band < bands_; ++band)
        if (job.flags[band]) CopyRows(job.late, band);
    } else {
      SDL_Rect whole{0, 0, screen_->w, screen_->h};
      SDL_UpdateWindowSurfaceRects(window_, &whole, 1);
      now = std::chrono::steady_clock::now();
      ReleaseWork();
    }
    lock.lock();
    if (!job.late) presented_ = now;
    jobs_.erase(jobs_.begin());
    if (jobs_.empty()) windowFree_.store(true, std::memory_order_release);
    presentDone_.notify_all();
  }
}

void SdlBackend::ApplyClip(std::optional<Rect> pixels) {
  if (!pixels) {
    clip_ = {0, 0, width_, height_};
    return;
  }
  clip_ = {static_cast<int>(std::lround(pixels->x)), static_cast<int>(std::lround(pixels->y)),
           static_cast<int>(std::lround(pixels->xMax())), static_cast<int>(std::lround(pixels->yMax()))};
}

void SdlBackend::Clear(Color color) {
  if (blackPending_ && clip_.x0 <= 0 && clip_.y0 <= 0 && clip_.x1 >= width_ && clip_.y1 >= height_) blackPending_ = false;
  Prepare();
  Command& c = commands_.emplace_back();
  c.kind = Command::Kind::Fill;
  c.clip = clip_;
  c.argb = Argb(color);
  Push();
}

void SdlBackend::Prepare() {
  if (!blackPending_) return;
  blackPending_ = false;
  Command& c = commands_.emplace_back();
  c.kind = Command::Kind::Fill;
  c.clip = {0, 0, width_, height_};
  c.argb = 0xFF000000u;
  Push();
}

namespace {

/// The first pixel whose centre lies at or after a coordinate (as the rasteriser counts them).
int FirstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

}  // namespace

// The rows [y0, y1) over which a fill, or a rectangle whose every pixel comes out opaque whatever
// lay under it, reaches across the whole target: nothing drawn before it shows there.
bool SdlBackend::CoveredRows(const Command& c, int width, int& y0, int& y1, bool& byRow) {
  byRow = false;
  if (c.clip.x0 > 0 || c.clip.x1 < width) return false;
  y0 = c.clip.y0;
  y1 = c.clip.y1;
  if (c.kind == Command::Kind::Fill) return y0 < y1;
  if (c.kind != Command::Kind::Blit || c.blend == BlendMode::Additive) return false;
  const Rect& d = c.destination;
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || !(d.width > 0) || !(d.height > 0)) return false;
  if (FirstCentre(d.x) > 0 || FirstCentre(d.xMax()) < width) return false;
  y0 = std::max(y0, FirstCentre(d.y));
  y1 = std::min(y1, FirstCentre(d.yMax()));
  if (y0 >= y1) return false;
  // Drawn opaque, a plain colour or an untinted picture replaces every pixel; a tinted picture
  // leaves the pixels under its transparent texels, and blends under a tint not opaque, as when
  // blended.
  if (c.blend == BlendMode::Opaque && (!c.picture || (!c.gradient && c.tint.r >= 1 && c.tint.g >= 1 && c.tint.b >= 1 &&
                                                      c.tint.a >= 1)))
    return true;
  if (!(c.tint.a >= 1)) return false;
  // A picture with transparent texels hides what lies behind its rows that have none (the foot of
  // a backdrop's hills).
  byRow = c.picture && !c.picture->opaque;
  if (byRow && !c.picture->opaqueRows) return false;
  if (c.gradient)
    for (const Color& corner : c.corners)
      if (!(corner.a >= 1)) return false;
  if (c.picture && !c.repeat && c.source.width > 0 && c.source.height > 0) {
    // A source wholly off the picture draws nothing.
    const Rect& s = c.source;
    if (std::floor(s.x) >= c.picture->width || std::ceil(s.xMax()) <= 0 || std::floor(s.y) >= c.picture->height ||
        std::ceil(s.yMax()) <= 0)
      return false;
  }
  return true;
}

void SdlBackend::Push() {
  const Command& c = commands_.back();
  int y0, y1;
  bool byRow;
  const size_t at = commands_.size() - 1;
  if (CoveredRows(c, width_, y0, y1, byRow)) {
    if (!byRow) {
      covers_.push_back({at, at + 1, y0, y1});
    } else {
      // Each stretch of rows that show opaque texel rows.
      for (int y = y0; y < y1;) {
        while (y < y1 && !c.picture->opaqueRows[raster::TexelRow(c.blit, y)]) ++y;
        const int from = y;
        while (y < y1 && c.picture->opaqueRows[raster::TexelRow(c.blit, y)]) ++y;
        if (from < y) covers_.push_back({at, at + 1, from, y});
      }
    }
  }
}

void SdlBackend::Execute(const raster::Clip& band) {
  // Each row starts at the last command from which on everything it shows is drawn (the sky over
  // the camera's clear, the terrain over the backdrop behind it). A row an opaque mesh covers in
  // part is drawn whole from the mesh on; before it, the stretch the mesh covers is left out.
  const int rows = band.y1 - band.y0;
  // The commands that reach the band, in order.
  const size_t index = static_cast<size_t>(band.y0 / kBandHeight);
  const uint32_t *reached = bandCommands_.data() + bandStarts_[index], *reachedEnd = bandCommands_.data() + bandStarts_[index + 1];
  int start[kBandHeight];
  size_t covered[kBandHeight];
  raster::Skip skips[kBandHeight];
  std::fill_n(start, rows, -1);
  std::fill_n(covered, rows, SIZE_MAX);
  int open = rows;
  for (size_t k = covers_.size(); k-- > 0 && open > 0;) {
    const Cover& cover = covers_[k];
    int y0 = std::max(cover.y0, band.y0), y1 = std::min(cover.y1, band.y1);
    if (y0 >= y1) continue;
    if (!cover.mesh) {
      for (int y = y0; y < y1; ++y)
        if (start[y - band.y0] < 0) start[y - band.y0] = static_cast<int>(cover.from), --open;
      continue;
    }
    // Opaque triangles of one mesh: a row is covered where their spans, joined in the order they
    // come (neighbours in a strip touch), reach across it.
    int lo[kBandHeight], hi[kBandHeight];
    std::fill_n(lo, rows, 0);
    std::fill_n(hi, rows, -1);
    const uint32_t* triangles = std::lower_bound(reached, reachedEnd, static_cast<uint32_t>(cover.from));
    for (; triangles != reachedEnd && *triangles < cover.to; ++triangles) {
      const raster::PreparedTriangle& t = commands_[*triangles].triangle;
      const int first = std::max(y0, t.y0), end = std::min(y1, t.y1);
      if (first >= end) continue;
      int32_t x0s[kBandHeight], x1s[kBandHeight];
      const uint32_t spans = raster::RowSpans(t, first, end, x0s, x1s);
      for (int k = 0; k < end - first; ++k) {
        int r = first + k - band.y0, x0 = x0s[k], x1 = x1s[k];
        if (!(spans >> k & 1) || start[r] >= 0) continue;
        if (hi[r] < lo[r] || (x0 <= hi[r] && x1 >= lo[r])) {
          lo[r] = hi[r] < lo[r] ? x0 : std::min(lo[r], x0);
          hi[r] = std::max(hi[r], x1);
        } else if (x1 - x0 > hi[r] - lo[r]) {
          lo[r] = x0;
          hi[r] = x1;
        }
      }
    }
    for (int y = y0; y < y1; ++y) {
      const int r = y - band.y0;
      if (start[r] >= 0 || hi[r] < lo[r]) continue;
      if (lo[r] <= band.x0 && hi[r] >= band.x1) {
        start[r] = static_cast<int>(cover.from), --open;
      } else if (covered[r] == SIZE_MAX && hi[r] - lo[r] >= kLeastSkip) {
        covered[r] = cover.from;
        skips[r] = {lo[r], hi[r]};
      }
    }
  }
  // Runs of rows that start at the same command, and leave out a stretch before the same one, are
  // drawn together.
  for (int from = 0; from < rows;) {
    int to = from + 1;
    while (to < rows && start[to] == start[from] && covered[to] == covered[from]) ++to;
    const size_t first = static_cast<size_t>(std::max(0, start[from]));
    if (covered[from] != SIZE_MAX && covered[from] > first)
      ExecuteRows(band, band.y0 + from, band.y0 + to, first, covered[from], skips + from);
    else
      ExecuteRows(band, band.y0 + from, band.y0 + to, first);
    from = to;
  }
}

void SdlBackend::ExecuteRows(const raster::Clip& band, int y0, int y1, size_t first, size_t covered,
                             const raster::Skip* skips) {
  const size_t index = static_cast<size_t>(band.y0 / kBandHeight);
  const uint32_t *reached = bandCommands_.data() + bandStarts_[index], *end = bandCommands_.data() + bandStarts_[index + 1];
  for (const uint32_t* at = std::lower_bound(reached, end, static_cast<uint32_t>(first)); at != end; ++at) {
    const size_t i = *at;
    const Command& c = commands_[i];
    raster::Clip clip{std::max(c.clip.x0, band.x0), std::max(c.clip.y0, y0), std::min(c.clip.x1, band.x1),
                      std::min(c.clip.y1, y1)};
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
    const raster::Skip* skip = skips && i < covered ? skips + (clip.y0 - y0) : nullptr;
    switch (c.kind) {
      case Command::Kind::Fill:
        if (!skip) {
          raster::Fill(target_, clip, c.argb);
          break;
        }
        for (int y = clip.y0; y < clip.y1; ++y) {
          const raster::Skip& s = skip[y - clip.y0];
          raster::Fill(target_, {clip.x0, y, std::min(clip.x1, s.from), y + 1}, c.argb);
          raster::Fill(target_, {std::max(clip.x0, s.to), y, clip.x1, y + 1}, c.argb);
        }
        break;
      case Command::Kind::Blit: raster::Draw(target_, c.blit, columns_, clip.y0, clip.y1, skip); break;
      case Command::Kind::Triangle: raster::Draw(target_, c.triangle, clip.y0, clip.y1); break;
      case Command::Kind::Spots: DrawSpots(c, clip, skip); break;
    }
  }
}

raster::Clip SdlBackend::Band(int band) const {
  return {0, band * kBandHeight, width_, std::min(height_, (band + 1) * kBandHeight)};
}

bool SdlBackend::ClaimBand(int self, int& band, int& total, bool& takenOver) {
  const uint32_t flush = flush_.load(std::memory_order_acquire);
  total = totalBands_.load(std::memory_order_relaxed);
  // Its own bands from the front; then the others' from their end, the farthest from where their
  // threads are.
  for (int step = 0; step < threads_; ++step) {
    std::atomic<uint64_t>& share = shares_[static_cast<size_t>((self + step) % threads_)].word;
    uint64_t w = share.load(std::memory_order_acquire);
    for (;;) {
      const int front = static_cast<int>(w >> 16 & 0xFFFF), end = static_cast<int>(w & 0xFFFF);
      if (static_cast<uint32_t>(w >> 32) != flush || front >= end) break;
      const uint64_t next = step == 0 ? Share(flush, front + 1, end) : Share(flush, front, end - 1);
      if (share.compare_exchange_weak(w, next, std::memory_order_acq_rel, std::memory_order_acquire)) {
        band = step == 0 ? front : end - 1;
        takenOver = step != 0;
        return true;
      }
    }
  }
  return false;
}

void SdlBackend::RunBands(int self) {
  int band, total;
  bool takenOver;
  while (ClaimBand(self, band, total, takenOver)) {
    raster::Clip rows = Band(band);
    Execute(rows);
    CopyBand(band);
    // Counted before the band is: the frame's thread reads it once the last band is done.
    if (takenOver) bandsTakenOver_.fetch_add(1, std::memory_order_relaxed);
    if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == total) bandsDone_.notify_all();
  }
}

void SdlBackend::AwaitBands(int total) {
  auto done = [&] { return bandsDone_.load(std::memory_order_acquire) == total; };
  if (SpinUntil(kSpinForBands, done)) return;
  // A thread that lost its core holds a band: sleep rather than keep a core from it.
  for (int seen; (seen = bandsDone_.load(std::memory_order_acquire)) != total;)
    bandsDone_.wait(seen, std::memory_order_acquire);
}

void SdlBackend::WakeWorkers() {
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
}

void SdlBackend::Worker(int self) {
  for (;;) {
    const uint32_t heard = wake_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) {
      running_.fetch_sub(1, std::memory_order_release);
      return;
    }
    RunBands(self);
    if (!SpinUntil(kSpinAfterFlush, [&] { return wake_.load(std::memory_order_relaxed) != heard; }))
      wake_.wait(heard, std::memory_order_acquire);
  }
}

void SdlBackend::SortIntoBands() {
  bandStarts_.assign(static_cast<size_t>(bands_) + 1, 0);
  auto reach = [&](const Command& c, int& first, int& last) {
    first = std::max(0, c.clip.y0) / kBandHeight;
    last = (std::min(height_, c.clip.y1) - 1) / kBandHeight;
    return std::max(0, c.clip.y0) < std::min(height_, c.clip.y1);
  };
  int first, last;
  for (const Command& c : commands_)
    if (reach(c, first, last))
      for (int b = first; b <= last; ++b) ++bandStarts_[static_cast<size_t>(b) + 1];
  for (size_t b = 1; b < bandStarts_.size(); ++b) bandStarts_[b] += bandStarts_[b - 1];
  bandCommands_.resize(bandStarts_.back());
  bandFill_.assign(bandStarts_.begin(), bandStarts_.end() - 1);
  for (size_t i = 0; i < commands_.size(); ++i)
    if (reach(commands_[i], first, last))
      for (int b = first; b <= last; ++b) bandCommands_[bandFill_[static_cast<size_t>(b)]++] = static_cast<uint32_t>(i);
}

void SdlBackend::Flush() {
  if (commands_.empty()) return;
  if (!EnsureSurface()) {
    DropRecorded();
    return;
  }
  if (window_ && !targetChosen_) ChooseTarget();
  // Calls recorded after the frame was handed over (none in a frame) wait for its copy, or for its
  // present when it went straight into the window.
  if (inWindow_ && handedOver_) WaitPresented();
  WaitForSurface();
  auto started = std::chrono::steady_clock::now();
  const double cpuStarted = ThreadCpuSeconds();
  SortIntoBands();
  if (workers_.empty()) {
    // Band by band on one thread too: a band's rows stay in the core's cache while every layer
    // of the frame is drawn into them, where whole-frame layers would go out to memory and back.
    for (int band = 0; band < bands_; ++band) {
      Execute(Band(band));
      CopyBand(band);
    }
  } else {
    // Each thread has rows of its own, the same every frame (they are still in its core's cache
    // from the last one), and helps with the others' once its own are drawn.
    const uint32_t flush = flush_.load(std::memory_order_relaxed) + 1;
    bandsDone_.store(0, std::memory_order_relaxed);
    bandsTakenOver_.store(0, std::memory_order_relaxed);
    totalBands_.store(bands_, std::memory_order_relaxed);
    for (int k = 0; k < threads_; ++k)
      shares_[static_cast<size_t>(k)].word.store(Share(flush, k * bands_ / threads_, (k + 1) * bands_ / threads_),
                                                 std::memory_order_relaxed);
    flush_.store(flush, std::memory_order_release);
    WakeWorkers();
    RunBands(0);
    AwaitBands(bands_);
    stats_.bandsTakenOver += bandsTakenOver_.load(std::memory_order_relaxed);
  }
  DropRecorded();
  stats_.drawingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  stats_.drawingCpuSeconds += ThreadCpuSeconds() - cpuStarted;
}

void SdlBackend::DropRecorded() {
  commands_.clear();
  covers_.clear();
  columns_.cols.clear();
  columns_.runs.clear();
  spots_.clear();
}

const raster::Picture* SdlBackend::Upload(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  Converted& c = textures_[texture.id()];
  c.lastUsed = frame_;
  if (c.version == texture.version() && !c.pixels.empty()) return &c.picture;
  // Recorded commands may still read the old pixels.
  if (!c.pixels.empty()) Flush();
  texture.TakeArgbRows(c.pixels);
  c.opaqueRows.clear();
  c.clearRows.clear();
  if (!texture.opaque()) {
    const size_t w = static_cast<size_t>(texture.width());
    c.opaqueRows.resize(static_cast<size_t>(texture.height()));
    c.clearRows.resize(c.opaqueRows.size());
    for (size_t y = 0; y < c.opaqueRows.size(); ++y) {
      const uint32_t* row = c.pixels.data() + y * w;
      c.opaqueRows[y] = std::all_of(row, row + w, [](uint32_t texel) { return texel >= 0xFF000000u; });
      c.clearRows[y] = std::all_of(row, row + w, [](uint32_t texel) { return texel < 0x01000000u; });
    }
  }
  c.picture = {c.pixels.data(), texture.width(), texture.height(), texture.opaque(),
               c.opaqueRows.empty() ? nullptr : c.opaqueRows.data(), c.clearRows.empty() ? nullptr : c.clearRows.data()};
  c.version = texture.version();
  ++stats_.textureUploads;
  return &c.picture;
}

void SdlBackend::Evict() {
  // A picture's pixels go back to the system when freed (a large block is unmapped), which takes
  // a frame's time: they are freed on a background thread, which nothing waits for.
  std::vector<Converted> evicted;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      evicted.push_back(std::move(it->second));
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  if (!evicted.empty())
    Background<bool>([evicted = std::make_shared<std::vector<Converted>>(std::move(evicted))]() mutable {
      evicted.reset();
      return true;
    }, BackgroundWork::Urgency::CanWait);
}

bool SdlBackend::ClipTo(float x0, float y0, float x1, float y1, raster::Clip& out) const {
  if (!(x0 < clip_.x1 && x1 > clip_.x0 && y0 < clip_.y1 && y1 > clip_.y0)) return false;
  out = {std::max(clip_.x0, static_cast<int>(std::floor(x0))), std::max(clip_.y0, static_cast<int>(std::floor(y0))),
         std::min(clip_.x1, static_cast<int>(std::ceil(x1)) + 1), std::min(clip_.y1, static_cast<int>(std::ceil(y1)) + 1)};
  return true;
}

void SdlBackend::AddTriangle(const raster::Picture* picture, const raster::Corner (&corners)[3], BlendMode blend, bool repeat) {
  // The clip shrinks to the triangle's box, so that bands it does not reach pass it by cheaply.
  float lx = std::min({corners[0].x, corners[1].x, corners[2].x}), hx = std::max({corners[0].x, corners[1].x, corners[2].x});
  float ly = std::min({corners[0].y, corners[1].y, corners[2].y}), hy = std::max({corners[0].y, corners[1].y, corners[2].y});
  raster::Clip clip;
  if (!ClipTo(lx, ly, hx, hy, clip)) return;
  // Worked out where it is kept: a command is a few hundred bytes, and copying each one in cost
  // more than a triangle's set-up.
  Command& c = commands_.emplace_back();
  c.kind = Command::Kind::Triangle;
  c.clip = clip;
  c.picture = picture;
  c.blend = blend;
  c.repeat = repeat;
  if (!raster::Prepare(target_, c.clip, picture, corners, blend, repeat, c.triangle)) commands_.pop_back();
}

void SdlBackend::DrawQuad(const QuadDraw& quad) {
  ++stats_.quads;
  Prepare();
  const raster::Picture* picture = quad.texture ? Upload(*quad.texture) : nullptr;
  if (quad.texture && !picture) return;
  if (quad.rotation == 0) {
    bool repeat = quad.texture && quad.texture->wrap() == TextureWrap::Repeat;
    const Rect& d = quad.destination;
    raster::Clip clip;
    if (!ClipTo(d.x, d.y, d.xMax(), d.yMax(), clip)) return;
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::Blit;
    c.clip = clip;
    c.picture = picture;
    c.source = quad.source;
    c.destination = quad.destination;
    c.tint = quad.color;
    c.blend = quad.blend;
    c.flipX = quad.flipX;
    c.flipY = quad.flipY;
    c.repeat = repeat;
    c.gradient = quad.gradient;
    for (int i = 0; i < 4; ++i) c.corners[i] = quad.corners[i];
    if (!raster::PrepareBlit(target_, c.clip, picture, c.source, c.destination, c.tint, c.blend, c.flipX, c.flipY, repeat,
                             c.gradient ? c.corners : nullptr, columns_, c.blit)) {
      commands_.pop_back();
      return;
    }
    Push();
    return;
  }
  // Turned: two triangles about the pivot.
  const Rect& d = quad.destination;
  float c = std::cos(quad.rotation * kDeg2Rad), s = std::sin(quad.rotation * kDeg2Rad);
  Vector2 origin{d.x + quad.pivot.x, d.y + quad.pivot.y};
  Rect src = quad.source;
  float tw = picture ? static_cast<float>(picture->width) : 1, th = picture ? static_cast<float>(picture->height) : 1;
  if (!(src.width > 0 && src.height > 0)) src = {0, 0, tw, th};
  float u0 = src.x / tw, u1 = src.xMax() / tw, v0 = src.y / th, v1 = src.yMax() / th;
  if (quad.flipX) std::swap(u0, u1);
  if (quad.flipY) std::swap(v0, v1);
  const Vector2 corners[4] = {{d.x, d.y}, {d.xMax(), d.y}, {d.xMax(), d.yMax()}, {d.x, d.yMax()}};
  const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  raster::Corner k[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 off = corners[i] - origin;
    Vector2 p = origin + Vector2{off.x * c - off.y * s, off.x * s + off.y * c};
    k[i] = {p.x, p.y, uvs[i].x, uvs[i].y, quad.color.r, quad.color.g, quad.color.b, quad.color.a};
  }
  AddTriangle(picture, {k[0], k[1], k[2]}, quad.blend, false);
  AddTriangle(picture, {k[2], k[3], k[0]}, quad.blend, false);
}

void SdlBackend::DrawQuads(const Texture* texture, const Rect& source, std::span<const QuadSpot> spots, BlendMode blend) {
  if (spots.empty()) return;
  stats_.quads += static_cast<int>(spots.size());
  Prepare();
  const raster::Picture* picture = texture ? Upload(*texture) : nullptr;
  if (texture && !picture) return;
  const bool repeat = texture && texture->wrap() == TextureWrap::Repeat;
  // Each spot is what DrawQuad records for it; what the frame's thread does for one is its clip.
  // Spots are worked out where they are drawn (their columns scale with their pixels).
  Command* group = nullptr;
  for (const QuadSpot& spot : spots) {
    const Rect& d = spot.destination;
    raster::Clip clip;
    if (!ClipTo(d.x, d.y, d.xMax(), d.yMax(), clip)) continue;
    if (clip.x0 <= 0 && clip.x1 >= width_) {
      // It may hide rows whole, which a rectangle of its own records.
      group = nullptr;
      --stats_.quads;  // counted again there
      RenderBackend::DrawQuads(texture, source, std::span(&spot, 1), blend);
      continue;
    }
    if (!group) {
      group = &commands_.emplace_back();
      group->kind = Command::Kind::Spots;
      group->clip = clip;
      group->picture = picture;
      group->source = source;
      group->blend = blend;
      group->repeat = repeat;
      group->spotsFrom = group->spotsTo = static_cast<uint32_t>(spots_.size());
    }
    spots_.push_back({clip, d, spot.color});
    ++group->spotsTo;
    group->clip = {std::min(group->clip.x0, clip.x0), std::min(group->clip.y0, clip.y0), std::max(group->clip.x1, clip.x1),
                   std::max(group->clip.y1, clip.y1)};
  }
}

void SdlBackend::DrawSpots(const Command& c, const raster::Clip& rows, const raster::Skip* skips) const {
  thread_local raster::BlitColumns columns;
  for (uint32_t k = c.spotsFrom; k < c.spotsTo; ++k) {
    const Spot& s = spots_[k];
    if (s.clip.y1 <= rows.y0 || s.clip.y0 >= rows.y1) continue;
    columns.cols.clear();
    columns.runs.clear();
    raster::PreparedBlit blit;
    if (raster::PrepareBlit(target_, s.clip, c.picture, c.source, s.destination, s.tint, c.blend, false, false, c.repeat,
                            nullptr, columns, blit))
      raster::Draw(target_, blit, columns, rows.y0, rows.y1, skips);
  }
}

void SdlBackend::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                               BlendMode blend) {
  if (vertices.empty()) return;
  Prepare();
  const raster::Picture* picture = texture ? Upload(*texture) : nullptr;
  if (texture && !picture) return;
  bool repeat = picture && texture->wrap() == TextureWrap::Repeat;
  size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size() / 3 * 3;
  const size_t first = commands_.size();
  for (size_t t = 0; t < count; t += 3) {
    raster::Corner tri[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      int index = indices.empty() ? static_cast<int>(t + k) : indices[t + k];
      if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
        valid = false;
        break;
      }
      const RenderVertex& v = vertices[static_cast<size_t>(index)];
      tri[k] = {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
    }
    if (!valid) continue;
    ++stats_.triangles;
    AddTriangle(picture, tri, blend, repeat);
  }
  // A mesh whose every pixel comes out opaque may hide what lies behind it (the bands find out
  // which rows it covers whole). Finding out costs about as much as a fill, so it is worth it only
  // where more than fills lie behind.
  bool behind = false;
  for (size_t i = 0; i < first && !behind; ++i) behind = commands_[i].kind != Command::Kind::Fill;
  if (!behind) return;
  Cover cover{first, commands_.size(), height_, 0, true};
  for (size_t i = first; i < commands_.size(); ++i) {
    const raster::PreparedTriangle& t = commands_[i].triangle;
    if (!t.replaces) return;
    cover.y0 = std::min(cover.y0, t.y0);
    cover.y1 = std::max(cover.y1, t.y1);
  }
  if (cover.y0 < cover.y1) covers_.push_back(cover);
}

Image SdlBackend::ReadPixels() {
  Prepare();
  Flush();
  Image image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<size_t>(width_) * height_);
  if (!EnsureSurface()) return image;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* line = target_.pixels + static_cast<size_t>(y) * target_.pitch;
    for (int x = 0; x < width_; ++x) {
      uint32_t p = line[x];
      image.pixels[static_cast<size_t>(y) * width_ + x] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                           static_cast<uint8_t>(p), 255};
    }
  }
  return image;
}

}  // namespace engine
