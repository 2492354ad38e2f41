/*
 * Fills the demo screen with placeholder names at start.
 */
#include "devtools/AudioTest.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioSerialization.h"
#include "devtools/AudioManagerExample.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(AudioTest);

void AudioTest::OnStart() {
  backGroundName = "YOUR_BACKGROUND_SOUND_NAME";
  // With entries in the list, the screen draws its buttons instead of the "no files" label.
  fileNames = {"YOUR_SOUND_NAME_1", "YOUR_SOUND_NAME_2"};
}
