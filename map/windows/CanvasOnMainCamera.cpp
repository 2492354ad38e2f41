/*
 * Switches the canvas on its own object to camera space on the main camera at creation; lacking
 * either one, it changes nothing.
 */
#include "map/windows/CanvasOnMainCamera.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER_COMPONENT(CanvasOnMainCamera);

void CanvasOnMainCamera::OnCreate() {
  auto* canvas = object().GetComponent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::main();
  if (!canvas || !camera) return;
  canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
}
