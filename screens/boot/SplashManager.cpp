/*
 * Fades the camera's background to black in game time, then shows the next logo; messages from the
 * scene restart the fade or load the title scene. OnFrame does its work only while _isActive is
 * set.
 */
#include "screens/boot/SplashManager.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(SplashManager);

void SplashManager::OnCreate() {
  if (LogoVeskgames) LogoVeskgames->SetActive(false);
  // The fade steps by scaled time, so a scale of 0 left by an earlier scene would freeze it.
  engine::Time::SetTimeScale(1);
  _isActive = true;
}

void SplashManager::OnFrame() {
  if (!_isActive) return;
  // From 1 at speed 2 the fade lasts half a second.
  temp -= engine::Time::deltaTime() * speed;
  // The last step goes below 0, which shows as black.
  const float grey = std::max(temp, 0.0f);
  if (SplashCamera) SplashCamera->SetBackgroundColor({grey, grey, grey, 1});
  if (temp < 0) {
    _isActive = false;
    if (LogoQuorva) LogoQuorva->SetActive(true);
  }
}

void SplashManager::ShowQuorvaLogo() {
  engine::Time::SetTimeScale(1);
  _isActive = true;
}

void SplashManager::LoadMenu() { engine::SceneManager::LoadScene("MainPreloader"); }

bool SplashManager::OnMessage(std::string_view message, const std::any&) {
  if (message == "ShowQuorvaLogo") ShowQuorvaLogo();
  else if (message == "LoadMenu") LoadMenu();
  else return false;
  return true;
}
