/*
 * Draws the engine's quads and triangles into an in-memory surface that ReadPixels later copies
 * out as an image. A draw call turns the engine texture into an SDL texture through a cache shared
 * by quads and triangles, sets the blend mode, and then splits the shape wherever its texture
 * coordinates pass a whole copy of the picture. Colours travel as floats and become bytes only
 * when handed to SDL. SDL may queue its drawing, so the surface holds the frame only after a
 * flush.
 */
#pragma once
// The peer of the engine's rasteriser in bench_render: a backend that hands every draw call to
// SDL's own software renderer (SDL_CreateSoftwareRenderer on an SDL_Surface of the frame's size),
// so that the same world draws the same frame through both. Quads go through SDL_RenderCopyExF,
// gradients and triangles through SDL_RenderGeometry. SDL takes texture coordinates in 0..1 only,
// so a repeating texture is cut where it repeats: quads into one piece per repeat, triangles
// clipped along the texture's edges into pieces that each lie on one copy of the picture.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace bench {

class SdlRendererBackend final : public engine::RenderBackend {
 public:
  // If the surface cannot be made, the renderer stays null too, so ok() covers both failures;
  // check it before drawing.
  SdlRendererBackend(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  // The order matters: textures belong to the renderer, and the renderer draws into the surface,
  // so each goes before what it depends on.
  ~SdlRendererBackend() override {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SdlRendererBackend(const SdlRendererBackend&) = delete;
  SdlRendererBackend& operator=(const SdlRendererBackend&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  void BeginFrame() override {
    // SDL's fill obeys the clip rectangle, so the clip is reset before the black fill that starts
    // the frame.
    ResetClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
  }
  void EndFrame() override { SDL_RenderFlush(renderer_); }

  void Clear(engine::Color color) override {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderFillRect(renderer_, nullptr);  // within the clip rectangle
  }

  void DrawQuad(const engine::QuadDraw& quad) override {
    ++stats_.quads;
    const engine::Rect& d = quad.destination;
    SDL_Texture* texture = quad.texture ? Upload(*quad.texture) : nullptr;
    if (!texture) {
      // A texture that could not be uploaded draws nothing; falling through would paint a solid
      // rectangle in its place.
      if (quad.texture) return;
      SDL_SetRenderDrawBlendMode(renderer_, Blend(quad.blend));
      SDL_SetRenderDrawColor(renderer_, Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b), Byte(quad.color.a));
      SDL_FRect rect{d.x, d.y, d.width, d.height};
      SDL_RenderFillRectF(renderer_, &rect);
      return;
    }
    SDL_SetTextureBlendMode(texture, Blend(quad.blend));
    const float tw = static_cast<float>(quad.texture->width()), th = static_cast<float>(quad.texture->height());
    // A source without a positive width and height stands for the whole picture.
    engine::Rect src = quad.source.width > 0 && quad.source.height > 0 ? quad.source : engine::Rect{0, 0, tw, th};
    int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    if (quad.rotation != 0) {
      // The tint goes on the texture here because SDL_RenderCopyExF takes no colour. It may stay
      // set afterwards: SDL_RenderGeometry ignores texture modulation and uses the vertex colours.
      SDL_SetTextureColorMod(texture, Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b));
      SDL_SetTextureAlphaMod(texture, Byte(quad.color.a));
      SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                 static_cast<int>(src.height)};
      SDL_FRect rect{d.x, d.y, d.width, d.height};
      // SDL measures the pivot from the destination's top left corner and turns clockwise in
      // degrees.
      SDL_FPoint pivot{quad.pivot.x, quad.pivot.y};
      SDL_RenderCopyExF(renderer_, texture, &s, &rect, quad.rotation, &pivot, static_cast<SDL_RendererFlip>(flip));
      return;
    }
    // One piece for each copy of the picture the source reaches (a scrolling layer reaches two).
    for (float y = src.y; y < src.yMax();) {
      // The piece ends at the next whole copy or at the source's end. With a picture 256 wide and
      // a source from 200 to 456, the pieces are 200 to 256 and 256 to 456. Starting exactly on an
      // edge steps to the following one, so the loop always advances.
      float yEnd = std::min(src.yMax(), (std::floor(y / th) + 1) * th);
      for (float x = src.x; x < src.xMax();) {
        float xEnd = std::min(src.xMax(), (std::floor(x / tw) + 1) * tw);
        // The piece's share of the destination, as fractions of the whole quad: in that example 0
        // to 0.21875, then 0.21875 to 1.
        float fx0 = (x - src.x) / src.width, fx1 = (xEnd - src.x) / src.width;
        float fy0 = (y - src.y) / src.height, fy1 = (yEnd - src.y) / src.height;
        // A flip mirrors the piece's place within the quad, and the swap below mirrors the picture
        // inside the piece; both are needed. The first piece above moves to 0.78125 to 1 and reads
        // its picture from 1 back to 0.78125.
        if (quad.flipX) std::tie(fx0, fx1) = std::pair{1 - fx1, 1 - fx0};
        if (quad.flipY) std::tie(fy0, fy1) = std::pair{1 - fy1, 1 - fy0};
        float u0 = x / tw - std::floor(x / tw), v0 = y / th - std::floor(y / th);
        // The end is the start plus the piece's length, since taking the fraction of an end that
        // lies on a copy's edge would give 0 instead of 1.
        float u1 = u0 + (xEnd - x) / tw, v1 = v0 + (yEnd - y) / th;
        if (quad.flipX) std::swap(u0, u1);
        if (quad.flipY) std::swap(v0, v1);
        SDL_Vertex corners[4];
        const float fx[4] = {fx0, fx1, fx0, fx1}, fy[4] = {fy0, fy0, fy1, fy1};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) {
          engine::Color c = quad.color;
          if (quad.gradient) {
            // The gradient is sampled at the fractions of the whole quad, so neighbouring pieces
            // meet in the same colour. Its corners run top left, top right, bottom left, bottom
            // right.
            engine::Color top = engine::Color::Lerp(quad.corners[0], quad.corners[1], fx[i]);
            engine::Color bottom = engine::Color::Lerp(quad.corners[2], quad.corners[3], fx[i]);
            engine::Color g = engine::Color::Lerp(top, bottom, fy[i]);
            c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
          }
          corners[i] = {{d.x + fx[i] * d.width, d.y + fy[i] * d.height}, Colour(c), {us[i], vs[i]}};
        }
        static constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};
        SDL_RenderGeometry(renderer_, texture, corners, 4, kQuad, 6);
        x = xEnd;
      }
      y = yEnd;
    }
  }

  void DrawTriangles(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
                     std::span<const int> indices, engine::BlendMode blend) override {
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    if (texture && !t) return;
    if (t) SDL_SetTextureBlendMode(t, Blend(blend));
    // Leftover vertices or indices that do not fill a triangle are dropped: 7 give 6. Without
    // indices, the vertices are taken in order, three at a time.
    size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size() / 3 * 3;
    geometry_.clear();
    for (size_t k = 0; k < count; k += 3) {
      SDL_Vertex tri[3];
      for (int i = 0; i < 3; ++i) {
        const engine::RenderVertex& v =
            vertices[static_cast<size_t>(indices.empty() ? static_cast<int>(k) + i : indices[k + i])];
        tri[i] = {{v.position.x, v.position.y}, Colour(v.color), {v.uv.x, v.uv.y}};
      }
      ++stats_.triangles;
      if (t)
        AddOnePicture(tri);
      else
        geometry_.insert(geometry_.end(), tri, tri + 3);
    }
    if (!geometry_.empty())
      SDL_RenderGeometry(renderer_, t, geometry_.data(), static_cast<int>(geometry_.size()), nullptr, 0);
  }

  engine::Image ReadPixels() override {
    SDL_RenderFlush(renderer_);
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      // Rows are found by the surface's pitch, which may be larger than four bytes per pixel times
      // the width.
      const auto* line =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < width_; ++x)
        image.pixels[static_cast<size_t>(y) * width_ + x] = {static_cast<uint8_t>(line[x] >> 16),
                                                             static_cast<uint8_t>(line[x] >> 8),
                                                             static_cast<uint8_t>(line[x]), 255};
    }
    return image;
  }

 protected:
  void ApplyClip(std::optional<engine::Rect> pixels) override {
    if (!renderer_) return;
    if (!pixels) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    SDL_Rect r{static_cast<int>(std::lround(pixels->x)), static_cast<int>(std::lround(pixels->y)),
               static_cast<int>(std::lround(pixels->width)), static_cast<int>(std::lround(pixels->height))};
    SDL_RenderSetClipRect(renderer_, &r);
  }

 private:
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
  };

  // Clamping first keeps values outside 0..1 from wrapping round in the byte; 0.5 becomes 128.
  static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
  static SDL_Color Colour(engine::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
  static SDL_BlendMode Blend(engine::BlendMode b) {
    return b == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD
           : b == engine::BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                            : SDL_BLENDMODE_BLEND;
  }

  SDL_Texture* Upload(const engine::Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    Uploaded& u = textures_[texture.id()];
    // A cached copy serves until the texture's version changes. After a failed creation the
    // pointer is null, so the next draw tries again even though the version matches.
    if (u.texture && u.version == texture.version()) return u.texture;
    if (u.texture) SDL_DestroyTexture(u.texture);
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                  texture.height());
    if (u.texture) SDL_UpdateTexture(u.texture, nullptr, texture.rows(), texture.width() * 4);
    u.version = texture.version();
    return u.texture;
  }

  /// A triangle whose texture coordinates reach past 0..1, as the pieces that lie on one copy of
  /// the picture each (the polygon clipped along every whole coordinate it crosses).
  void AddOnePicture(const SDL_Vertex (&tri)[3]) {
    std::vector<SDL_Vertex> polygon(tri, tri + 3);
    std::vector<std::vector<SDL_Vertex>> pieces{polygon};
    for (int axis = 0; axis < 2; ++axis) {
      std::vector<std::vector<SDL_Vertex>> next;
      for (auto& piece : pieces) {
        auto coord = [&](const SDL_Vertex& v) { return axis == 0 ? v.tex_coord.x : v.tex_coord.y; };
        float lo = coord(piece[0]), hi = lo;
        for (const auto& v : piece) lo = std::min(lo, coord(v)), hi = std::max(hi, coord(v));
        // Coordinates from 0.5 to 2.25 give the cuts 0, 1 and 2, so three pieces. The second axis
        // then splits each piece of the first.
        for (float cut = std::floor(lo); cut < hi; cut += 1) {
          std::vector<SDL_Vertex> part = Between(piece, axis, cut, cut + 1);
          // Fewer than three corners means the piece only touches this copy and has no area.
          if (part.size() < 3) continue;
          // Moves the piece back onto the first copy; the clamp takes off what rounding leaves
          // past its edges.
          for (auto& v : part) (axis == 0 ? v.tex_coord.x : v.tex_coord.y) = std::clamp(coord(v) - cut, 0.0f, 1.0f);
          next.push_back(std::move(part));
        }
      }
      pieces = std::move(next);
    }
    for (const auto& piece : pieces)
      for (size_t i = 1; i + 1 < piece.size(); ++i) {
        geometry_.push_back(piece[0]);
        geometry_.push_back(piece[i]);
        geometry_.push_back(piece[i + 1]);
      }
  }

  /// The part of a convex polygon whose coordinate on `axis` lies in [lo, hi].
  static std::vector<SDL_Vertex> Between(std::vector<SDL_Vertex> polygon, int axis, float lo, float hi) {
    auto clip = [&](const std::vector<SDL_Vertex>& in, auto inside, float edge) {
      std::vector<SDL_Vertex> out;
      for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        float ca = axis == 0 ? a.tex_coord.x : a.tex_coord.y, cb = axis == 0 ? b.tex_coord.x : b.tex_coord.y;
        if (inside(ca)) out.push_back(a);
        // An edge that crosses the limit gains a corner at the crossing: from 0.8 to 1.2 with the
        // limit at 1, halfway. The two ends differ here, so the division is never by zero.
        if (inside(ca) != inside(cb)) out.push_back(Mix(a, b, (edge - ca) / (cb - ca)));
      }
      return out;
    };
    polygon = clip(
        polygon, [&](float c) { return c >= lo; }, lo);
    return clip(
        polygon, [&](float c) { return c <= hi; }, hi);
  }

  // Position, colour and texture coordinates move by the same share, so a cut leaves the picture
  // and shading where they were.
  static SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
             mixByte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
  }

  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<uint64_t, Uploaded> textures_;
  // The triangles of the current DrawTriangles call, sent to SDL in one batch; kept as a member so
  // its memory is reused between calls.
  std::vector<SDL_Vertex> geometry_;
};

}  // namespace bench
