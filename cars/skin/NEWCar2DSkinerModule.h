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
#include "engine/core/Component.h"
#include "engine/render/CollectionSprite.h"

class NEWCar2DSkinerModuleBase : public engine::Component {
 public:
  using SpriteRef = engine::Ref<engine::CollectionSprite>;

  class Wheels : public Car2DModuleBase {
   public:
    std::vector<SpriteRef> WheelsSprites;
    void SetSprite(int wheelstype);
    template <class V>
    void Fields(V& v) {
      v("WheelsSprites", WheelsSprites);
    }
  };

  class Turbo {
   public:
    SpriteRef TurboSprite;
    void SetSprite(int turbotype);
    template <class V>
    void Fields(V& v) {
      v("TurboSprite", TurboSprite);
    }
  };

  class Rendering {
   public:
    /// White at half alpha, 20 orders further back, no body of its own, kinematic bodies below,
    /// no colliders.
    void GhostAlpha(engine::SceneObject* root);
    void SetSortingLayer(engine::SceneObject* root, const std::string& sort);
    void SetLayerDepth(engine::SceneObject* root, int sort);
    /// Sets the sprite's last digit when the collection has that name and it differs.
    void ChangeDefoultSprite(engine::CollectionSprite* sprite, int num);
    template <class V>
    void Fields(V&) {}
  };

  /// A body of stacked layers (no car uses it).
  class Body {
   public:
    std::vector<SpriteRef> BodySprites;
    void SetSprite(int bodytipe);
    void SetBodyColor(engine::Color color);
    void CheckBodyDetail(uint8_t bodyIndex, uint8_t rate);
    void DestroyElement(engine::SceneObject* destrobj);
    static uint8_t GetDegreeDamage(uint8_t p) { return p < 30 ? 2 : p < 60 ? 1 : 0; }
    template <class V>
    void Fields(V& v) {
      v("BodySprites", BodySprites);
    }
  };

  class Engine {
   public:
    SpriteRef EngineSprite;
    void SetSprite(int enginestype);
    template <class V>
    void Fields(V& v) {
      v("EngineSprite", EngineSprite);
    }
  };

  /// The name less its last `cut` characters, then `tail`.
  static std::string Renamed(const std::string& name, size_t cut, const std::string& tail);
  /// Whether the sprite's collection holds a sprite of that name.
  static bool Has(const engine::CollectionSprite& sprite, const std::string& name);

  /// Dresses the parts every car skin has: body, wheels, turbo, engine, absorbers, rams, decal and
  /// colour. A null (absent) tuning list, or a skin without ram sprites, leaves the rams as the
  /// template has them; PaintType -1 paints no decal; color -1 keeps the colour.
  template <class Skin>
  static void Dress(Skin& skin, int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType,
                    const std::vector<int>* TuningType, int PaintType, int color) {
    skin.BodySkin.SetSprite(BodyType);
    skin.WheelSkin.SetSprite(WheelsType);
    skin.TurboSkin.SetSprite(TurboType);
    skin.engineSkin.SetSprite(EngineType);
    skin.AbsorsesSkin.SetSprite(AbsorsType);
    if (TuningType && !skin.TuningSkin.TuningSprites.empty()) {
      LogTuning(*TuningType);
      skin.TuningSkin.SetSprite(*TuningType);
    }
    if (PaintType != -1) skin.PaintsSkin.SetSprite(PaintType, BodyType);
    if (color != -1) skin.BodySkin.SetBodyColor(color);
  }
  /// The content fields of the parts every car skin has.
  template <class Skin, class V>
  static void PartFields(Skin& skin, V& v) {
    v("WheelSkin", skin.WheelSkin);
    v("TurboSkin", skin.TurboSkin);
    v("BodySkin", skin.BodySkin);
    v("engineSkin", skin.engineSkin);
    v("TuningSkin", skin.TuningSkin);
    v("PaintsSkin", skin.PaintsSkin);
    v("AbsorsesSkin", skin.AbsorsesSkin);
  }

 private:
  static void LogTuning(const std::vector<int>& TuningType);
};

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
