/*
 * Turns drawing calls into records and counts instead of pixels. Each call goes through Add, which
 * stamps the clip in force, and then fills in what only its kind has. BeginFrame drops the records
 * of the frame before, so a pointer from the finders holds only until something more is drawn or a
 * new frame begins.
 */
#include "engine/render/NullBackend.h"

#include <algorithm>

namespace engine {

void NullBackend::BeginFrame() {
  records_.clear();
  stats_ = {};
  ResetClip();
}

// The returned reference points into the vector, so it must be used before the next Add, which may
// move the records.
DrawRecord& NullBackend::Add(DrawRecord::Kind kind, const Texture* texture, Rect rect, Color color) {
  DrawRecord& r = records_.emplace_back();
  r.kind = kind;
  r.texture = texture ? texture->name() : "";
  r.rect = rect;
  r.color = color;
  r.clip = clip();
  return r;
}

void NullBackend::Clear(Color color) { Add(DrawRecord::Kind::Clear, nullptr, clip(), color); }

void NullBackend::DrawQuad(const QuadDraw& quad) {
  ++stats_.quads;
  Add(DrawRecord::Kind::Quad, quad.texture, quad.destination, quad.color).rotation = quad.rotation;
}

void NullBackend::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                                BlendMode) {
  // Without indices, three vertices in a row make a triangle: 6 vertices give 2, as do 4 vertices
  // with 6 indices.
  int triangles = static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
  stats_.triangles += triangles;
  Rect bounds{};
  if (!vertices.empty()) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const auto& v : vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  // A record has room for one colour, so the first vertex's stands for the whole draw.
  Add(DrawRecord::Kind::Triangles, texture, bounds, vertices.empty() ? Color{} : vertices[0].color).triangles = triangles;
}

void NullBackend::DrawText(const TextDraw& text) {
  ++stats_.texts;
  Add(DrawRecord::Kind::Text, nullptr, text.box, text.color).text = text.text;
}

const DrawRecord* NullBackend::FindTexture(std::string_view name) const {
  // Text is recorded without a texture, so it is kept out of a search by texture name.
  auto it = std::find_if(records_.begin(), records_.end(),
                         [&](const DrawRecord& r) { return r.kind != DrawRecord::Kind::Text && r.texture == name; });
  return it == records_.end() ? nullptr : &*it;
}

const DrawRecord* NullBackend::FindText(std::string_view text) const {
  auto it = std::find_if(records_.begin(), records_.end(),
                         [&](const DrawRecord& r) { return r.kind == DrawRecord::Kind::Text && r.text == text; });
  return it == records_.end() ? nullptr : &*it;
}

}  // namespace engine
