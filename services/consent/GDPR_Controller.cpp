/*
 * Settles the ad-consent question before the game moves on. OnEnable either starts CheckRegion,
 * which waits for a country and then shows the window or loads the next scene, or shows the window
 * straight away. Both answer buttons end in Answer, which stores the choice, passes it to the
 * device layer and uses showGDPRads to tell a first answer from a later one. Listeners are bound
 * in OnEnable and dropped in OnDisable, so enabling the object again does not double them.
 */
#include "services/consent/GDPR_Controller.h"

#include <memory>

#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/net/GeoLocation.h"

ENGINE_REGISTER_COMPONENT(GDPR_Controller);

namespace {

constexpr const char* kConsentScene = "PreSplash";
constexpr const char* kNextScene = "Splash";

}  // namespace

bool GDPR_Controller::IsListed(std::string_view countryCode) {
  for (std::string_view code : kCountries)
    if (countryCode.find(code) != std::string_view::npos) return true;
  return false;
}

std::optional<std::string> GDPR_Controller::CountryOf(const engine::net::GeoLocationRequest& request) {
  if (!request.ok()) return std::nullopt;
  const nlohmann::json& reply = request.reply();
  auto code = reply.find("countryCode");
  // On a reply that is not an object, find gives end(); a value that is not text would make
  // get<std::string> throw, so both are ruled out first.
  if (code == reply.end() || !code->is_string()) return std::nullopt;
  return code->get<std::string>();
}

void GDPR_Controller::OnEnable() {
  if (_yesGdprBtn) _yesGdprBtn->onClick.AddListener([this] { YesGDPR(); });
  if (_noGdprBtn) _noGdprBtn->onClick.AddListener([this] { NoGDPR(); });
  if (_showGdprBtn) _showGdprBtn->onClick.AddListener([this] { ShowWindow(); });
  if (_link) _link->onClick.AddListener([this] { Link(); });

  // Both conditions must hold: with NeedCheckRegion off, even "PreSplash" asks at once without
  // looking up the country.
  if (NeedCheckRegion && engine::SceneManager::activeSceneName() == kConsentScene) {
    StartRoutine(CheckRegion());
  } else {
    // Loaded over another scene (the settings window asks again): the question comes at once.
    SetWindowShown(true);
    DisableCamera();
  }
  UpdateShowButton();
}

void GDPR_Controller::OnDisable() {
  // The link's listener goes too, so that enabling the object again does not open the page twice.
  for (engine::Button* button : {_yesGdprBtn.get(), _noGdprBtn.get(), _showGdprBtn.get(), _link.get()})
    if (button) button->onClick.RemoveAllListeners();
}

engine::Routine GDPR_Controller::CheckRegion() {
  std::shared_ptr<engine::net::GeoLocationRequest> request = engine::net::RequestGeoLocation();
  while (!request->done()) co_await engine::NextFrame{};

  // No usable answer never blocks the start: no question, on to the next scene.
  std::optional<std::string> code = CountryOf(*request);
  if (!code) {
    // Only a failed request is logged; a reply without a usable country code moves on silently.
    if (!request->ok()) engine::Log::Info("GDPR: no country: " + request->error());
    engine::SceneManager::LoadScene(kNextScene);
    co_return;
  }
  region = *code;
  engine::Log::Info(region);

  // There are three outcomes: an unlisted country goes on, a listed one without an earlier answer
  // gets the window, and a listed one with showGDPRads already set goes on without being asked
  // again.
  if (!IsListed(region)) {
    SetWindowShown(false);
    engine::SceneManager::LoadScene(kNextScene);
  } else if (!ProgressManager::settings().showGDPRads) {
    SetWindowShown(true);  // the scene waits for the answer
  } else {
    engine::SceneManager::LoadScene(kNextScene);
  }
}

void GDPR_Controller::YesGDPR() { Answer(true); }

void GDPR_Controller::NoGDPR() { Answer(false); }

void GDPR_Controller::Answer(bool yes) {
  SetWindowShown(false);
  ProgressManager::Settings& settings = ProgressManager::settings();
  // The record keeps "1" or "0", while the ad metadata takes "true" or "false".
  settings.GDPRads = yes ? "1" : "0";
  engine::Log::Info("posle Progress.game.GDPRads ====> " + settings.GDPRads);
  engine::Device::Current().SetAdConsentMetadata("gdpr", "consent", yes ? "true" : "false");
  // The flag is tested before it is set below. Setting it earlier would make a first answer look
  // like a repeat, and "Splash" would not be loaded from here.
  if (settings.showGDPRads) {
    // Asked again from the settings window: the window stays here, hidden, for the next time.
    cahs = _GdprWindow;
  } else {
    settings.showGDPRads = true;
    if (engine::SceneManager::activeSceneName() == kConsentScene) engine::SceneManager::LoadScene(kNextScene);
  }
  DisableCamera();
  // Comes after the flag may have changed, so the button that reopens the question appears right
  // after the first answer.
  UpdateShowButton();
}

void GDPR_Controller::ShowWindow() {
  if (cahs) cahs->SetActive(true);
  else engine::SceneManager::LoadScene(kConsentScene, engine::LoadSceneMode::Additive);
}

void GDPR_Controller::Link() { engine::Device::Current().OpenUrl(URL); }

void GDPR_Controller::SetWindowShown(bool shown) {
  if (_GdprWindow) _GdprWindow->SetActive(shown);
}

void GDPR_Controller::DisableCamera() {
  if (cam) cam->SetEnabled(false);
}

void GDPR_Controller::UpdateShowButton() {
  if (_showGdprBtn) _showGdprBtn->object().SetActive(ProgressManager::settings().showGDPRads);
}
