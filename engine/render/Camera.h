#pragma once
// An orthographic 2D camera on a scene object: it looks along +z from its position, sees
// orthographicSize world units above and below its centre and aspect × that to the sides, and
// draws into its viewport (a fraction of the screen, from the bottom left). Several cameras draw
// by depth, lower first: the world camera, then a canvas camera over it.
//
// Screen points are pixels from the bottom-left corner of the screen (as Input reports touches);
// viewport points run 0..1 across the camera's viewport. The z of a screen point is the distance
// in front of the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Every enabled camera on an active object, in load order.
  static std::vector<Camera*> allCameras();

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  /// Width over height of the view: the viewport's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// Layers of objects the camera draws.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  /// The viewport as fractions of the screen from the bottom left.
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }

  /// The viewport in screen pixels from the bottom left.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// What the camera sees in the world (the box around it when the camera is turned).
  Rect worldRect() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  /// The viewport in target pixels from the top left, and the world-to-pixels mapping.
  Rect TargetViewport() const;
  Affine2 WorldToTargetPixels() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize_);
    v("backgroundColor", backgroundColor_);
    v("clearFlags", clearFlags_);
    v("depth", depth_);
    v("cullingMask", cullingMask_);
    v("rect", rect_);
    v("aspect", aspect_);
  }

 private:
  Vector2 ScreenSize() const;
  float orthographicSize_ = 5;
  float aspect_ = 0;  // 0: from the viewport
  Color backgroundColor_ = Color::FromBytes(49, 77, 121);
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  float depth_ = 0;
  uint32_t cullingMask_ = Layers::kAll;
  Rect rect_{0, 0, 1, 1};
};

}  // namespace engine

ENGINE_ENUM(engine::CameraClearFlags, SolidColor, Nothing);
