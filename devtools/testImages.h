#pragma once
// A picture wipe demo: the next picture is wiped into a raw-image widget along the diagonals from
// a corner drawn at random, with the slideshow's own wipe.
#include <memory>
#include <string>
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

  static const char* Name(AnimType type);

 private:
  engine::Routine Start();
  engine::Routine Diagonalic();

  std::vector<std::shared_ptr<engine::Texture>> pictures_;
};
