/*
 * Draws the demo's buttons and acts on a click in the same pass, as each Button call both draws
 * and reports the press. The labels follow the state: a held id turns the play button into a stop
 * button, and the paused states choose between pause and resume.
 */
#include "devtools/AudioDemoScreen.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioSerialization.h"
#include "devtools/AudioManagerExample.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

void AudioDemoScreen::OnGui() {
  using engine::Gui;
  // Returning here also keeps the draw below from indexing an empty list.
  if (fileNames.empty()) {
    Gui::Label({10, 10, 250, 250},
               "No audio files found. Please add some \"*.wav\" or \"*.mp3\" files to the project.");
    return;
  }
  // Drawn anew on each pass and shared by its buttons, so a click plays the name drawn in that
  // same pass.
  const std::string drawn = fileNames[GameRandom::Range(0, static_cast<int>(fileNames.size()))];
  if (id) {
    if (Gui::Button({10, 10, 150, 75}, "Stop " + *id)) {
      Audio::Stop(id);
      id.reset();
    }
  } else if (Gui::Button({10, 10, 150, 75}, "Play random sound")) {
    id = Audio::Play(drawn);
  }
  if (Gui::Button({180, 10, 150, 75}, "PlayAsync random sound")) Audio::PlayAsync(drawn);
  if (Gui::Button({350, 10, 150, 75}, "PlayBackgroundMusic")) Audio::PlayBackgroundMusic(BackgroundName(drawn));
  if (Gui::Button({350, 100, 150, 75}, "StopBackgroundMusic")) Audio::StopBackgroundMusic();
  if (Audio::pausedBackground()) {
    if (Gui::Button({350, 200, 150, 75}, "ResumeBackground")) Audio::ResumeBackgroundMusic();
  } else if (Gui::Button({350, 200, 150, 75}, "PauseBackgoundMusic")) {
    Audio::PauseBackgroundMusic();
  }
  if (Gui::Button({10, 100, 150, 75}, "Stop all sounds")) {
    // No id stands for all sounds here; the kept id is cleared too, so the first button offers
    // play again.
    Audio::Stop(std::nullopt);
    id.reset();
  }
  if (Audio::paused()) {
    if (Gui::Button({10, 200, 150, 75}, "Resume all sounds")) Audio::Resume();
  } else if (Gui::Button({10, 200, 150, 75}, "Pause all sounds")) {
    Audio::Pause();
  }
}
