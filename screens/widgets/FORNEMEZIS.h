#pragma once
// The tournament shortcut of the level map: its button, once the map's controller is known, acts
// as a tap on level 1 of the tournament and hides the shortcut's parent object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class LevelGalleryModel;

class FORNEMEZIS final : public engine::Component {
 public:
  /// The map's controller: set on the object, or the scene's, looked up each frame until found.
  engine::Ref<LevelGalleryModel> LGM;
  engine::Ref<engine::Button> POEHALI;
  engine::Ref<engine::SceneObject> Parent;

  template <class V>
  void Fields(V& v) {
    v("LGM", LGM);
    v("POEHALI", POEHALI);
    v("Parent", Parent);
  }

  /// Hides the parent and starts tournament level 1.
  void Clic();

  void OnEnable() override;
  /// Every listener of the button goes.
  void OnDisable() override;

 private:
  engine::Routine BindWhenKnown();
};
