/*
 * Turns a tap on a flag into a language change. The start step finds the image on the flag's own
 * object and the settings window in the world, and the tap passes the one's sprite name to the
 * other, which does the switching.
 */
#include "screens/windows/SetLanguageButton.h"

#include <charconv>
#include <climits>
#include <memory>
#include <optional>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/lang/LocalizationManagerGRX.h"
#include "core/lang/LocalizationObjectReferences.h"
#include "core/lang/interfacesLocalizator.h"
#include "core/progress/ProgressManager.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/device/SocialLogin.h"
#include "engine/net/GeoLocation.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "garage/fortune/Fortune.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "devtools/DebugModule/CheatMenu.h"
#include "services/consent/GDPR_Controller.h"
#include "services/notifications/NotificationsWrapper.h"

ENGINE_REGISTER_COMPONENT(SetLanguageButton);

void SetLanguageButton::OnStart() {
  im = object().GetComponent<engine::UiImage>();
  si = engine::World::Current().FindObjectOfType<SettingsInspector>(true);
}

// The sprite name doubles as the language code, so a flag whose sprite is "de" selects "de".
// Without an image or a settings window the tap does nothing.
void SetLanguageButton::OnPointerClick(engine::PointerEventData&) {
  if (si && im) si->OnLanguageChanged(im->sprite);
}
