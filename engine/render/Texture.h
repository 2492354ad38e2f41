#pragma once
// Textures: pixels in memory that the backends upload when they change. Sprites, materials, text
// and raw-image widgets all draw textures; code can read and write their pixels.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

/// A colour as four bytes.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

/// How texture coordinates outside 0..1 (and pixel reads outside the texture) behave.
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  /// A texture of that size, transparent black.
  Texture(int width, int height, std::string name = {});
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// SDL shares one description of each pixel format among all surfaces, made by the first and
  /// freed by the last under a lock of its own. The formats pictures are decoded in and lines of
  /// text drawn in are made here once, before either happens on a background thread, and kept: no
  /// job makes or frees one another reads. Called by both (LoadPng, the fonts' start).
  static void KeepPixelFormats();
  /// Reads a PNG file (through SDL2_image); nullptr with `error` set when it cannot.
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);
  /// A surface's picture (rows from the top), converted by SDL straight into the texture's pixels
  /// (a second surface and a copy out of it cost as much again: fresh memory is slow to touch);
  /// nullptr with SDL's reason in `error` when it cannot convert it. The surface stays the caller's.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name, std::string* error = nullptr);
  /// A copy of another texture's pixels (a new identity: changing one leaves the other alone).
  static std::shared_ptr<Texture> Copy(const Texture& other, std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  TextureWrap wrap() const { return wrap_; }
  void SetWrap(TextureWrap wrap) { wrap_ = wrap; }

  /// Pixels by (x, y) with y counted from the bottom row, as texture coordinates run. Reads
  /// outside the texture follow the wrap mode; writes outside it are ignored.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);
  /// Every pixel, bottom row first (the order GetPixel counts in).
  std::vector<Color32> GetPixels32() const;
  /// Replaces every pixel, bottom row first; a list of the wrong length is ignored (and logged).
  void SetPixels32(const std::vector<Color32>& pixels);
  /// Makes the pixel changes since the last Apply visible to drawing.
  void Apply();

  /// The pixels as drawn: rows from the top, width × height of them.
  const Color32* rows() const { return pixels_.data(); }
  /// Identity for backend caches; version changes at each Apply.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  /// Every pixel fully opaque (drawn without blending when the colour is opaque too).
  bool opaque() const { return opaque_; }

  /// The pixels as 0xAARRGGBB words, rows from the top (the layout the drawing backend keeps),
  /// into `out`: converted there (in the room it has) unless MakeArgbRows made them ahead for this
  /// version, which are handed over once rather than copied.
  void TakeArgbRows(std::vector<uint32_t>& out) const;
  /// Makes them ahead, where the texture was decoded off the frame's thread: for a large picture
  /// the conversion, most of it the first touch of fresh memory, took milliseconds of the first
  /// frame that drew it.
  void MakeArgbRows();

 private:
  size_t IndexOf(int x, int yFromBottom) const;

  std::string name_;
  int width_;
  int height_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  std::vector<Color32> pixels_;  // top row first
  uint64_t id_;
  uint64_t version_ = 1;
  bool opaque_ = false;
  mutable std::vector<uint32_t> argb_;  // made ahead for argbVersion_, until taken
  mutable uint64_t argbVersion_ = 0;
};

/// Pixels read back from a backend: rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  bool empty() const { return pixels.empty(); }
  /// The pixel at (x, y) from the top-left corner; transparent black outside.
  Color32 At(int x, int y) const;
  /// Writes the image as PNG (through SDL2_image), whole or not at all (engine/store/WholeFile.h);
  /// false with a log line when it cannot.
  bool SavePng(const std::filesystem::path& path) const;
};

}  // namespace engine
