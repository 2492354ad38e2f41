#pragma once
// Sprites by name from the content: content/sprites/COLLECTION/NAME.png is the sprite NAME of the
// collection COLLECTION (PNG files directly in content/sprites form the collection ""). A sprite is
// asked for as "COLLECTION/NAME", or by NAME alone, which finds the first collection (in name
// order) that holds it. The same files serve as textures by name.
//
// A collection may carry content/sprites/COLLECTION/collection.json:
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
//     "sprites": { "button": { "border": [12, 12, 12, 12], "pivot": [0.5, 0], "pixelsPerUnit": 50 } } }
// Pivots are fractions of the sprite from its bottom-left corner (default the centre); borders are
// the pixels kept unscaled by sliced drawing, in the order left, bottom, right, top. Unknown keys
// are errors (logged once, the collection loads with defaults).
//
// Pixels load on first use and stay until UnloadUnused finds nothing else holding them. The render
// pass asks for the pictures of what is in or near a camera's view ahead of drawing (Prefetch), so
// that they decode on the background threads rather than in the frame that first draws them; those
// of what is not shown yet decode as work that can wait, until something asks for them again.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
 public:
  const std::string& name() const { return name_; }
  const std::string& collection() const { return collection_; }
  /// The picture's pixels (loaded now if they were not, or waited for if they are decoding).
  const std::shared_ptr<Texture>& texture() const;
  /// Starts decoding the picture on a background thread unless it is loaded or decoding; one
  /// decoding as work that can wait is wanted soon from now on.
  void Prefetch() const;
  /// While one lives, this thread's prefetches are work that can wait (pictures of what is not
  /// shown yet), and hurry none.
  class PrefetchesCanWait {
   public:
    PrefetchesCanWait();
    ~PrefetchesCanWait();
    PrefetchesCanWait(const PrefetchesCanWait&) = delete;
    PrefetchesCanWait& operator=(const PrefetchesCanWait&) = delete;
  };
  /// Whether the picture was prefetched and has not been used since.
  bool prefetched() const { return decoding_.valid(); }
  /// Whether its pixels are there to draw without waiting (loaded, or decoded ahead).
  bool ready() const { return texture_ || decoding_.ready(); }
  /// The sprite's part of its texture in texels from the top-left corner.
  Rect rect() const;
  /// Fractions of the sprite from its bottom-left corner.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  SpriteBorder border() const { return border_; }
  /// Size in world units (pixels / pixels per unit).
  Vector2 size() const;

 private:
  friend class Sprites;
  friend class SpriteScanner;
  std::string name_;
  std::string collection_;
  std::string file_;
  mutable std::shared_ptr<Texture> texture_;
  struct Decoded {
    std::shared_ptr<Texture> texture;
    std::string error;
  };
  mutable Background<Decoded> decoding_;
  mutable int width_ = 0;
  mutable int height_ = 0;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  SpriteBorder border_{};
};

class SpriteCollection {
 public:
  const std::string& name() const { return name_; }
  /// The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const;
  bool HasSprite(std::string_view name) const { return Find(name) != nullptr; }
  /// The sprite's position in the collection (name order), or -1.
  int GetSpriteIdByName(std::string_view name) const;
  const Sprite* GetSprite(int id) const;
  /// Names of the sprites, in name order.
  std::vector<std::string> names() const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  friend class Sprites;
  friend class SpriteScanner;
  std::string name_;
  float pixelsPerUnit_ = 100;
  std::vector<std::unique_ptr<Sprite>> sprites_;  // by name
};

/// The content's sprites and textures.
class Sprites {
 public:
  /// A sprite by "COLLECTION/NAME" or by NAME; nullptr when there is none.
  static const Sprite* Find(std::string_view name);
  static const SpriteCollection* FindCollection(std::string_view name);
  static std::vector<std::string> collectionNames();
  /// The picture of a sprite as a texture (shared with the sprite); nullptr when there is none.
  static std::shared_ptr<Texture> FindTexture(std::string_view name);
  static bool Exists(std::string_view name) { return Find(name) != nullptr; }

  /// A checkered texture for what is missing.
  static const std::shared_ptr<Texture>& PlaceholderTexture();
  /// Logs "missing sprite NAME" (or texture) once per name and run.
  static void ReportMissing(std::string_view kind, std::string_view name);

  /// Starts decoding the named pictures (Sprite::Prefetch), the largest first: it takes longest,
  /// and the threads take the pictures in the order asked. Names of no sprite are passed over.
  static void Prefetch(const std::vector<std::string>& names);
  /// Starts indexing the content's collections on a background thread (the app does at start-up,
  /// before its window opens); the first look-up takes the index from there. The pictures named in
  /// `prefetch` start decoding as soon as the index has them (as Prefetch does).
  static void IndexInBackground(std::vector<std::string> prefetch = {});
  /// Drops the pixels that nothing but the library holds, but those of `keep` (about to be drawn).
  static void UnloadUnused(const std::vector<const Sprite*>& keep = {});
  /// Forgets everything (the content root changed; tests). Sprites found before are invalid after.
  static void Reset();
  /// Changes whenever Reset runs, so holders of Sprite pointers know to look again.
  static unsigned generation();
};

}  // namespace engine
