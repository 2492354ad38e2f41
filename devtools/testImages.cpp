/*
 * Loads a list of pictures and wipes from one to the next on a raw-image widget. Start runs once,
 * loading the pictures and then awaiting one Diagonalic wipe. Later wipes begin in OnMessage,
 * which maps a message to a routine; each of those hands a pixel-copying step to Wipe, which
 * advances the picture, applies the texture and waits between steps. The flag wiping_ keeps a
 * message from starting a second wipe over a running one.
 */
#include "devtools/testImages.h"

#include <utility>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "race/GameRandom.h"
#include "screens/widgets/AnimatedRawImage.h"

ENGINE_REGISTER_COMPONENT(testImages);

const char* testImages::Name(AnimType type) {
  switch (type) {
    case AnimType::BottomLeft: return "BottomLeft";
    case AnimType::BottomRight: return "BottomRight";
    case AnimType::TopLeft: return "TopLeft";
    case AnimType::TopRight: return "TopRight";
  }
  return "";
}

void testImages::OnStart() { StartRoutine(Start()); }

engine::Routine testImages::Start() {
  pictures_.clear();
  for (const std::string& name : textures) {
    auto path = engine::Content::Path("sprites", name, ".png");
    std::string error;
    auto picture = path ? engine::Texture::LoadPng(*path, &error) : nullptr;
    // Failed pictures are left out, so currentImage indexes pictures_ and need not match a
    // position in textures.
    if (picture) pictures_.push_back(std::move(picture));
    else engine::Log::Error("testImages: no picture \"" + name + "\" " + error);
  }
  if (!image || pictures_.empty()) co_return;
  image->texture = std::make_shared<engine::Texture>(64, 64);
  text = std::make_shared<engine::Texture>(pictures_.front()->width(), pictures_.front()->height());
  co_await Diagonalic();
}

engine::Routine testImages::Diagonalic() {
  NextImage();
  const auto type = static_cast<AnimType>(GameRandom::Range(0, 4));
  engine::Log::Info(Name(type));
  AnimatedRawImage* wipe = AnimatedRawImage::SetTexture(image->object(), *text);
  // From here on the working texture is the one the wipe component holds, not the one made in
  // Start.
  text = wipe->texture;
  wipe->textures = pictures_;
  wipe->currentImage = currentImage;
  wiping_ = true;
  co_await wipe->Diagonalic(type, 1);
  wiping_ = false;
}

void testImages::NextImage() {
  // Starts from -1, so the first call picks 0; with three pictures the sequence is 0, 1, 2, 0.
  currentImage = currentImage + 1 >= static_cast<int>(pictures_.size()) ? 0 : currentImage + 1;
}

bool testImages::OnMessage(std::string_view message, const std::any&) {
  using Wipe = engine::Routine (testImages::*)();
  static constexpr std::pair<std::string_view, Wipe> kWipes[] = {
      {"TopDown", &testImages::TopDown},
      {"BottomUp", &testImages::BottomUp},
      {"ChangeImage1", &testImages::ChangeImage1},
      {"ChangeImage2", &testImages::ChangeImage2},
  };
  for (const auto& [name, wipe] : kWipes)
    if (message == name) {
      // A press during a wipe starts nothing but still returns true, as the message is a known
      // one.
      if (!wiping_) StartRoutine((this->*wipe)());
      return true;
    }
  return false;
}

engine::Routine testImages::Wipe(int steps, std::function<void(int, const engine::Texture&)> step) {
  // Leaves before wiping_ is set, so an early exit cannot block later presses.
  if (!image || !image->texture || pictures_.empty()) co_return;
  wiping_ = true;
  text = image->texture;
  NextImage();
  // Holds its own reference, keeping the picture alive across the waits even if pictures_ is
  // cleared.
  const std::shared_ptr<engine::Texture> from = pictures_[currentImage];
  for (int i = 0; i < steps; ++i) {
    step(i, *from);
    text->Apply();
    image->texture = text;
    co_await engine::NextPhysicsStep{};
  }
  wiping_ = false;
}

engine::Routine testImages::TopDown() {
  // From one past the top row, which wraps to the bottom one, down to the bottom row.
  const int w = image && image->texture ? image->texture->width() : 0;
  const int h = image && image->texture ? image->texture->height() : 0;
  // Captures w and h by value because the steps run after this function has returned.
  return Wipe(h + 1, [this, w, h](int i, const engine::Texture& from) {
    for (int x = 0; x < w; ++x) Copy(from, x, h - i);
  });
}

engine::Routine testImages::BottomUp() {
  const int w = image && image->texture ? image->texture->width() : 0;
  const int h = image && image->texture ? image->texture->height() : 0;
  return Wipe(h, [this, w](int y, const engine::Texture& from) {
    for (int x = 0; x < w; ++x) Copy(from, x, y);
  });
}

engine::Routine testImages::ChangeImage1() {
  const int w = image && image->texture ? image->texture->width() : 0;
  return Wipe(w, [this](int x, const engine::Texture& from) {
    // Step 2 copies (2,0), (2,1), (2,2) and then (0,2), (1,2), (2,2); the corner is copied twice.
    for (int i = 0; i <= x; ++i) {
      Copy(from, x, i);
      Copy(from, i, x);
    }
  });
}

engine::Routine testImages::ChangeImage2() {
  // The diagonals out from the bottom-left corner, then the same ones back.
  const int w = image && image->texture ? image->texture->width() : 0;
  return Wipe(2 * w, [this, w](int i, const engine::Texture& from) {
    // With w = 4, steps 0 to 7 give d = 0, 1, 2, 3, 3, 2, 1, 0.
    const int d = i < w ? i : 2 * w - 1 - i;
    for (int k = 0; k <= d; ++k) Copy(from, k, d - k);
  });
}
