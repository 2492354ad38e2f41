#pragma once
// The look of a player car: from the upgrade numbers it picks the sprite variant of each part by
// name (body, wheels, turbo, engine, absorbers, weapon, rams, decal) and the body colour; during
// a race it shows the body's damage, breaks the body away after the final death, sets a wheel's
// blur digit, and turns a car into a translucent ghost.
//
// Names are switched by cutting a fixed number of characters off the current name and appending
// the numbers (one digit each): body "stem<type>.<damage>", wheel "stem<type>.<blur>", ram part
// "stem<i><level><damage>", decal "stem<class>.<decal>.<damage>", turbo, absorbers and weapon
// "stem<type>". The body and everything below it end in the damage digit.
#include <cstdint>
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "cars/skin/NEWCar2DSkinerModuleBase.h"
#include "engine/core/Component.h"
#include "engine/render/CollectionSprite.h"

class NEWCar2DSkinerModule : public NEWCar2DSkinerModuleBase {
 public:
  class BodyNEW {
   public:
    /// The body (one sprite, despite the name).
    SpriteRef BodySprites;
    void SetSprite(int bodytipe);
    void SetBodyColor(int color);
    /// The damage digit of a health percentage on the body and everything below it.
    void CheckBodyDetail(float rate);
    /// The health module's per-part callback.
    void CheckBodyDetail(uint8_t bodyIndex, float rate);
    /// The object leaves the car as debris: grey, on "DeadCar", under a new heavy body.
    void DestroyElement(engine::SceneObject* destrobj);
    static uint8_t GetDegreeDamage(float p) { return p < 30 ? 2 : p < 60 ? 1 : 0; }
    template <class V>
    void Fields(V& v) {
      v("BodySprites", BodySprites);
    }
  };

  class EngineSkin {
   public:
    std::vector<SpriteRef> EngineSprites;
    void SetSprite(int EngineType);
    template <class V>
    void Fields(V& v) {
      v("EngineSprites", EngineSprites);
    }
  };

  class Tuning {
   public:
    std::vector<SpriteRef> TuningSprites;
    void SetSprite(const std::vector<int>& Tuningtipe);
    void CheckBodyDetail(uint8_t index, uint8_t newTuningIndex);
    template <class V>
    void Fields(V& v) {
      v("TuningSprites", TuningSprites);
    }
  };

  class Paints {
   public:
    SpriteRef PaintsSprites;
    void SetSprite(int Paintstipe, int bodytype);
    template <class V>
    void Fields(V& v) {
      v("PaintsSprites", PaintsSprites);
    }
  };

  class Absorses {
   public:
    SpriteRef AbsorsesSprites;
    void SetSprite(int Absorsestype);
    template <class V>
    void Fields(V& v) {
      v("AbsorsesSprites", AbsorsesSprites);
    }
  };

  class Rocket {
   public:
    SpriteRef WeaponSprite;
    void SetSpriteWeapon(int RocketType);
    static void SetSprite(const std::string& RocketName, engine::CollectionSprite* RocketSprite);
    template <class V>
    void Fields(V& v) {
      v("WeaponSprite", WeaponSprite);
    }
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

  /// Dresses the whole car. A null (absent) tuning list leaves the rams as the template has them;
  /// PaintType -1 paints no decal; color -1 keeps the colour.
  void Init(int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType, const std::vector<int>* TuningType,
            int PaintType, int color, int weapon);

  template <class V>
  void Fields(V& v) {
    PartFields(*this, v);
    v("RocketSkin", RocketSkin);
  }
};
