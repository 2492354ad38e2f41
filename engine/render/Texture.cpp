/*
 * Holds pictures in memory as four-byte pixels, fills them from image files or SDL surfaces, and
 * writes frames read back from a backend out as PNG. A load decodes through SDL_image, converts
 * into a Texture's own pixels and ends in Apply, which raises the version that tells a backend its
 * copy is stale. Pixels are stored top row first while the pixel accessors count y from the
 * bottom, so the accessors go through IndexOf. Direct pixel writes change memory only; Apply must
 * follow before drawing relies on them. ARGB words made ahead are valid for one version and are
 * handed over once.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/WholeFile.h"

namespace engine {
namespace {

// Atomic, so textures built on different threads still get distinct ids. Counting starts at 1,
// which leaves 0 unused as an id.
std::atomic<uint64_t> g_nextTextureId{1};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Needs size above 0, as it divides by it. With size 4, Repeat turns -1 into 3 (the remainder is
// -1, then 4 is added) and 5 into 1; Clamp turns them into 0 and 3.
int Wrap(int v, int size, TextureWrap wrap) {
  if (wrap == TextureWrap::Clamp) return std::clamp(v, 0, size - 1);
  int m = v % size;
  return m < 0 ? m + size : m;
}

}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Negative sizes become 0. The pixel buffer is sized from the members width_ and height_, so these
// must stay declared before pixels_ in the class.
Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_),
      id_(g_nextTextureId++) {}

void Texture::KeepPixelFormats() {
  // A decoded picture comes with or without alpha; a line of text is drawn in ARGB.
  static const bool kept = [] {
    // The returned descriptions are never freed, so SDL's count for each stays above zero for the
    // rest of the run.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB8888})
      SDL_AllocFormat(format);
    return true;
  }();
  (void)kept;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path, std::string* error) {
  KeepPixelFormats();
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    if (error) *error = "cannot read image " + path.string() + ": " + IMG_GetError();
    return nullptr;
  }
  // Converted straight into the texture's pixels: a second surface of the whole picture and the
  // copy out of it cost as much as the decoding of a large, plain backdrop. A picture with a
  // palette goes through a converted surface, as SDL converts only that way.
  SDL_Surface* source = loaded;
  if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
    source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the check, so the failure path has nothing left to free; from here on
    // `source` is the one surface owned.
    SDL_FreeSurface(loaded);
    if (!source) {
      if (error) *error = "cannot convert image " + path.string() + ": " + SDL_GetError();
      return nullptr;
    }
  }
  std::string why;
  auto texture = FromSurface(source, path.stem().string(), &why);
  SDL_FreeSurface(source);
  if (!texture && error) *error = "cannot convert image " + path.string() + ": " + why;
  return texture;
}

// The destination pitch is width × 4 because Color32 is four bytes in the order r, g, b, a, the
// byte order of RGBA32. The surface is locked first since SDL may keep its pixels in a form that
// can be read only under the lock.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name, std::string* error) {
  auto texture = std::make_shared<Texture>(surface->w, surface->h, std::move(name));
  SDL_LockSurface(surface);
  int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_RGBA32, texture->pixels_.data(), surface->w * 4);
  SDL_UnlockSurface(surface);
  if (converted != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  texture->Apply();
  return texture;
}

// An empty name takes over the other texture's. Words made ahead are not copied; the copy converts
// its own when asked.
std::shared_ptr<Texture> Texture::Copy(const Texture& other, std::string name) {
  auto copy = std::make_shared<Texture>(other.width_, other.height_, name.empty() ? other.name_ : std::move(name));
  copy->pixels_ = other.pixels_;
  copy->wrap_ = other.wrap_;
  copy->Apply();
  return copy;
}

// Turns a bottom-based y into the stored row: in a texture 3 wide and 4 high, (1, 0) is (4 - 1 -
// 0) * 3 + 1 = 10, in the last row. Nothing is checked here, so callers pass coordinates already
// in range.
size_t Texture::IndexOf(int x, int yFromBottom) const {
  return static_cast<size_t>(height_ - 1 - yFromBottom) * width_ + x;
}

Color32 Texture::GetPixel32(int x, int y) const {
  // Wrap cannot work with a size of 0, so an empty texture answers transparent black before it is
  // reached.
  if (width_ == 0 || height_ == 0) return {};
  return pixels_[IndexOf(Wrap(x, width_, wrap_), Wrap(y, height_, wrap_))];
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

// Leaves version_ and opaque_ as they were: after writing a half-transparent pixel, opaque() may
// still say true until Apply.
void Texture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[IndexOf(x, y)] = color;
}

void Texture::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::From(color)); }

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> out(pixels_.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(&pixels_[IndexOf(0, y)], width_, &out[static_cast<size_t>(y) * width_]);
  return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture::SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " + std::to_string(width_) +
               "x" + std::to_string(height_) + " texture \"" + name_ + "\"");
    return;
  }
  for (int y = 0; y < height_; ++y)
    std::copy_n(&pixels[static_cast<size_t>(y) * width_], width_, &pixels_[IndexOf(0, y)]);
}

void Texture::Apply() {
  ++version_;
  if (!argb_.empty()) argb_ = {};  // made for the pixels before
  // Scans each pixel, so call Apply once after a batch of writes rather than after each one.
  opaque_ = std::all_of(pixels_.begin(), pixels_.end(), [](Color32 c) { return c.a == 255; });
}

void Texture::TakeArgbRows(std::vector<uint32_t>& out) const {
  if (argbVersion_ == version_ && argb_.size() == pixels_.size()) {
    // version_ starts at 1 and only grows, so 0 matches no version and a second call converts
    // afresh. This changes members in a const method: two threads must not call it on one texture
    // at the same time.
    argbVersion_ = 0;
    out = std::move(argb_);
    argb_ = {};
    return;
  }
  out.resize(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color32& p = pixels_[i];
    // For example a=255, r=16, g=32, b=48 packs to 0xFF102030.
    out[i] = (uint32_t{p.a} << 24) | (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
  }
}

void Texture::MakeArgbRows() {
  // Cleared first so that TakeArgbRows converts into argb_ rather than moving argb_ onto itself.
  argbVersion_ = 0;
  TakeArgbRows(argb_);
  argbVersion_ = version_;
}

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  return pixels[static_cast<size_t>(y) * width + x];
}

namespace {

// An SDL stream that appends what is written to it to a string: the picture is encoded in memory
// and goes to its file whole.
std::string& Bytes(SDL_RWops* stream) { return *static_cast<std::string*>(stream->hidden.unknown.data1); }

// The stream keeps only a pointer to `bytes`, so the string must outlive it. Closing frees the
// stream, not the string.
SDL_RWops* StreamInto(std::string& bytes) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(Bytes(s).size()); };
  stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
    // Only where it stands can be asked: the end.
    return offset == 0 && whence != RW_SEEK_SET ? static_cast<Sint64>(Bytes(s).size()) : -1;
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
    Bytes(s).append(static_cast<const char*>(data), size * count);
    return count;
  };
  stream->close = [](SDL_RWops* s) -> int {
    SDL_FreeRW(s);
    return 0;
  };
  return stream;
}

}  // namespace

bool Image::SavePng(const std::filesystem::path& path) const {
  auto fail = [&](const std::string& why) {
    Log::Error("screenshot " + path.string() + ": " + why);
    return false;
  };
  if (empty()) return fail("there is no frame to write");
  // The surface borrows this image's pixels without copying them, and freeing it leaves them
  // alone. The cast is there because SDL takes a non-const pointer; encoding only reads.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(SDL_GetError());
  std::string bytes;
  SDL_RWops* stream = StreamInto(bytes);
  // The final 1 makes SDL_image close the stream, so it is not freed here.
  const int result = stream ? IMG_SavePNG_RW(surface, stream, 1) : -1;
  SDL_FreeSurface(surface);
  if (result != 0) return fail(IMG_GetError());
  // A disk that fills half-way leaves no truncated picture behind.
  std::string error;
  if (!WriteWholeFile(path, bytes, error)) return fail("not written whole (" + error + ")");
  return true;
}

}  // namespace engine
