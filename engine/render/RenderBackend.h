#pragma once
// The drawing surface that the render pass, the widgets and the immediate-mode GUI draw through.
//
// Everything a backend sees is in target pixels with the origin at the top-left corner and y
// growing downwards (the window's own convention). World and screen conversions happen before a
// call reaches the backend (see RenderContext in Renderer.h). Colours multiply texture pixels.
//
// Backends: the SDL2 software renderer in a window or offscreen (SdlBackend.h) and the null
// backend for tests, which records what was drawn (NullBackend.h).
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Alpha, Additive, Opaque };

/// One corner of a triangle.
struct RenderVertex {
  Vector2 position;  // target pixels
  Color color;       // multiplies the texture (or is the colour, without one)
  Vector2 uv;        // 0..1 across the texture from its top-left corner; beyond 1 a Repeat texture repeats
};

/// A textured (or plain) rectangle, optionally rotated and flipped.
struct QuadDraw {
  const Texture* texture = nullptr;  // none: a plain rectangle in `color`
  Rect source{};                     // texels from the texture's top-left corner; zero size: all of it.
                                     // Beyond the texture a Repeat texture repeats (scrolling layers).
  Rect destination{};                // target pixels before rotation
  float rotation = 0;                // degrees, clockwise on screen, about `pivot`
  Vector2 pivot{};                   // rotation centre, relative to destination's top-left corner
  bool flipX = false;
  bool flipY = false;
  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;
  /// A gradient over the destination: tints of its top-left, top-right, bottom-left and
  /// bottom-right corners, times `color` (turned quads ignore it).
  bool gradient = false;
  Color corners[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
};

/// One of many rectangles of the same picture drawn alike (a particle system's): where, in what tint.
struct QuadSpot {
  Rect destination;
  Color color = Color::White();
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

/// A block of text laid out inside a box (see Font.h for fonts and measuring).
struct TextDraw {
  std::string text;     // UTF-8; "\n" breaks lines
  std::string font;     // "" is the default font, DejaVu Sans (names in Font.h)
  int size = 14;        // pixels
  FontStyle style = FontStyle::Normal;
  Color color = Color::White();
  Rect box{};           // target pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = false;    // break lines between words to fit box.width
  float lineSpacing = 1;
  /// Shading: each line runs from `color` at its top to this colour at its foot (alpha 0: flat).
  Color shade{0, 0, 0, 0};
};

/// What a backend drew, counted per frame (benchmarks and tests).
struct RenderStats {
  int quads = 0;
  int triangles = 0;
  int texts = 0;
  int textureUploads = 0;
  double drawingSeconds = 0;     // carrying out the draw calls (the rows of every layer)
  double drawingCpuSeconds = 0;  // the CPU time of the frame's own thread in that drawing
  // Waiting for the window system to give back the surface to draw into (it is still presenting
  // the picture before last).
  double windowWaitSeconds = 0;
  bool drawnInWindow = false;    // the frame was drawn straight into the window's surface
  // Bands drawn by a thread other than the one whose run of rows they are in (it had drawn its own
  // first, and the other one was late).
  int bandsTakenOver = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Size of the target in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;

  /// Starts a frame: the whole target black, no clip.
  virtual void BeginFrame() = 0;
  /// Finishes the frame: offscreen it is kept for ReadPixels; a window holds it ready for Present.
  virtual void EndFrame() = 0;
  /// Shows the last finished frame in the window, if one waits (the frame loop calls it when a
  /// frame is due, so that pictures go out on the frame's schedule, however long drawing took).
  virtual void Present() {}

  /// Restricts drawing to a rectangle of the target (a camera's viewport, a scroll view), within
  /// the rectangle pushed before it; coordinates stay target pixels. Pops restore the previous one.
  void PushClip(const Rect& pixels);
  void PopClip();
  /// The rectangle drawing is restricted to now (the whole target when nothing is pushed).
  Rect clip() const;

  /// Fills the current clip rectangle with a colour, replacing what was there.
  virtual void Clear(Color color) = 0;
  virtual void DrawQuad(const QuadDraw& quad) = 0;
  /// The spots in order, each as DrawQuad draws `source` of `texture` (none: plain rectangles)
  /// unturned and unflipped over its destination in its colour; one call for them all, so that a
  /// backend may record them as one.
  virtual void DrawQuads(const Texture* texture, const Rect& source, std::span<const QuadSpot> spots,
                         BlendMode blend = BlendMode::Alpha);
  /// Triangles: three indices each (empty indices: the vertices taken three at a time).
  virtual void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                             std::span<const int> indices = {}, BlendMode blend = BlendMode::Alpha) = 0;
  /// Lays the text out inside its box and draws it (font textures through DrawQuad).
  virtual void DrawText(const TextDraw& text);

  /// The last frame's pixels (rows from the top); an empty image when the backend keeps none.
  virtual Image ReadPixels() = 0;

  /// What was drawn since BeginFrame.
  const RenderStats& stats() const { return stats_; }

 protected:
  /// The clip rectangle changed (nullopt: the whole target).
  virtual void ApplyClip(std::optional<Rect> pixels) = 0;
  void ResetClip();
  RenderStats stats_;

 private:
  std::vector<Rect> clips_;
};

}  // namespace engine
