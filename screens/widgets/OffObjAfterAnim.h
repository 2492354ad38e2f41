#pragma once
// Closes a window once its closing animation has played: the banner goes, the animator fades to
// the named state, and the object goes inactive after that state's length of real time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"

class OffObjAfterAnim final : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SceneObject> G_O;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("G_O", G_O);
  }

  /// Plays the closing state NameState, then deactivates G_O.
  void Deativator(std::string NameState);

 private:
  engine::Routine Deactivate(std::string NameState);
};
