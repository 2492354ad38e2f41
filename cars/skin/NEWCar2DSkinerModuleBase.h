#pragma once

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

  /// Whether dressing writes a log line for each ram entry: the player's skin does, the
  /// opponents' never.
  enum class TuningLines { Written, None };

  /// Dresses the parts every car skin has: body, wheels, turbo, engine, absorbers, rams, decal and
  /// colour. A null (absent) tuning list, or a skin without ram sprites, leaves the rams as the
  /// template has them; PaintType -1 paints no decal; color -1 keeps the colour.
  template <class Skin>
  static void Dress(Skin& skin, int BodyType, int WheelsType, int TurboType, int EngineType, int AbsorsType,
                    const std::vector<int>* TuningType, int PaintType, int color, TuningLines lines) {
    skin.BodySkin.SetSprite(BodyType);
    skin.WheelSkin.SetSprite(WheelsType);
    skin.TurboSkin.SetSprite(TurboType);
    skin.engineSkin.SetSprite(EngineType);
    skin.AbsorsesSkin.SetSprite(AbsorsType);
    if (TuningType && !skin.TuningSkin.TuningSprites.empty()) {
      if (lines == TuningLines::Written) LogTuning(*TuningType);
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
