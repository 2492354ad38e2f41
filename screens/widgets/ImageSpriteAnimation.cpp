/*
 * Derives the sprite index afresh each frame from the real time since startup, so no frame counter
 * is kept and slow frames skip sprites.
 */
#include "screens/widgets/ImageSpriteAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(ImageSpriteAnimation);

void ImageSpriteAnimation::OnFrame() {
  if (loop) play = true;
  if ((engine::Time::timeScale() == 0 && !IgnoreTimeScale) || !play) return;
  if (Sprites.empty()) {
    engine::Log::Error("Sprite list is empty!");
    return;
  }
  if (!_img) _img = object().GetComponent<engine::UiImage>();
  const double frames = std::floor(static_cast<double>(engine::Time::realtimeSinceStartup()) * FrameRate);
  const auto count = static_cast<long long>(Sprites.size());
  // The second modulo keeps the index in range for a negative frame rate too: with 4 sprites, -1 %
  // 4 is -1, and (-1 + 4) % 4 is 3.
  const long long index = ((static_cast<long long>(frames) % count) + count) % count;
  if (_img) _img->SetOverrideSprite(Sprites[static_cast<size_t>(index)]);
  if (index == count - 1 && !loop) play = false;
}
