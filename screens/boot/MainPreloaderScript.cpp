/*
 * Runs the title screen: it reports its state to the game manager, applies the saved sound
 * settings, starts the music and waits for a message. The tap messages and a successful login all
 * end in the same fade routine, which picks the next scene from the tutorial progress once the
 * screen is black.
 */
#include "screens/boot/MainPreloaderScript.h"

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Animator.h"

ENGINE_REGISTER_COMPONENT(MainPreloaderScript);

void MainPreloaderScript::OnEnable() { GameManager::instance().OnStateChange(GameManager::gameState::MainPreloader); }

void MainPreloaderScript::OnStart() {
  const ProgressManager::Settings& settings = ProgressManager::settings();
  Audio::SetSoundEnabled(settings.isSound);
  Audio::SetMusicEnabled(settings.isMusic);
  Audio::PlayBackgroundMusic("preloader_tap_to_continue");
}

void MainPreloaderScript::LoadLocations() { StartShading(); }

void MainPreloaderScript::LoadComix() { StartShading(); }

void MainPreloaderScript::OnFBLogged(bool isLogged) {
  if (isLogged) StartShading();
}

void MainPreloaderScript::StartShading() {
  // A second fade would load the next scene twice.
  if (_shading) return;
  // Not cleared again here, so one instance fades at most once.
  _shading = true;
  StartRoutine(shading());
}

engine::Routine MainPreloaderScript::shading() {
  // The title stops moving under the fade. Without an overlay there is nothing to fade and the tap
  // leads on at once.
  if (image) {
    if (engine::Transform* parent = image->transform().parent())
      if (auto* animator = parent->object().GetComponent<engine::Animator>()) animator->SetEnabled(false);
  }
  // With shadeDt at 1 the step is 0.01, about 100 frames from clear to black; the length follows
  // the frame rate, not the clock.
  const float step = 1 / shadeDt / 100;
  // The overlay is tested again after each frame, as it may be gone by then.
  while (image && image->color.a < 1) {
    image->color = engine::Color{0, 0, 0, image->color.a + step};
    co_await engine::NextFrame{};
  }
  if (ProgressManager::tutorial().tutorRace() == 1) {
    Audio::StopBackgroundMusic();
    if (!Audio::IsSoundPlaying("car_gas")) Audio::Play("car_gas");
    GameManager::instance().LoadLevel("Locations", true);
  } else {
    engine::SceneManager::LoadScene("Comix");
  }
}

bool MainPreloaderScript::OnMessage(std::string_view message, const std::any& argument) {
  // An OnFBLogged argument that is not a bool counts as a failed login, yet the message is still
  // reported as handled.
  if (message == "LoadLocations") LoadLocations();
  else if (message == "LoadComix") LoadComix();
  else if (message == "OnFBLogged") OnFBLogged(argument.type() == typeid(bool) && std::any_cast<bool>(argument));
  else return false;
  return true;
}
