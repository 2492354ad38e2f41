#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Content.h"
#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"

namespace engine {
namespace {

constexpr const char* kCollectionFile = "collection.json";

using Collections = std::map<std::string, std::unique_ptr<SpriteCollection>, std::less<>>;

struct Indexed {
  std::filesystem::path root;
  Collections collections;
};

struct Library {
  std::filesystem::path root;
  bool scanned = false;
  unsigned generation = 1;
  Collections collections;
  std::set<std::string, std::less<>> reported;
  Background<Indexed> indexing;  // started at start-up, taken by the first look-up
};

Library& Lib() {
  static Library library;
  return library;
}

struct SpriteSettings {
  Vector2 pivot{};
  bool hasPivot = false;
  std::array<float, 4> border{};
  bool hasBorder = false;
  float pixelsPerUnit = 0;  // 0: not set
};

/// Reads one key of the settings a collection and its sprites share; false when it is none of them.
bool ReadSetting(const std::string& key, const Json& value, SpriteSettings& s, ReadContext& ctx) {
  if (key == "pivot") {
    ReadValue(value, s.pivot, ctx);
    s.hasPivot = true;
  } else if (key == "border") {
    ReadValue(value, s.border, ctx);
    s.hasBorder = true;
  } else if (key == "pixelsPerUnit") {
    ReadValue(value, s.pixelsPerUnit, ctx);
    if (s.pixelsPerUnit <= 0) ctx.Fail("expected a number above 0");
  } else {
    return false;
  }
  return true;
}

/// The width and height a PNG file's header gives (its first chunk, IHDR), without decoding it;
/// false when the file does not start as a PNG does.
bool ReadPngSize(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto big = [&](int at) {
    return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
  };
  std::uint32_t w = big(16), h = big(20);
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// A sprite by "COLLECTION/NAME" or by NAME (the first collection that holds it) among these.
const Sprite* FindIn(const Collections& collections, std::string_view name) {
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) {
    auto it = collections.find(name.substr(0, slash));
    return it == collections.end() ? nullptr : it->second->Find(name.substr(slash + 1));
  }
  for (const auto& [_, collection] : collections)
    if (const Sprite* s = collection->Find(name)) return s;
  return nullptr;
}

thread_local int t_prefetchesCanWait = 0;

// Whether the library was read from this content root. Asked for every sprite looked up: the same
// spelling is a string comparison, where comparing paths splits both into their parts each time.
bool SameRoot(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.native() == b.native() || a == b;
}

}  // namespace

// Reads the folders of content/sprites; pixels wait until a sprite is drawn.
class SpriteScanner {
 public:
  static void Ensure() {
    Library& lib = Lib();
    if (lib.indexing.valid()) {
      Background<Indexed> indexing = std::move(lib.indexing);
      lib.indexing = {};
      Indexed& indexed = indexing.Get();
      if (!lib.scanned && SameRoot(indexed.root, Content::root())) {
        lib.scanned = true;
        lib.root = std::move(indexed.root);
        lib.collections = std::move(indexed.collections);
      }
    }
    if (lib.scanned && SameRoot(lib.root, Content::root())) return;
    if (lib.scanned) Sprites::Reset();
    lib.scanned = true;
    lib.root = Content::root();
    lib.collections = Scan(lib.root);
  }

  static void StartIndex(std::vector<std::string> prefetch) {
    Library& lib = Lib();
    if (lib.scanned || lib.indexing.valid()) {
      if (!prefetch.empty()) Sprites::Prefetch(prefetch);
      return;
    }
    // The index is the job's own until the first look-up takes it, so the job may start the
    // pictures' decoding on its sprites.
    lib.indexing = Background<Indexed>([root = Content::root(), prefetch = std::move(prefetch)] {
      Indexed indexed{root, Scan(root)};
      PrefetchLargestFirst(indexed.collections, prefetch);
      return indexed;
    });
  }

  /// Prefetches the named sprites of `collections` that exist, the largest first. Touches nothing
  /// but those sprites and their files: the index job runs it before the library has them.
  static void PrefetchLargestFirst(const Collections& collections, const std::vector<std::string>& names) {
    std::vector<std::pair<long long, const Sprite*>> pictures;  // area, sprite
    for (const std::string& name : names) {
      const Sprite* sprite = FindIn(collections, name);
      if (!sprite) continue;
      // The header's size is kept as rect() keeps it, so culling does not read the file again. One
      // that does not read goes last; its decoding says why.
      if (sprite->width_ == 0) ReadPngSize(sprite->file_, sprite->width_, sprite->height_);
      pictures.emplace_back(static_cast<long long>(sprite->width_) * sprite->height_, sprite);
    }
    std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [_, sprite] : pictures) sprite->Prefetch();
  }

 private:
  /// The collections of a content's sprites folder (touches nothing but the files).
  static Collections Scan(const std::filesystem::path& root) {
    Collections collections;
    std::filesystem::path folder = root / "sprites";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return collections;
    // Plain strings: the iterator's paths start with the folder, and splitting each of a thousand
    // paths into its parts (to find its folder and its name, to sort it) was most of the indexing.
    const std::string prefix = folder.native() + '/';
    std::map<std::string, std::vector<std::string>> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string& file = it->path().native();
      const size_t slash = file.rfind('/');
      // NAME.png with a NAME ("".png is a hidden file without an extension).
      if (file.size() - slash - 1 <= 4 || !file.ends_with(".png")) continue;
      files[slash + 1 > prefix.size() ? file.substr(prefix.size(), slash - prefix.size()) : std::string()].push_back(file);
    }
    for (auto& [name, paths] : files) {
      auto collection = std::make_unique<SpriteCollection>();
      collection->name_ = name;
      Json settings = ReadSettings(folder / name / kCollectionFile);
      for (std::string& path : paths) {
        auto sprite = std::make_unique<Sprite>();
        const size_t slash = path.rfind('/');
        sprite->name_ = path.substr(slash + 1, path.size() - slash - 1 - 4);
        sprite->collection_ = name;
        sprite->file_ = std::move(path);
        collection->sprites_.push_back(std::move(sprite));
      }
      // By name, the order the look-up searches ("a-b.png" sorts before "a.png", "a" before "a-b").
      std::sort(collection->sprites_.begin(), collection->sprites_.end(),
                [](const auto& a, const auto& b) { return a->name_ < b->name_; });
      Apply(settings, *collection, (folder / name / kCollectionFile).string());
      collections[name] = std::move(collection);
    }
    return collections;
  }

  static Json ReadSettings(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return Json::object();
    auto text = Content::ReadFile(file);
    try {
      return SceneBuilder::ParseJson(text.value_or("{}"), file.string());
    } catch (const ContentError& e) {
      Log::Error(e.what());
      return Json::object();
    }
  }

  static void ApplySprite(const SpriteSettings& s, Sprite& sprite) {
    if (s.hasPivot) sprite.pivot_ = s.pivot;
    if (s.hasBorder) sprite.border_ = {s.border[0], s.border[1], s.border[2], s.border[3]};
    if (s.pixelsPerUnit > 0) sprite.pixelsPerUnit_ = s.pixelsPerUnit;
  }

  static void Apply(const Json& settings, SpriteCollection& collection, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    try {
      if (!settings.is_object()) ctx.Fail("expected an object");
      SpriteSettings defaults;
      std::map<std::string, SpriteSettings> perSprite;
      for (auto it = settings.begin(); it != settings.end(); ++it) {
        ctx.place = {it.key()};
        if (ReadSetting(it.key(), *it, defaults, ctx)) continue;
        if (it.key() != "sprites") ctx.Fail("unknown field \"" + it.key() + "\"");
        if (!it->is_object()) ctx.Fail("expected an object of sprite names");
        for (auto s = it->begin(); s != it->end(); ++s) {
          ctx.place = {"sprites", s.key()};
          if (!collection.Find(s.key())) ctx.Fail("no sprite \"" + s.key() + "\" in this collection");
          if (!s->is_object()) ctx.Fail("expected an object");
          SpriteSettings& own = perSprite[s.key()];
          for (auto f = s->begin(); f != s->end(); ++f) {
            ctx.place = {"sprites", s.key(), f.key()};
            if (!ReadSetting(f.key(), *f, own, ctx)) ctx.Fail("unknown field \"" + f.key() + "\"");
          }
        }
      }
      if (defaults.pixelsPerUnit > 0) collection.pixelsPerUnit_ = defaults.pixelsPerUnit;
      for (auto& sprite : collection.sprites_) {
        sprite->pixelsPerUnit_ = collection.pixelsPerUnit_;
        ApplySprite(defaults, *sprite);
        if (auto it = perSprite.find(sprite->name_); it != perSprite.end()) ApplySprite(it->second, *sprite);
      }
    } catch (const ContentError& e) {
      Log::Error(e.what());
    }
  }
};

const std::shared_ptr<Texture>& Sprite::texture() const {
  if (!texture_) {
    std::string error;
    if (decoding_.valid()) {
      Decoded& decoded = decoding_.Get();
      texture_ = std::move(decoded.texture);
      error = std::move(decoded.error);
      decoding_ = {};
    } else {
      texture_ = Texture::LoadPng(file_, &error);
    }
    if (!texture_) {
      Sprites::ReportMissing("picture", error);
      texture_ = Sprites::PlaceholderTexture();
    } else {
      texture_->SetName(collection_.empty() ? name_ : collection_ + "/" + name_);
    }
    width_ = texture_->width();
    height_ = texture_->height();
  }
  return texture_;
}

void Sprite::Prefetch() const {
  if (texture_) return;
  const bool canWait = t_prefetchesCanWait > 0;
  if (decoding_.valid()) {
    if (!canWait) decoding_.Hurry();
    return;
  }
  // The image library sets itself up on first use; that happens here, before any thread decodes.
  static const bool ready = (IMG_Init(IMG_INIT_PNG), true);
  (void)ready;
  decoding_ = Background<Decoded>(
      [file = file_] {
        Decoded decoded;
        decoded.texture = Texture::LoadPng(file, &decoded.error);
        if (decoded.texture) decoded.texture->MakeArgbRows();  // drawn soon, converted here
        return decoded;
      },
      canWait ? BackgroundWork::Urgency::CanWait : BackgroundWork::Urgency::Soon);
}

Sprite::PrefetchesCanWait::PrefetchesCanWait() { ++t_prefetchesCanWait; }
Sprite::PrefetchesCanWait::~PrefetchesCanWait() { --t_prefetchesCanWait; }

Rect Sprite::rect() const {
  // The size alone (culling asks it of every sprite in view or not) comes from the file's header;
  // the pixels wait until the sprite is drawn.
  if (!texture_ && width_ == 0 && !ReadPngSize(file_, width_, height_)) texture();
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

Vector2 Sprite::size() const {
  Rect r = rect();
  return {r.width / pixelsPerUnit_, r.height / pixelsPerUnit_};
}

const Sprite* SpriteCollection::Find(std::string_view name) const {
  auto it = std::lower_bound(sprites_.begin(), sprites_.end(), name,
                             [](const std::unique_ptr<Sprite>& s, std::string_view n) { return s->name() < n; });
  return it != sprites_.end() && (*it)->name() == name ? it->get() : nullptr;
}

int SpriteCollection::GetSpriteIdByName(std::string_view name) const {
  const Sprite* s = Find(name);
  if (!s) return -1;
  for (size_t i = 0; i < sprites_.size(); ++i)
    if (sprites_[i].get() == s) return static_cast<int>(i);
  return -1;
}

const Sprite* SpriteCollection::GetSprite(int id) const {
  return id >= 0 && id < static_cast<int>(sprites_.size()) ? sprites_[id].get() : nullptr;
}

std::vector<std::string> SpriteCollection::names() const {
  std::vector<std::string> out;
  for (const auto& s : sprites_) out.push_back(s->name());
  return out;
}

const Sprite* Sprites::Find(std::string_view name) {
  SpriteScanner::Ensure();
  return FindIn(Lib().collections, name);
}

const SpriteCollection* Sprites::FindCollection(std::string_view name) {
  SpriteScanner::Ensure();
  auto& collections = Lib().collections;
  auto it = collections.find(name);
  return it == collections.end() ? nullptr : it->second.get();
}

std::vector<std::string> Sprites::collectionNames() {
  SpriteScanner::Ensure();
  std::vector<std::string> out;
  for (const auto& [name, _] : Lib().collections) out.push_back(name);
  return out;
}

std::shared_ptr<Texture> Sprites::FindTexture(std::string_view name) {
  const Sprite* s = Find(name);
  return s ? s->texture() : nullptr;
}

const std::shared_ptr<Texture>& Sprites::PlaceholderTexture() {
  static const std::shared_ptr<Texture> placeholder = [] {
    constexpr int kSize = 16;
    auto t = std::make_shared<Texture>(kSize, kSize, "placeholder");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        t->SetPixel32(x, y, ((x / 4 + y / 4) % 2) ? Color32{255, 0, 255, 255} : Color32{40, 40, 40, 255});
    t->Apply();
    return t;
  }();
  return placeholder;
}

void Sprites::ReportMissing(std::string_view kind, std::string_view name) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (Lib().reported.insert(key).second) Log::Warning("missing " + std::string(kind) + " \"" + std::string(name) + "\"; drawing a placeholder");
}

void Sprites::UnloadUnused(const std::vector<const Sprite*>& keep) {
  for (auto& [_, collection] : Lib().collections)
    for (auto& sprite : collection->sprites_)
      if (sprite->texture_ && sprite->texture_.use_count() == 1 &&
          std::find(keep.begin(), keep.end(), sprite.get()) == keep.end())
        sprite->texture_.reset();
}

void Sprites::Prefetch(const std::vector<std::string>& names) {
  SpriteScanner::Ensure();
  SpriteScanner::PrefetchLargestFirst(Lib().collections, names);
}

void Sprites::IndexInBackground(std::vector<std::string> prefetch) { SpriteScanner::StartIndex(std::move(prefetch)); }

void Sprites::Reset() {
  Library& lib = Lib();
  lib.collections.clear();
  lib.reported.clear();
  lib.scanned = false;
  ++lib.generation;
}

unsigned Sprites::generation() {
  SpriteScanner::Ensure();
  return Lib().generation;
}

}  // namespace engine
