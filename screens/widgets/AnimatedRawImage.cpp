/*
 * Runs a slideshow by copying pixels of the next picture into a single working texture that the
 * widget shows. SetTexture has to come first, as its copy fixes the size that the wipes work on.
 * Animating then loops: it advances the index, awaits one wipe in a random direction and pauses.
 * Each wipe draws diagonals in two phases, taking its coordinates from GetXPos and GetYPos.
 */
#include "screens/widgets/AnimatedRawImage.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(AnimatedRawImage);

AnimatedRawImage* AnimatedRawImage::SetTexture(engine::SceneObject& go, const engine::Texture& picture) {
  AnimatedRawImage* slideshow = go.GetOrAddComponent<AnimatedRawImage>();
  slideshow->rawImage = go.GetOrAddComponent<engine::RawImage>();
  // The wipes overwrite this texture, so it must be a copy and not the caller's picture.
  slideshow->texture = engine::Texture::Copy(picture);
  slideshow->Show();
  return slideshow;
}

AnimatedRawImage* AnimatedRawImage::SetAnimatedTextures(engine::SceneObject& go,
                                                        std::vector<std::shared_ptr<engine::Texture>> pictures) {
  if (pictures.empty() || !pictures.front()) {
    engine::Log::Error("Array of texture must be not null!");
    return nullptr;
  }
  // The first picture is read before the move below, which hands the list over to the component.
  AnimatedRawImage* slideshow = SetTexture(go, *pictures.front());
  slideshow->textures = std::move(pictures);
  go.SetActive(true);
  if (slideshow->textures.size() > 1) slideshow->StartRoutine(slideshow->Animating());
  return slideshow;
}

void AnimatedRawImage::Delete(engine::SceneObject& go) {
  if (AnimatedRawImage* slideshow = go.GetComponent<AnimatedRawImage>()) engine::World::Current().Destroy(*slideshow);
  go.SetActive(false);
}

void AnimatedRawImage::Show() {
  texture->Apply();
  if (rawImage) rawImage->texture = texture;
}

void AnimatedRawImage::CopyPixel(engine::Texture& to, const engine::Texture& from, int x, int y) {
  const int w = to.width();
  const int h = to.height();
  // The remainder is taken twice because % keeps the sign of a negative number: at width 100, -1
  // becomes 99 and 100 becomes 0.
  x = ((x % w) + w) % w;
  y = ((y % h) + h) % h;
  to.SetPixel32(x, y, from.GetPixel32(x, y));
}

engine::Routine AnimatedRawImage::Animating() {
  while (true) {
    // Starting from -1, the first wipe redraws picture 0 over itself. Three pictures run 0, 1, 2,
    // 0.
    currentImage = currentImage + 1 >= static_cast<int>(textures.size()) ? 0 : currentImage + 1;
    co_await Diagonalic(static_cast<AnimType>(engine::Random::Of(world()).For("slideshow").Range(0, 4)));
    co_await Wait(3);
  }
}

int AnimatedRawImage::GetXPos(AnimType type, int p, int f, int W, int H) {
  switch (type) {
    case AnimType::BottomLeft: return f == 0 ? p : W - p;
    case AnimType::BottomRight: return f == 0 ? W - p : p;
    default: return f == 0 ? p : H - p;
  }
}

int AnimatedRawImage::GetYPos(AnimType type, int q, int f, int W, int H) {
  switch (type) {
    case AnimType::BottomLeft:
    case AnimType::BottomRight: return f == 0 ? q : H - q;
    case AnimType::TopLeft: return f == 0 ? q : W - q;
    default: return f == 0 ? W - q : q;
  }
}

// The first phase grows from the chosen corner, the second shrinks towards the opposite one. On a
// 2 by 2 copy, BottomLeft first fills (0,0), then (1,0) and (0,1); the second phase adds (1,1).
engine::Routine AnimatedRawImage::Diagonalic(AnimType type, int waitEvery) {
  if (!texture || currentImage < 0 || currentImage >= static_cast<int>(textures.size()) || !textures[currentImage])
    co_return;
  // Zero would divide by zero in the remainder tests below.
  if (waitEvery < 1) waitEvery = 1;
  wiping = true;
  // Holding its own pointer keeps the picture alive across the waits, even if `textures` is
  // replaced meanwhile.
  const std::shared_ptr<engine::Texture> from = textures[currentImage];
  const int W = texture->width();
  const int H = texture->height();
  auto x = [&](int p, int f) { return GetXPos(type, p, f, W, H); };
  auto y = [&](int q, int f) { return GetYPos(type, q, f, W, H); };
  for (int d = 0; d < W; ++d) {
    for (int k = 0; k <= d && k <= H; ++k) CopyPixel(*texture, *from, x(d - k, 0), y(k, 0));
    Show();
    // At 3 it waits after diagonals 0, 3, 6 and so on: 34 waits in this phase for a width of 100.
    if (d % waitEvery == 0) co_await engine::NextPhysicsStep{};
  }
  for (int d = W; d >= 0; --d) {
    for (int k = 0; d - k >= 0 && k <= H; ++k) CopyPixel(*texture, *from, x(d - k, 1), y(k, 1));
    Show();
    if (d % waitEvery == 0) co_await engine::NextPhysicsStep{};
  }
  wiping = false;
}

// Counts down in physics steps: at a fixed step of 0.02, 3 seconds take about 150 of them.
engine::Routine AnimatedRawImage::Wait(float seconds) {
  while (seconds > 0) {
    seconds -= engine::Time::fixedDeltaTime();
    co_await engine::NextPhysicsStep{};
  }
}
