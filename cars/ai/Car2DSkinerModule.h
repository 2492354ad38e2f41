#pragma once
// The look of an opponent: the player car skin's sprite-name scheme, damage digits and colour
// table on a plain object the opponent's controller owns, with no weapon mount. Its body differs:
// the damage digit is set by name without asking the collection, and a part at zero health breaks
// the body away at once, its collider off, as debris that switches itself off once unseen.
#include <cstdint>
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "cars/skin/NEWCar2DSkinerModule.h"

class Car2DSkinerModuleBase {
 public:
  using SpriteRef = NEWCar2DSkinerModuleBase::SpriteRef;
  using Wheels = NEWCar2DSkinerModuleBase::Wheels;
  using Turbo = NEWCar2DSkinerModuleBase::Turbo;
  using Body = NEWCar2DSkinerModuleBase::Body;
  using Engine = NEWCar2DSkinerModuleBase::Engine;

  class Rendering : public NEWCar2DSkinerModuleBase::Rendering {
   public:
    /// As the player skin's, but the root keeps its rigid body (made kinematic with the others).
    void GhostAlpha(engine::SceneObject* root);
  };
};

class Car2DSkinerModule : public Car2DSkinerModuleBase {
 public:
  /// The player skin's body (sprite, colour table, fields) with the opponent's damage rules.
  class BodyNEW : public NEWCar2DSkinerModule::BodyNEW {
   public:
    /// The damage digit on the body and everything below it, set by name.
    void CheckBodyDetail(float rate);
    /// The health module's per-part callback: a rate of 0 or less breaks the body away.
    void CheckBodyDetail(uint8_t bodyIndex, float rate);
    void DestroyElement(engine::SceneObject* destrobj);
  };

  using EngineSkin = NEWCar2DSkinerModule::EngineSkin;
  using Tuning = NEWCar2DSkinerModule::Tuning;
  using Paints = NEWCar2DSkinerModule::Paints;
  using Absorses = NEWCar2DSkinerModule::Absorses;

  /// The weapon module's rocket-skin callback; opponents carry no weapon mount.
  class Rocket {
   public:
    static void SetSprite(const std::string& RocketName, engine::CollectionSprite* RocketSprite) {
      NEWCar2DSkinerModule::Rocket::SetSprite(RocketName, RocketSprite);
    }
    template <class V>
    void Fields(V&) {}
  };

  Wheels WheelSkin;
  Turbo TurboSkin;
  Rendering Render;
  BodyNEW BodySkin;
  EngineSkin engineSkin;
  Tuning TuningSkin;
  Paints PaintsSkin;
  Absorses AbsorsesSkin;
  Rocket RocketSkin;

  /// Dresses the whole car as the player skin does its parts (NEWCar2DSkinerModuleBase::Dress),
  /// with no log line for the rams.
  void Init(int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType, const std::vector<int>* TuningType,
            int PaintType, int color);

  template <class V>
  void Fields(V& v) {
    NEWCar2DSkinerModuleBase::PartFields(*this, v);
  }
};
