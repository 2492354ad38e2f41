/*
 * Sets up terrain culling once at start, then culls again on each frame before any input is read.
 * A held Space or a touch pushes the object's body down, Escape quits, and a second finger loads
 * another scene.
 */
#include "devtools/test.h"

#include "devtools/Destruction.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/terrain/Tervale2DManager.h"

ENGINE_REGISTER_COMPONENT(test);

using engine::Input;

void test::OnStart() { Tervale2DManager::Instance().InitCulling(); }

void test::OnFrame() {
  Tervale2DManager::Instance().CullSegments();
  // Two touches satisfy this test as well, so the push comes before the scene load below.
  if (Input::GetKey(engine::KeyCode::Space) || Input::touchCount() > 0)
    if (auto* body = object().GetComponent<engine::Rigidbody2D>()) body->AddForce({0, -100});
  if (Input::GetKeyUp(engine::KeyCode::Escape)) engine::Device::Current().Quit();
  if (Input::touchCount() > 1) engine::SceneManager::LoadScene("PreSplash");
}

void test::OnGui() {
  engine::Gui::Label({25, 25, 400, 200}, " Touch screen or press Space to accelerate the ball downwards.");
}
