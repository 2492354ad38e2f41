/*
 * Runs a scrolling backdrop made of texture layers and two decor strips that leapfrog each other.
 * The static Create stores the camera and location in shared statics and instantiates the
 * template; ShowLocation gives each layer its picture, order and tint and hangs the root on the
 * camera, while the other Create builds the strips. After that, OnLateFrame measures how far the
 * camera moved and passes it through speedX and speedY to UpdateOffset and UpdatePos. ShowLocation
 * and MakeStrips read the static location, so it has to be set before they run.
 */
#include "race/terrain/ParallaxSystem.h"

#include <algorithm>
#include <cmath>

#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "race/terrain/CollorForParallax.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(ParallaxSystem);

engine::Ref<engine::Transform> ParallaxSystem::mainCamera;
int ParallaxSystem::location = 0;

namespace {
bool PictureExists(std::string_view name) { return engine::Sprites::Exists(name); }
// A number outside 1 to 7 falls back to location 1, so 9 shows the pictures of location 1 instead
// of none.
int KnownLocation(int location) { return location >= 1 && location <= 7 ? location : 1; }
}  // namespace

// The statics are written before the template is instantiated, so the new component finds them
// however early it reads them. Without a current world they are still set, and the result is
// nullptr.
engine::SceneObject* ParallaxSystem::Create(engine::Transform* camera, int _location) {
  mainCamera = camera;
  location = KnownLocation(_location);
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->Instantiate("Parallax") : nullptr;
}

// Shares ChooseLayer with ShowLocation so that both agree on the names. Location 6 at level 5
// gives world_6_1, world_6_2, world_6_3_1 and world_6_4; at level 10 the third has no picture and
// is left out.
std::vector<std::string> ParallaxSystem::LayerPictures(int location, int level) {
  // The template's layers are keyed '1' to '4' by their pictures' last character. Every name a
  // layer may show, whether the content has it or not (a prefetch passes over the missing ones).
  std::vector<std::string> names;
  for (char key : {'1', '2', '3', '4'})
    if (LayerChoice choice = ChooseLayer(KnownLocation(location), key, level, [](std::string_view) { return true; });
        !choice.picture.empty())
      names.push_back(std::move(choice.picture));
  return names;
}

void ParallaxSystem::PrefetchPictures(int location, int level) {
  engine::World* world = engine::World::CurrentOrNull();
  const engine::RenderSystem* render = world ? world->GetSystem<engine::RenderSystem>() : nullptr;
  // Pictures are decoded ahead only for a renderer that draws every frame; without one the call
  // does nothing.
  if (!render || !render->drawsEveryFrame()) return;
  engine::Sprites::Prefetch(LayerPictures(location, level));
}

ParallaxSystem::LayerChoice ParallaxSystem::ChooseLayer(int loc, char key, int level,
                                                        bool (*exists)(std::string_view name)) {
  std::string name = "world_" + std::to_string(loc) + "_" + key;
  LayerChoice choice;
  // The volcano's far layer has two skies by level, and none in the arenas.
  if (loc == 6 && key == '3') {
    choice.on = true;
    // In an arena the layer is reported as on but with an empty picture, unlike a layer whose
    // picture does not exist, which is reported as off. Below that, levels 4 to 6 take the picture
    // ending in _1 and the others the one ending in _2.
    if (level >= 10) return choice;
    std::string suffixed = name + "_" + (level >= 4 && level <= 6 ? "1" : "2");
    if (exists(suffixed)) choice.picture = suffixed;
    return choice;
  }
  if (!exists(name)) return choice;
  choice.on = true;
  choice.picture = name;
  return choice;
}

float ParallaxSystem::ScrollOffset(float offset, float step) {
  float x = offset + step;
  // Keeps the offset between -1 and 1 however long the race lasts: 0.95 with a step of 0.1 passes
  // 1 and becomes fmod(1.15, 1) = 0.15. fmod keeps the sign, so scrolling the other way wraps in
  // the negative range.
  if (x > 1 || x < -1) x = std::fmod(x + step, 1.0f);
  return x;
}

void ParallaxSystem::SetColours(engine::Renderer& renderer) const {
  // When the pack has no tint entry, the material keeps the colours it came with.
  if (!colours_) return;
  engine::Material& m = renderer.material();
  m.SetColor("_Color1", top_);
  m.SetColor("_Color2", top_);
  m.SetColor("_Color3", bottom_);
  m.SetColor("_Color4", bottom_);
}

void ParallaxSystem::ShowLocation() {
  const ProgressManager::Levels& levels = ProgressManager::levels();
  int pack = levels.active_pack, level = levels.active_level;
  colours_ = CollorForParallax::instance().Pick(pack, level, ProgressManager::settings().chalengesStart, top_, bottom_);

  int order = 0;
  std::vector<const engine::Sprite*> shown;  // the layers' pictures: a race restarted keeps them
  for (size_t j = 0; j < ParallaxParts.size(); ++j) {
    engine::SpriteRenderer* layer = ParallaxParts[j].Parallax.get();
    if (!layer) continue;
    const std::string& texture = layer->material().textureName();
    engine::Log::Info("ParallaxParts[j].Parallax.material.mainTexture.name ====> " + texture);
    engine::Log::Info(
        "ParallaxParts[j].Parallax.material.mainTexture.name.Substring(ParallaxParts[j].Parallax.material.mainTexture."
        "name.Length - 1) ====> " +
        (texture.empty() ? std::string() : texture.substr(texture.size() - 1)));
    // The key must be taken before SetTextureName below replaces the name: a chosen picture such
    // as world_6_3_1 ends in 1, although its layer's key is 3.
    char key = texture.empty() ? '\0' : texture.back();
    LayerChoice choice = ChooseLayer(location, key, level, PictureExists);
    engine::SceneObject& o = layer->object();
    if (!choice.on) {
      o.SetActive(false);
      // A layer that is switched off uses up no sorting order, so the visible ones are numbered 0,
      // -1, -2 and so on without gaps.
      continue;
    }
    o.SetActive(true);
    if (location == 6) {
      if (key == '2') o.transform().SetLocalPosition({0, -9, 0});
      if (key == '3') o.transform().SetLocalPosition({0, 0, 0});
      if (o.name() == "gradient") o.transform().SetLocalScale({1.7f, 1.7f, 1.7f});
    }
    layer->material().SetTextureName(choice.picture);
    layer->SetSprite(choice.picture);
    if (const engine::Sprite* sprite = layer->sprite()) shown.push_back(sprite);
    layer->SetSortingLayerName("Parallax");
    layer->SetSortingOrder(order);
    SetColours(*layer);
    --order;
  }
  if (engine::SceneObject* planet = Planet.get()) {
    if (auto* renderer = planet->GetComponent<engine::Renderer>()) {
      renderer->SetSortingLayerName("Parallax");
      // Four visible layers take the orders 0 to -3, which leaves -4 as the next one below them.
      renderer->SetSortingOrder(-4);
      SetColours(*renderer);
    }
    planet->SetActive(IsTournament(location));
  }
  // What the scene before left decoded, and the template's pictures, go now: after the first draw
  // the pictures that draw drew would go too, held by nothing but the library, and decode again.
  // The layers' own pictures stay: left by a race of the same location (restarted), they would
  // otherwise be decoded again on the frame's thread, their prefetch having found them loaded.
  engine::Sprites::UnloadUnused(shown);

  if (engine::Transform* camera = mainCamera.get()) {
    Vector3 at = camera->position();
    // The root is centred on the camera before it becomes its child. From then on it travels with
    // the camera, so the impression of movement has to come from the texture offsets and the drift
    // of the strips.
    transform().SetPosition({at.x, at.y, 0});
    transform().SetParent(camera, true);
  }
}

void ParallaxSystem::Create() {
  Resize();
  MakeStrips();
  // With Speed.y at zero, UpdatePos no longer shifts the layers vertically; the strips still
  // follow DecorSpeed.y.
  for (ParallaxPart& part : ParallaxParts) part.Speed.y = 0;
}

void ParallaxSystem::MakeStrips() {
  std::string name = "decor_" + std::to_string(location);
  // The strips are hung on the second layer, so without it, or without a decor template for this
  // location, there are none and the layers scroll alone.
  if (ParallaxParts.size() < 2 || !ParallaxParts[1].Parallax || !engine::Content::Exists("templates", name, ".json"))
    return;
  engine::Transform& holder = ParallaxParts[1].Parallax->transform();
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* strip = world().Instantiate(name, {}, 0, &holder);
    if (!strip) return;
    DecorPart part;
    part.Decor = strip;
    float origin = strip->transform().position().x;
    for (auto* renderer : strip->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      float x = renderer->transform().position().x - origin;
      float half = renderer->bounds().size().x / 2;
      // distanceLeft is the reach from the strip's origin to its right-hand end and distanceRight
      // the one to its left-hand end, normally negative. Starting from 0, meshes centred at -4 and
      // 6, each 4 wide, give 8 and -6.
      part.distanceLeft = std::max(part.distanceLeft, x + half);
      part.distanceRight = std::min(part.distanceRight, x - half);
    }
    LocationComponent.push_back(part);
  }
  DecorPart& first = LocationComponent[0];
  DecorPart& second = LocationComponent[1];
  first.Decor->transform().SetPosition({0, 0, 0});
  // The second strip starts where the first ends: with reaches of 8 and -6 it is placed at 0 + 8 +
  // 6 = 14, and its left-hand end lies at 14 - 6 = 8.
  second.Decor->transform().SetPosition(
      {first.Decor->transform().position().x + first.distanceLeft + std::fabs(second.distanceRight), 0, 0});
}

void ParallaxSystem::Resize() {
  for (ParallaxPart& part : ParallaxParts)
    if (engine::SpriteRenderer* layer = part.Parallax.get()) layer->SetSortingLayerName("Parallax");
}

void ParallaxSystem::UpdateOffset(bool dirBool) {
  (void)dirBool;  // the wrap works the same both ways
  for (size_t j = 0; j < ParallaxParts.size(); ++j) {
    engine::SpriteRenderer* layer = ParallaxParts[j].Parallax.get();
    if (!layer) {
      ParallaxParts.erase(ParallaxParts.begin() + static_cast<std::ptrdiff_t>(j));
      return;
    }
    engine::Material& m = layer->material();
    // The step is a share of the texture: a camera move of 0.5 with Speed.x 20 shifts it by 0.5 *
    // 20 / 1000 = 0.01.
    m.SetMainTextureOffset({ScrollOffset(m.mainTextureOffset().x, speedX * ParallaxParts[j].Speed.x / 1000), 0});
  }
  engine::Transform* cameraTransform = mainCamera.get();
  auto* camera = cameraTransform ? cameraTransform->object().GetComponent<engine::Camera>() : nullptr;
  const float d = DecorSpeed.x;
  // DecorSpeed.x is a divisor below, so zero means that the strips do not drift at all.
  if (!camera || d == 0) return;
  float screenLeft = camera->ViewportToWorldPoint({0, 0.5f, 0}).x;
  float screenRight = camera->ViewportToWorldPoint({1, 0.5f, 0}).x;
  const size_t n = LocationComponent.size();
  for (size_t i = 0; i < n; ++i) {
    DecorPart& strip = LocationComponent[i];
    // With two strips, n - 1 - i pairs each one with the other.
    const DecorPart& other = LocationComponent[n - 1 - i];
    engine::SceneObject* o = strip.Decor.get();
    engine::SceneObject* p = other.Decor.get();
    if (!o || !p) continue;
    engine::Transform& t = o->transform();
    Vector3 at = t.position();
    // A larger DecorSpeed.x makes a slower strip: a camera move of 0.5 gives a drift of 0.05 at 10
    // and 0.025 at 20.
    float drift = speedX / d;
    at.x -= drift;
    at.z = 0.5f;
    // A strip wholly past the left edge of the screen jumps to the far side of its partner, and
    // one past the right edge jumps the other way. With reaches of 8 and -6 and the partner at 14,
    // the new place is 14 + 8 + 6 = 28 or 14 - 6 - 8 = 0, less the drift.
    if (screenLeft > at.x + strip.distanceLeft)
      at.x = p->transform().position().x + other.distanceLeft + std::fabs(strip.distanceRight) - drift;
    else if (screenRight < at.x + strip.distanceRight)
      at.x = p->transform().position().x + other.distanceRight - strip.distanceLeft - drift;
    t.SetPosition(at);
  }
}

void ParallaxSystem::UpdatePos() {
  for (size_t k = 0; k < ParallaxParts.size(); ++k) {
    if (engine::SpriteRenderer* layer = ParallaxParts[k].Parallax.get()) {
      engine::Transform& t = layer->transform();
      Vector3 at = t.position();
      // Each layer's depth is rewritten from its index, so the first lies at 1, the second at 2,
      // while the strips stay at 0.5.
      t.SetPosition({at.x, at.y - ParallaxParts[k].Speed.y * speedY, static_cast<float>(k + 1)});
    }
  }
  // The strips come after the layers because they are children of the second one, whose move
  // carries them along; their own depth has to be set last.
  for (DecorPart& strip : LocationComponent) {
    if (engine::SceneObject* o = strip.Decor.get()) {
      Vector3 at = o->transform().position();
      o->transform().SetPosition({at.x, at.y - DecorSpeed.y * speedY, 0.5f});
    }
  }
}

void ParallaxSystem::OnLateFrame() {
  engine::Transform* camera = mainCamera.get();
  if (!camera) return;
  Vector3 at = camera->position();
  // These are distances per frame, not per second, so they need no delta time. They must be taken
  // before lastPosition is overwritten, or both would be zero.
  speedX = at.x - lastPosition.x;
  speedY = at.y - lastPosition.y;
  lastPosition = at;
  UpdateOffset(speedX >= 0);
  UpdatePos();
}
