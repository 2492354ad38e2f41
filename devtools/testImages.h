#pragma once
// A picture wipe demo: the next picture is wiped into a raw-image widget along the diagonals from
// a corner drawn at random, with the slideshow's own wipe, as the demo starts. The scene's buttons
// start four further wipes: rows from the top down or from the bottom up, an L-shaped band
// growing from the bottom-left corner, and the diagonals there and back.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"
#include "screens/widgets/AnimatedRawImage.h"

class testImages final : public engine::Component {
 public:
  using AnimType = AnimatedRawImage::AnimType;

  engine::Ref<engine::RawImage> image;
  /// The pictures by their sprite names ("Preloader/car_1"); they share the first one's size.
  std::vector<std::string> textures;
  int currentImage = -1;
  /// The working texture.
  std::shared_ptr<engine::Texture> text;

  template <class V>
  void Fields(V& v) {
    v("image", image);
    v("textures", textures);
  }

  void OnStart() override;
  /// A hidden demo's wipe has stopped with it.
  void OnDisable() override { wiping_ = false; }
  /// The scene's buttons: "TopDown", "BottomUp", "ChangeImage1", "ChangeImage2". A press while a
  /// wipe runs is ignored.
  bool OnMessage(std::string_view message, const std::any& argument) override;

  static const char* Name(AnimType type);

  /// The further wipes: each takes the widget's current texture as `text`, advances to the next
  /// picture and copies its pixels a step per physics step.
  engine::Routine TopDown();
  engine::Routine BottomUp();
  engine::Routine ChangeImage1();
  engine::Routine ChangeImage2();
  /// True while a wipe runs.
  bool wiping() const { return wiping_; }
  /// The pictures as loaded.
  const std::vector<std::shared_ptr<engine::Texture>>& pictures() const { return pictures_; }

 private:
  engine::Routine Start();
  engine::Routine Diagonalic();
  /// The next picture, back to the first after the last.
  void NextImage();
  /// `steps` steps of `step(i, from)`, which copies step i's pixels of the picture `from` into
  /// `text`; after each one the texture is applied and shown, and a physics step passes.
  engine::Routine Wipe(int steps, std::function<void(int, const engine::Texture&)> step);
  void Copy(const engine::Texture& from, int x, int y) { AnimatedRawImage::CopyPixel(*text, from, x, y); }

  std::vector<std::shared_ptr<engine::Texture>> pictures_;
  bool wiping_ = false;
};
