#pragma once
// A sprite flip-book on an interface image. The frame follows the application's clock, so two
// flip-books with one frame rate show the same frame; without `loop` it stops on its last sprite.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

class ImageSpriteAnimation final : public engine::Component {
 public:
  std::vector<std::string> Sprites;
  /// Sprites a second.
  int FrameRate = 0;
  bool loop = false;
  /// Plays on while the time scale is 0.
  bool IgnoreTimeScale = false;
  bool play = false;

  template <class V>
  void Fields(V& v) {
    v("Sprites", Sprites);
    v("FrameRate", FrameRate);
    v("loop", loop);
    v("IgnoreTimeScale", IgnoreTimeScale);
    v("play", play);
  }

  void OnFrame() override;

 private:
  engine::Ref<engine::UiImage> _img;
};
