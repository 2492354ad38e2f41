#pragma once
// A headless world that draws through the null backend (1280 × 720) with the test sprites of
// tests/fixtures/content, and small helpers to place cameras and sprites.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

/// Counts the visibility hooks its object receives.
class VisibilityProbe : public engine::Component {
 public:
  int visible = 0;
  int invisible = 0;
  void OnVisible() override { ++visible; }
  void OnInvisible() override { ++invisible; }
};

class RenderTest : public testing_support::EngineTest {
 protected:
  RenderTest() : content_(testing_support::FixturesDir() / "content") {
    render_ = &world().AddSystem<engine::RenderSystem>(std::make_unique<engine::NullBackend>(1280, 720));
  }

  engine::NullBackend& backend() { return static_cast<engine::NullBackend&>(render_->backend()); }
  engine::RenderSystem& render() { return *render_; }

  /// A camera tagged "MainCamera" (72 pixels per unit at size 5 on 1280 × 720).
  engine::Camera& MakeCamera(engine::Vector3 position = {0, 0, -10}, float size = 5, std::string name = "Main Camera") {
    engine::SceneObject& o = world().CreateObject(std::move(name));
    o.SetTag("MainCamera");
    o.transform().SetPosition(position);
    auto* camera = o.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(size);
    return *camera;
  }

  engine::SpriteRenderer& MakeSprite(const std::string& sprite, engine::Vector3 position, std::string name = "Sprite") {
    engine::SceneObject& o = world().CreateObject(std::move(name));
    o.transform().SetPosition(position);
    auto* renderer = o.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    return *renderer;
  }

 private:
  testing_support::ContentSwap content_;
  engine::RenderSystem* render_ = nullptr;
};

}  // namespace render_test
