#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Textures not drawn for this many frames leave the cache (their Texture may be long gone).
constexpr long long kEvictAfterFrames = 600;
// A triangle whose texture repeats more often than this is drawn clamped instead.
constexpr int kMaxWrapCells = 1024;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

struct ClipVertex {
  float x, y, r, g, b, a, u, v;
  ClipVertex Lerp(const ClipVertex& o, float t) const {
    return {x + (o.x - x) * t, y + (o.y - y) * t, r + (o.r - r) * t, g + (o.g - g) * t,
            b + (o.b - b) * t, a + (o.a - a) * t, u + (o.u - u) * t, v + (o.v - v) * t};
  }
};

/// Keeps the part of a polygon where the chosen texture coordinate lies on the kept side of a line.
void ClipAgainst(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& out, bool useU, float limit, bool keepAbove) {
  out.clear();
  auto value = [&](const ClipVertex& p) { return useU ? p.u : p.v; };
  auto inside = [&](const ClipVertex& p) { return keepAbove ? value(p) >= limit : value(p) <= limit; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const ClipVertex& a = poly[i];
    const ClipVertex& b = poly[(i + 1) % poly.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      float t = (limit - value(a)) / (value(b) - value(a));
      out.push_back(a.Lerp(b, t));
    }
  }
  poly.swap(out);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::CreateWindow(const std::string& title, int width, int height, std::string* error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("the video subsystem cannot start: ") + SDL_GetError();
    return nullptr;
  }
  auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
  backend->width_ = width;
  backend->height_ = height;
  backend->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (backend->window_) backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!backend->renderer_) {
    if (error) *error = std::string("no window can be opened: ") + SDL_GetError();
    return nullptr;
  }
  return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateOffscreen(int width, int height, std::string* error) {
  auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
  backend->width_ = width;
  backend->height_ = height;
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (backend->surface_) backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
  if (!backend->renderer_) {
    if (error) *error = std::string("no offscreen surface can be made: ") + SDL_GetError();
    return nullptr;
  }
  return backend;
}

SdlBackend::~SdlBackend() {
  for (auto& [_, cached] : textures_) SDL_DestroyTexture(cached.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void SdlBackend::BeginFrame() {
  ++frame_;
  stats_ = {};
  ResetClip();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (frame_ % 60 == 0) Evict();
}

void SdlBackend::EndFrame() {
  if (window_) SDL_RenderPresent(renderer_);
}

void SdlBackend::ApplyClip(std::optional<Rect> pixels) {
  if (!pixels) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::lround(pixels->x)), y0 = static_cast<int>(std::lround(pixels->y));
  int x1 = static_cast<int>(std::lround(pixels->xMax())), y1 = static_cast<int>(std::lround(pixels->yMax()));
  // An empty rectangle would lift the clip in SDL; a rectangle off the target draws nothing.
  SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlBackend::Clear(Color color) {
  Rect c = clip();
  SDL_FRect r{c.x, c.y, c.width, c.height};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(renderer_, &r);
}

SDL_Texture* SdlBackend::Upload(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  CachedTexture& cached = textures_[texture.id()];
  cached.lastUsed = frame_;
  if (cached.texture && cached.version == texture.version()) return cached.texture;
  if (!cached.texture) {
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                       texture.height());
    if (!cached.texture) {
      Log::Error("texture \"" + texture.name() + "\" cannot be made: " + SDL_GetError());
      textures_.erase(texture.id());
      return nullptr;
    }
  }
  int pitch = texture.width() * 4;
  upload_.resize(static_cast<size_t>(pitch) * texture.height());
  SDL_ConvertPixels(texture.width(), texture.height(), SDL_PIXELFORMAT_RGBA32, texture.rows(), pitch,
                    SDL_PIXELFORMAT_ARGB8888, upload_.data(), pitch);
  SDL_UpdateTexture(cached.texture, nullptr, upload_.data(), pitch);
  cached.version = texture.version();
  ++stats_.textureUploads;
  return cached.texture;
}

void SdlBackend::Evict() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlBackend::DrawQuad(const QuadDraw& quad) {
  ++stats_.quads;
  SDL_FRect dst{quad.destination.x, quad.destination.y, quad.destination.width, quad.destination.height};
  if (!quad.texture) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(quad.blend));
    SDL_SetRenderDrawColor(renderer_, Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b), Byte(quad.color.a));
    if (quad.rotation == 0) {
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    // A turned plain rectangle goes as two triangles.
    float c = std::cos(quad.rotation * kDeg2Rad), s = std::sin(quad.rotation * kDeg2Rad);
    Vector2 origin{dst.x + quad.pivot.x, dst.y + quad.pivot.y};
    RenderVertex v[4];
    Vector2 corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    for (int i = 0; i < 4; ++i) {
      Vector2 d = corners[i] - origin;
      v[i] = {origin + Vector2{d.x * c - d.y * s, d.x * s + d.y * c}, quad.color, {0, 0}};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 2, 3, 0};
    --stats_.quads;
    DrawTriangles(nullptr, v, kIndices, quad.blend);
    return;
  }
  SDL_Texture* texture = Upload(*quad.texture);
  if (!texture) return;
  SDL_Rect src;
  if (quad.source.width > 0 && quad.source.height > 0) {
    src = {static_cast<int>(std::lround(quad.source.x)), static_cast<int>(std::lround(quad.source.y)),
           static_cast<int>(std::lround(quad.source.width)), static_cast<int>(std::lround(quad.source.height))};
  } else {
    src = {0, 0, quad.texture->width(), quad.texture->height()};
  }
  SDL_SetTextureColorMod(texture, Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b));
  SDL_SetTextureAlphaMod(texture, Byte(quad.color.a));
  SDL_SetTextureBlendMode(texture, ToSdl(quad.blend));
  int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
  if (quad.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  } else {
    SDL_FPoint centre{quad.pivot.x, quad.pivot.y};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, quad.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlBackend::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                               BlendMode blend) {
  if (vertices.empty()) return;
  SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
  if (texture && !sdlTexture) return;
  bool repeat = sdlTexture && texture->wrap() == TextureWrap::Repeat;
  size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size() / 3 * 3;
  auto at = [&](size_t i) -> int { return indices.empty() ? static_cast<int>(i) : indices[i]; };
  scratch_.clear();
  std::vector<ClipVertex> poly, tmp;
  auto emit = [&](const ClipVertex& p, float du, float dv) {
    scratch_.push_back({p.x, p.y, Byte(p.r), Byte(p.g), Byte(p.b), Byte(p.a), Mathf::Clamp01(p.u - du),
                        Mathf::Clamp01(p.v - dv)});
  };
  for (size_t t = 0; t < count; t += 3) {
    ClipVertex tri[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      int index = at(t + k);
      if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
        valid = false;
        break;
      }
      const RenderVertex& v = vertices[static_cast<size_t>(index)];
      tri[k] = {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y};
    }
    if (!valid) continue;
    ++stats_.triangles;
    float u0 = std::min({tri[0].u, tri[1].u, tri[2].u}), u1 = std::max({tri[0].u, tri[1].u, tri[2].u});
    float v0 = std::min({tri[0].v, tri[1].v, tri[2].v}), v1 = std::max({tri[0].v, tri[1].v, tri[2].v});
    int cu0 = static_cast<int>(std::floor(u0)), cu1 = std::max(cu0, static_cast<int>(std::ceil(u1)) - 1);
    int cv0 = static_cast<int>(std::floor(v0)), cv1 = std::max(cv0, static_cast<int>(std::ceil(v1)) - 1);
    long long cells = static_cast<long long>(cu1 - cu0 + 1) * (cv1 - cv0 + 1);
    if (!repeat || cells > kMaxWrapCells) {
      for (const auto& p : tri) emit(p, 0, 0);
      continue;
    }
    if (cells == 1) {
      for (const auto& p : tri) emit(p, static_cast<float>(cu0), static_cast<float>(cv0));
      continue;
    }
    // Cut the triangle at every whole texture coordinate it crosses; each piece draws one copy.
    for (int cu = cu0; cu <= cu1; ++cu)
      for (int cv = cv0; cv <= cv1; ++cv) {
        poly.assign(tri, tri + 3);
        ClipAgainst(poly, tmp, true, static_cast<float>(cu), true);
        if (poly.size() >= 3) ClipAgainst(poly, tmp, true, static_cast<float>(cu + 1), false);
        if (poly.size() >= 3) ClipAgainst(poly, tmp, false, static_cast<float>(cv), true);
        if (poly.size() >= 3) ClipAgainst(poly, tmp, false, static_cast<float>(cv + 1), false);
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
          emit(poly[0], static_cast<float>(cu), static_cast<float>(cv));
          emit(poly[k], static_cast<float>(cu), static_cast<float>(cv));
          emit(poly[k + 1], static_cast<float>(cu), static_cast<float>(cv));
        }
      }
  }
  if (scratch_.empty()) return;
  if (sdlTexture) {
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    SDL_SetTextureBlendMode(sdlTexture, ToSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  }
  static_assert(sizeof(SDL_Color) == 4);
  const Vertex* first = scratch_.data();
  SDL_RenderGeometryRaw(renderer_, sdlTexture, &first->x, sizeof(Vertex), reinterpret_cast<const SDL_Color*>(&first->r),
                        sizeof(Vertex), sdlTexture ? &first->u : nullptr, sdlTexture ? static_cast<int>(sizeof(Vertex)) : 0,
                        static_cast<int>(scratch_.size()), nullptr, 0, 0);
}

Image SdlBackend::ReadPixels() {
  Image image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<size_t>(width_) * height_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width_ * 4) != 0) {
    Log::Error(std::string("the frame cannot be read back: ") + SDL_GetError());
    return {};
  }
  return image;
}

}  // namespace engine
