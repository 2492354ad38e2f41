#pragma once
// A raw-image slideshow: the widget shows a working copy of the first picture, and with several
// pictures the next one is wiped in diagonally every few seconds, a few diagonals per physics step.
// The developer tools' picture demo attaches it to an object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"

class AnimatedRawImage final : public engine::Component {
 public:
  enum class AnimType { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };

  /// The object's raw-image widget, showing `texture`.
  engine::Ref<engine::RawImage> rawImage;
  /// The working copy, the size of the first picture.
  std::shared_ptr<engine::Texture> texture;
  std::vector<std::shared_ptr<engine::Texture>> textures;
  /// The picture last wiped in.
  int currentImage = -1;
  /// True while a wipe runs.
  bool wiping = false;

  template <class V>
  void Fields(V&) {}

  /// The object's slideshow (added when missing), showing a fresh copy of `picture`.
  static AnimatedRawImage* SetTexture(engine::SceneObject& go, const engine::Texture& picture);
  /// Shows the first picture and, with two or more, starts the slideshow. An empty list is an error
  /// and changes nothing.
  static AnimatedRawImage* SetAnimatedTextures(engine::SceneObject& go, std::vector<std::shared_ptr<engine::Texture>> pictures);
  /// Removes the slideshow and hides the object.
  static void Delete(engine::SceneObject& go);

  engine::Routine Animating();
  /// One wipe; it waits a physics step after every `waitEvery`-th diagonal (3 in the slideshow).
  engine::Routine Diagonalic(AnimType type, int waitEvery = 3);
  engine::Routine Wait(float seconds);
  /// The wipe's coordinates on a W by H copy: the x of index p and the y of index q in phase f
  /// (0 the first, 1 the second); the picture demo's wipes share them.
  static int GetXPos(AnimType type, int p, int f, int W, int H);
  static int GetYPos(AnimType type, int q, int f, int W, int H);

  /// One pixel of `from` into `to` at the same place; a place past an edge (the wipes reach one
  /// past it, and a picture of another size further) wraps on `to`'s size.
  static void CopyPixel(engine::Texture& to, const engine::Texture& from, int x, int y);

 private:
  void Show();
};
