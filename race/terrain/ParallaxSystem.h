#pragma once
// The backdrop of a race: a stack of layers riding on the camera whose textures scroll sideways at
// their own speeds, a planet shown in one location, and two strips of decoration that leapfrog
// each other so that one is always on screen. Pictures come by name per location ("world_L_c",
// "decor_L"); the layers are tinted per pack and kind of level from "CollorForParallax".
//
// Made by Create(camera, location) from the template "Parallax": it shows the location's layers on
// the camera as it is made (the frame that makes it may draw it), adds the strips before its first
// frame and moves after everything else in the frame (the camera has been placed by then).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

struct ParallaxPart {
  /// x: texture scroll per world unit the camera moves (in thousandths of the texture); y: vertical
  /// factor (set to 0 when the backdrop is built).
  engine::Vector2 Speed;
  engine::Ref<engine::SpriteRenderer> Parallax;
  bool Revers = false;

  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("Parallax", Parallax);
    v("Revers", Revers);
  }
};

struct DecorPart {
  engine::Ref<engine::SceneObject> Decor;
  /// The strip's extent right of its origin, and left of it (0 or negative).
  float distanceLeft = 0;
  float distanceRight = 0;
};

class ParallaxSystem : public engine::Component {
 public:
  /// x: divisor of the strips' sideways drift; y: factor of their vertical drift.
  engine::Vector2 DecorSpeed;
  std::vector<DecorPart> LocationComponent;
  engine::Ref<engine::SceneObject> Planet;
  /// The layers, nearest first.
  std::vector<ParallaxPart> ParallaxParts;
  engine::Vector3 lastPosition;
  float speedX = 0;
  float speedY = 0;
  static engine::Ref<engine::Transform> mainCamera;
  static int location;

  /// Makes the backdrop of a location (1 to 7; anything else counts as 1) for a camera.
  static engine::SceneObject* Create(engine::Transform* camera, int location);
  /// Starts decoding the layers' pictures of a location at a level (what Create will choose) in a
  /// world that draws every frame: the backdrop is the largest picture a race shows from its first
  /// frame and it is made late in the set-up, so the race asks for it as soon as it is built.
  static void PrefetchPictures(int location, int level);
  /// The pictures the layers of a location at a level may show (what Create chooses from), for
  /// prefetching them: names the content lacks are among them.
  static std::vector<std::string> LayerPictures(int location, int level);
  /// Builds the strips (the layers and the planet show the location from when it is made).
  void Create();
  /// Every layer on the drawing layer "Parallax".
  void Resize();
  void UpdateOffset(bool dirBool);
  void UpdatePos();

  /// What a layer with texture key `key` shows in a location at a level: off, on with a picture,
  /// or on with none.
  struct LayerChoice {
    bool on = false;
    std::string picture;  // empty: no picture
  };
  static LayerChoice ChooseLayer(int location, char key, int level, bool (*exists)(std::string_view name));
  /// A texture offset moved by `step`, kept within (-1, 1) however the layer scrolls.
  static float ScrollOffset(float offset, float step);

  void OnCreate() override { ShowLocation(); }
  void OnStart() override { Create(); }
  void OnLateFrame() override;
  /// After the camera and its shake.
  int LateFramePriority() const override { return 100; }

  template <class V>
  void Fields(V& v) {
    v("DecorSpeed", DecorSpeed);
    v("Planet", Planet);
    v("ParallaxParts", ParallaxParts);
  }

 private:
  /// The layers' pictures, order and colours, the planet, and the place on the camera.
  void ShowLocation();
  void SetColours(engine::Renderer& renderer) const;
  void MakeStrips();
  bool colours_ = false;
  engine::Color top_, bottom_;
};
