#pragma once
// The SDL2 backend: the software renderer, in a window or offscreen on a surface of its own
// (no display needed: a headless run draws and takes screenshots like a window run). Textures are
// uploaded on first use and again after they change; texture coordinates beyond 0..1 are cut at
// the texture's edges so that repeating textures repeat.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlBackend final : public RenderBackend {
 public:
  /// A window of that size (the video subsystem starts here; framebuffer acceleration off, as the
  /// software renderer runs faster without it). nullptr with `error` set when it cannot be made.
  static std::unique_ptr<SdlBackend> CreateWindow(const std::string& title, int width, int height, std::string* error);
  /// An offscreen surface of that size: no video subsystem, no display.
  static std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height, std::string* error);
  ~SdlBackend() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void BeginFrame() override;
  void EndFrame() override;
  void Clear(Color color) override;
  void DrawQuad(const QuadDraw& quad) override;
  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  Image ReadPixels() override;

  SDL_Window* window() const { return window_; }

 protected:
  void ApplyClip(std::optional<Rect> pixels) override;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    long long lastUsed = 0;
  };
  SdlBackend() = default;
  SDL_Texture* Upload(const Texture& texture);
  void Evict();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  long long frame_ = 0;
  std::unordered_map<uint64_t, CachedTexture> textures_;
  std::vector<uint8_t> upload_;
  struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  std::vector<Vertex> scratch_;
  std::vector<int> scratchIndices_;
};

}  // namespace engine
