#pragma once
// The SDL2 backend: a window (its software framebuffer, with framebuffer acceleration off) or,
// with no display, an offscreen surface of its own. Drawing goes into a 32-bit surface through our
// own rasteriser (SoftRaster.h): SDL's software renderer drew the race frame at a few frames a
// second once textured triangles came in. Textures are converted on first use and again after they
// change; texture coordinates beyond 0..1 repeat the texture (or hold its edge, for a clamped one).
// Draw calls are recorded and carried out when the frame is shown or read, by a few threads that
// each take bands of rows (every pixel comes out the same however the rows are shared). In a window
// each band goes into the window's surface as soon as it is drawn, while still in the core's cache;
// the picture goes to the window system on a thread of its own (its copy and its sync) while the
// next frame runs. A frame whose drawing starts after that is done is drawn straight into the
// window's surface. Bands drawn before it is done are copied by that thread after it, and frames
// are drawn into two surfaces in turn, so that the next frame's drawing does not wait for it.
// Until the window has its first picture, the background work that can wait is held back
// (BackgroundWork.h): the launch's first frame has the cores to itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftRaster.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class SdlBackend final : public RenderBackend {
 public:
  /// A window of that size (the video subsystem starts here), which the player may resize. nullptr
  /// with `error` set when it cannot be made. `threads` share the drawing (0: a few, by the
  /// machine's cores). The three steps below, at once.
  static std::unique_ptr<SdlBackend> CreateWindow(const std::string& title, int width, int height, std::string* error,
                                                  int threads = 0);
  /// A window's backend whose window opens later (OpenWindow, then TakeWindow): its two frame
  /// surfaces of that size, its drawing threads and the hold on work that can wait, and no call
  /// of SDL's video. Until TakeWindow, frames are drawn as offscreen ones, into those surfaces.
  static std::unique_ptr<SdlBackend> CreateWindowLater(int width, int height, std::string* error, int threads = 0);
  /// Starts SDL's video and opens the window at the size asked (the calling thread is then the
  /// window's, for its events too). It touches nothing a frame uses: another thread may draw a
  /// frame meanwhile. False with `error` when there is no window.
  bool OpenWindow(const std::string& title, std::string* error);
  /// Once no frame is being drawn, on the window's thread: the frames go to the opened window from
  /// now on, and a frame drawn before it opened goes into it, to be presented (Present). Without
  /// an opened window the frames stay offscreen (and the hold on work that can wait goes).
  void TakeWindow();
  /// An offscreen surface of that size: no video subsystem, no display.
  static std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height, std::string* error, int threads = 0);
  /// How many threads draw the rows (the calling one included).
  int threads() const { return threads_; }
  ~SdlBackend() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void BeginFrame() override;
  void EndFrame() override;
  /// Has the window system show the last finished frame (on the presenting thread, after the bands
  /// still to be copied); nothing when no frame finished since the last present.
  void Present() override;
  void Clear(Color color) override;
  void DrawQuad(const QuadDraw& quad) override;
  /// Recorded as one command (a spot reaching across the whole target as a rectangle of its own);
  /// each spot is worked out in the bands it reaches, by the threads that draw them.
  void DrawQuads(const Texture* texture, const Rect& source, std::span<const QuadSpot> spots, BlendMode blend) override;
  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  Image ReadPixels() override;

  SDL_Window* window() const { return window_; }
  /// Whether the frames are drawn into the pixels made while the window opened.
  bool framesMadeAhead() const { return framePixels_ != nullptr; }
  /// When the last picture presented reached the window (waits for one on its way).
  std::chrono::steady_clock::time_point lastPresented();

  /// Fills the desktop with the window, or gives it back its last windowed size. The drawing takes
  /// the window's new size from the next frame on (as it does after a resize by the player).
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  /// The window's size when not full screen (the size to open it at next time).
  int windowedWidth() const { return windowedWidth_; }
  int windowedHeight() const { return windowedHeight_; }

 protected:
  void ApplyClip(std::optional<Rect> pixels) override;

 private:
  struct Command {
    enum class Kind : uint8_t { Fill, Blit, Triangle, Spots } kind = Kind::Fill;
    raster::Clip clip;
    const raster::Picture* picture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool flipX = false, flipY = false, repeat = false, gradient = false;
    uint32_t argb = 0;
    Rect source{}, destination{};
    Color tint{};
    Color corners[4];
    raster::PreparedTriangle triangle;  // worked out once, drawn in every band it reaches
    raster::PreparedBlit blit;          // likewise
    uint32_t spotsFrom = 0, spotsTo = 0;  // Spots: spots_[spotsFrom, spotsTo), drawn with `source`
  };
  /// A rectangle of a Spots command: its clip (as a Blit's), where and in what tint.
  struct Spot {
    raster::Clip clip;
    Rect destination;
    Color tint;
  };
  struct Converted {
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> opaqueRows, clearRows;  // of a picture not opaque throughout
    raster::Picture picture;
    uint64_t version = 0;
    long long lastUsed = 0;
  };
  SdlBackend() = default;
  bool MakeSurface(int width, int height, std::string* error, int threads,
                   std::unique_ptr<uint32_t[]> framePixels = nullptr);
  /// An offscreen backend's surface and drawing threads, made when the first frame is drawn or read.
  bool EnsureSurface();
  void StartThreads();
  /// Forgets the calls recorded since the last flush (drawn, or with nothing to draw them into).
  void DropRecorded();
  /// Draws into a new surface of that size from now on (the old ones go; a window gets two). Given
  /// `framePixels` (zeroed, room for as many surfaces of that size), the surfaces draw into it.
  bool UseSurface(int width, int height, std::string* error, std::unique_ptr<uint32_t[]> framePixels = nullptr);
  /// A window's next frame goes into the surface not drawn last.
  void SwapSurfaces();
  /// At a frame's first flush: the frame is drawn straight into the window's surface when no
  /// picture is on its way (none starts until the frame is finished) and that surface has the
  /// frame's size and layout.
  void ChooseTarget();
  /// Returns once the presenting thread no longer copies bands out of the surface drawn into.
  void WaitForSurface();
  /// A drawing surface of the window's size when the window has another (between frames).
  void FollowWindow();
  const raster::Picture* Upload(const Texture& texture);
  void Evict();
  /// Fills the frame black if nothing has covered it yet.
  void Prepare();
  /// Carries out the recorded commands.
  void Flush();
  /// The rows of one band.
  raster::Clip Band(int band) const;
  /// Takes the next band of the flush in hand for thread `self` (0: the calling one), `takenOver`
  /// when it is in another thread's run; false when none is left.
  bool ClaimBand(int self, int& band, int& total, bool& takenOver);
  /// Draws bands of the flush in hand while any is left.
  void RunBands(int self);
  /// Returns once every band of the flush in hand is drawn.
  void AwaitBands(int total);
  /// Lists the commands that reach each band.
  void SortIntoBands();
  void Execute(const raster::Clip& band);
  /// Rows [y0, y1) of a band, from command `first` on; the commands before `covered` leave out the
  /// skips of their rows (one a row from y0), which a mesh from `covered` on hides.
  void ExecuteRows(const raster::Clip& band, int y0, int y1, size_t first, size_t covered = SIZE_MAX,
                   const raster::Skip* skips = nullptr);
  /// Rows [y0, y1) that a command may cover whole; `byRow` when only those whose texel row is
  /// opaque throughout do.
  static bool CoveredRows(const Command& c, int width, int& y0, int& y1, bool& byRow);
  /// Records the rows that the fill or rectangle just put last in the commands covers whole.
  void Push();
  /// Drawing thread `self` of the bands' sharing (from 1: the frame's thread is 0).
  void Worker(int self);
  /// Has every sleeping drawing thread look at the work again.
  void WakeWorkers();
  /// The clip shrunk to a box of pixels (so that bands it does not reach pass it by); false when
  /// nothing of the box is inside.
  bool ClipTo(float x0, float y0, float x1, float y1, raster::Clip& out) const;
  void AddTriangle(const raster::Picture* picture, const raster::Corner (&corners)[3], BlendMode blend, bool repeat);
  /// The spots of a Spots command within rows `rows` of a band (`skips` one a row from rows.y0).
  void DrawSpots(const Command& c, const raster::Clip& rows, const raster::Skip* skips) const;
  void Presenter();
  /// Returns once no picture is on its way to the window (whose surface is then free to change).
  void WaitPresented();
  /// Copies a drawn band's rows into the window's surface, when a flush asks for it: at once if no
  /// picture is on its way, else later (marked in `late_`).
  void CopyBand(int band);
  void CopyRows(const SDL_Surface* from, int band) const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // drawn into
  SDL_Surface* spare_ = nullptr;    // a window's other surface (the last frame)
  std::unique_ptr<uint32_t[]> framePixels_;  // theirs, when not SDL's own (made while the window opened)
  std::jthread zeroing_;      // zeroes framePixels_ while the window opens; joined before they are used
  bool windowToCome_ = false;  // made for a window not yet taken: two surfaces
  bool frameAhead_ = false;    // a frame was finished before the window was taken
  SDL_Window* opened_ = nullptr;       // opened and not yet taken (the window's thread only)
  SDL_Surface* openedScreen_ = nullptr;
  /// OpenWindow's start of SDL's video and its window.
  bool Open(const std::string& title, std::string* error);
  /// The frame pixels are all zeroed.
  void AwaitZeroed();
  std::vector<uint8_t> late_, spareLate_;  // their bands still to be copied into the window
  bool finished_ = false;           // a frame went into the window since the last present
  bool targetChosen_ = false;       // the frame in hand has had its first flush
  bool inWindow_ = false;           // and is drawn straight into the window's surface
  bool handedOver_ = false;         // the frame in hand is finished
  bool noAlphaByte_ = false;  // drawn in the window's layout, whose top byte is unused
  raster::Target target_;
  raster::Clip clip_;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  long long frame_ = 0;
  bool blackPending_ = false;
  std::unordered_map<uint64_t, Converted> textures_;
  std::vector<Command> commands_;
  raster::BlitColumns columns_;  // the recorded rectangles' columns
  std::vector<Spot> spots_;      // the recorded Spots commands' rectangles
  /// Commands [from, to) that together write every pixel of rows [y0, y1) opaque, so that nothing
  /// recorded before them shows there: a fill or an opaque rectangle across the whole target (those
  /// rows), or an opaque mesh (rows that it may cover; each band finds out which it does).
  struct Cover {
    size_t from, to;
    int y0, y1;
    bool mesh = false;
  };
  std::vector<Cover> covers_;
  /// The commands each band reaches, in order: those of band b are bandCommands_[bandStarts_[b]]
  /// up to bandCommands_[bandStarts_[b + 1]] (a band passes by the others without looking at them).
  std::vector<uint32_t> bandStarts_, bandCommands_, bandFill_;

  // The threads that share the rows. A flush gives each thread a run of bands in one word of its
  // own: the flush's number, the next band and the end of the run, so that a thread late from an
  // earlier flush can only take a band of the one in hand.
  struct alignas(64) ThreadShare {
    std::atomic<uint64_t> word{0};
  };
  std::vector<std::thread> workers_;
  int threads_ = 1;  // the calling thread and the workers, started or still to start
  int bands_ = 1;
  std::unique_ptr<ThreadShare[]> shares_;  // one a thread, the calling one first
  std::atomic<uint32_t> flush_{0};
  std::atomic<int> totalBands_{0};
  std::atomic<int> bandsDone_{0};
  std::atomic<int> bandsTakenOver_{0};  // of the flush in hand
  /// Changes when a flush starts and when the threads are to stop.
  std::atomic<uint32_t> wake_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> running_{0};  // drawing threads not yet gone
  /// Whether a flush copies each band into the window's surface as soon as it is drawn.
  bool copyBands_ = false;

  // The thread that presents: its jobs in order, each done before the next (a frame's late bands
  // go into the window before its present, and the next frame's after it). Bands go into the
  // window at once only while it has none; the frame's thread gets the window's surface from SDL
  // (which may make it anew) only then.
  struct Job {
    const SDL_Surface* late = nullptr;  // copy the bands marked in `flags` out of it; else present
    const uint8_t* flags = nullptr;
  };
  std::thread presenter_;
  std::mutex presentMutex_;
  std::condition_variable presentAsked_, presentDone_;
  std::vector<Job> jobs_;  // the first one in hand
  std::atomic<bool> windowFree_{true};  // no job: a band may go into the window at once
  SDL_Surface* screen_ = nullptr;  // the window's surface
  bool presenterStopping_ = false;
  std::chrono::steady_clock::time_point presented_{};
  std::atomic<bool> holdingWork_{false};  // the hold on work that can wait, until the first picture
  void ReleaseWork();
};

}  // namespace engine
