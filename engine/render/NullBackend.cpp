#include "engine/render/NullBackend.h"

#include <algorithm>

namespace engine {

void NullBackend::BeginFrame() {
  records_.clear();
  stats_ = {};
  ResetClip();
}

void NullBackend::Clear(Color color) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Clear;
  r.rect = clip();
  r.clip = clip();
  r.color = color;
  records_.push_back(std::move(r));
}

void NullBackend::DrawQuad(const QuadDraw& quad) {
  ++stats_.quads;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Quad;
  r.texture = quad.texture ? quad.texture->name() : "";
  r.rect = quad.destination;
  r.color = quad.color;
  r.clip = clip();
  r.rotation = quad.rotation;
  records_.push_back(std::move(r));
}

void NullBackend::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                                BlendMode) {
  int triangles = static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
  stats_.triangles += triangles;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Triangles;
  r.texture = texture ? texture->name() : "";
  if (!vertices.empty()) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const auto& v : vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    r.rect = {x0, y0, x1 - x0, y1 - y0};
    r.color = vertices[0].color;
  }
  r.clip = clip();
  r.triangles = triangles;
  records_.push_back(std::move(r));
}

void NullBackend::DrawText(const TextDraw& text) {
  ++stats_.texts;
  DrawRecord r;
  r.kind = DrawRecord::Kind::Text;
  r.rect = text.box;
  r.color = text.color;
  r.text = text.text;
  r.clip = clip();
  records_.push_back(std::move(r));
}

const DrawRecord* NullBackend::FindTexture(std::string_view name) const {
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
