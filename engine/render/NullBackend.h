#pragma once
// The null backend: draws nothing and records what it was asked to draw in the current frame, so
// that tests can see what reached the screen and where. No SDL at all.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

struct DrawRecord {
  enum class Kind { Clear, Quad, Triangles, Text };
  Kind kind = Kind::Quad;
  std::string texture;  // the texture's name ("" for none)
  Rect rect{};          // the quad's destination, the triangles' pixel bounds, the text's box
  Color color{};
  std::string text;     // text draws
  Rect clip{};          // the clip rectangle in force
  int triangles = 0;
  float rotation = 0;
};

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void BeginFrame() override;
  void EndFrame() override { ++frames_; }
  void Clear(Color color) override;
  void DrawQuad(const QuadDraw& quad) override;
  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  void DrawText(const TextDraw& text) override;
  Image ReadPixels() override { return {}; }

  /// What the current (or last) frame drew, in order.
  const std::vector<DrawRecord>& records() const { return records_; }
  /// The first record of that texture name or text; nullptr when there is none.
  const DrawRecord* FindTexture(std::string_view name) const;
  const DrawRecord* FindText(std::string_view text) const;
  long long framesPresented() const { return frames_; }

 protected:
  void ApplyClip(std::optional<Rect>) override {}

 private:
  DrawRecord& Add(DrawRecord::Kind kind, const Texture* texture, Rect rect, Color color);

  int width_;
  int height_;
  long long frames_ = 0;
  std::vector<DrawRecord> records_;
};

}  // namespace engine
