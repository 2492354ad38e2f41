/*
 * Sets both volumes to 1 at start and fills the demo screen's list with the sound table's file
 * names.
 */
#include "devtools/AudioManagerExample.h"

#include "core/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "core/audio/AudioSerialization.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(AudioManagerExample);

void AudioManagerExample::OnStart() {
  SetMusicVolume(1);
  SetSoundVolume(1);
  // Cleared first, so a table that is missing or does not read leaves the screen showing its "no
  // files" label.
  fileNames.clear();
  if (auto text = engine::Content::ReadText("tables", "audio", ".xml")) {
    std::string error;
    if (auto table = Deserialize<QRVA::AudioSerialization>(*text, &error))
      for (const QRVA::AudioFile& file : table->files) fileNames.push_back(file.fileName);
    else if (!error.empty())
      engine::Log::Error("AudioManagerExample: the sound table does not read: " + error);
  }
}
