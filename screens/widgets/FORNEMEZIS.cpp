/*
 * Ties a button to the level map's controller. Each enabling starts a routine that waits for the
 * controller and then adds the tap listener; disabling clears the button, so the next enabling
 * adds its listener afresh.
 */
#include "screens/widgets/FORNEMEZIS.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "map/gallery/LevelGalleryModel.h"

ENGINE_REGISTER_COMPONENT(FORNEMEZIS);

void FORNEMEZIS::OnEnable() { StartRoutine(BindWhenKnown()); }

void FORNEMEZIS::OnDisable() {
  if (POEHALI) POEHALI->onClick.RemoveAllListeners();
}

engine::Routine FORNEMEZIS::BindWhenKnown() {
  // The map's controller may come with a scene loaded after this one.
  while (!LGM) {
    LGM = engine::World::Current().FindObjectOfType<LevelGalleryModel>();
    if (!LGM) co_await engine::NextFrame{};
  }
  if (POEHALI) POEHALI->onClick.AddListener([this] { Clic(); });
}

void FORNEMEZIS::Clic() {
  if (Parent) Parent->SetActive(false);
  if (LGM) LGM->ForNemezis();
}
