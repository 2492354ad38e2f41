#include "devtools/testImages.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "race/pools/GameRandom.h"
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
    if (picture) pictures_.push_back(std::move(picture));
    else engine::Log::Error("testImages: no picture \"" + name + "\" " + error);
  }
  if (!image || pictures_.empty()) co_return;
  image->texture = std::make_shared<engine::Texture>(64, 64);
  text = std::make_shared<engine::Texture>(pictures_.front()->width(), pictures_.front()->height());
  co_await Diagonalic();
}

engine::Routine testImages::Diagonalic() {
  currentImage = currentImage + 1 >= static_cast<int>(pictures_.size()) ? 0 : currentImage + 1;
  const auto type = static_cast<AnimType>(GameRandom::Range(0, 4));
  engine::Log::Info(Name(type));
  AnimatedRawImage* wipe = AnimatedRawImage::SetTexture(image->object(), *text);
  wipe->textures = pictures_;
  wipe->currentImage = currentImage;
  co_await wipe->Diagonalic(type);
}
