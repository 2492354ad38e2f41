/*
 * Drives the settings window from messages: a control sends an operation's name to OnMessage,
 * which finds the method for it. The three flags for credits, controls and language tell whether a
 * sub-panel is open, and both ShowSettingsView and OnBackBtnClick branch on them, so whatever
 * opens a sub-panel must set its flag. Changes go straight into the live settings record and are
 * written out by the Save calls. The consent button and the consent window are handled by routines
 * that wait over several frames.
 */
#include "screens/windows/SettingsInspector.h"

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

ENGINE_REGISTER_COMPONENT(SettingsInspector);

namespace {

// An empty reference is skipped, so callers can pass parts that the content does not have.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetOn(const engine::Ref<engine::Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOn(on);
}

}  // namespace

void SettingsInspector::OnStart() {
  if (btnGDPR) {
    StartRoutine(checkRegion());
    btnGDPR->onClick.AddListener([this] { ShowWindow(); });
  }
  // MusicToggle and SoundToggle flip the audio state and copy the result into the settings, so
  // both sides must agree before the first tap.
  Audio::SetSoundEnabled(ProgressManager::settings().isSound);
  Audio::SetMusicEnabled(ProgressManager::settings().isMusic);
  RefreshFlag();
}

engine::Routine SettingsInspector::checkRegion() {
  std::shared_ptr<engine::net::GeoLocationRequest> request = engine::net::RequestGeoLocation();
  while (!request->done()) co_await engine::NextFrame{};
  // The button may have gone during the wait for the reply, so it is tested again before use.
  if (!btnGDPR) co_return;
  // A transport error, a reply that is not an object, or one without a country: no button.
  std::optional<std::string> code = GDPR_Controller::CountryOf(*request);
  if (!code) {
    btnGDPR->object().SetActive(false);
    co_return;
  }
  region = *code;
  engine::Log::Info(region);
  btnGDPR->object().SetActive(GDPR_Controller::IsListed(region));
}

// The first press loads the consent scene and lets finds() remember its window; later presses only
// show the remembered window, without loading the scene a second time.
void SettingsInspector::ShowWindow() {
  if (cahs) {
    cahs->SetActive(true);
    return;
  }
  engine::SceneManager::LoadScene("PreSplash", engine::LoadSceneMode::Additive);
  StartRoutine(finds());
}

engine::Routine SettingsInspector::finds() {
  // The additive scene needs time to load before its controller can be found. If none is found,
  // cahs stays empty and the next press loads the scene again.
  co_await engine::WaitSeconds{0.5f};
  if (auto* consent = engine::World::Current().FindObjectOfType<GDPR_Controller>(true)) cahs = consent->_GdprWindow;
}

void SettingsInspector::ShowOnlyCaption(const engine::Ref<engine::SceneObject>& caption) {
  for (auto* c : {&settingsCaption, &creditsCaption, &controlsCaption, &languageCaption})
    SetShown(*c, c->get() == caption.get());
}

void SettingsInspector::ShowGhostText() {
  const bool ghost = ProgressManager::settings().isGhost;
  SetShown(GhostOnText, ghost);
  SetShown(GhostOffText, !ghost);
}

void SettingsInspector::ShowSettingsView() {
  // With a sub-panel open this is only the way back to the main panel. Otherwise the window is
  // being opened, and the reset button and the toggles are set up from the saved state.
  if (isCreditsOpened || isControlsOpened || isLanguageOpened) {
    isCreditsOpened = isControlsOpened = isLanguageOpened = false;
    SetShown(CreditsPanel, false);
    SetShown(ControlsPanel, false);
    SetShown(LanguagePanel, false);
  } else {
    _isSettingsEnabled = true;
    ShowResetBtn();
    // Still isFirst: the toggles' own change events switch nothing.
    SetOn(musicToggleUI, !ProgressManager::settings().isMusic);
    SetOn(soundToggleUI, !ProgressManager::settings().isSound);
    // Cleared only after both toggles are set. With isMusic saved as false the music toggle is
    // switched on, and a change event let through at that point would flip the music on again.
    // OnDisable sets the flag for the next opening.
    isFirst = false;
  }
  ShowOnlyCaption(settingsCaption);
  SetShown(SettingsView, true);
  SetShown(SettingsPanel, true);
  ShowGhostText();
}

void SettingsInspector::OnBackBtnClick() {
  // From a sub-panel, back takes two presses to close the window: the first returns to the main
  // panel without saving, the second hides the window and saves.
  if (isCreditsOpened || isControlsOpened || isLanguageOpened) {
    ShowSettingsView();
    return;
  }
  SetShown(SettingsView, false);
  _isSettingsEnabled = false;
  ProgressManager::Save(ProgressManager::SaveType::Settings);
  // Takes back a yes/no question left unanswered, so the next opening starts with the plain reset
  // button.
  ShowResetBtn();
}

void SettingsInspector::MusicToggle() {
  if (isFirst) return;
  Audio::SetMusicEnabled(!Audio::musicEnabled());
  ProgressManager::settings().isMusic = Audio::musicEnabled();
}

void SettingsInspector::SoundToggle() {
  if (isFirst) return;
  Audio::SetSoundEnabled(!Audio::soundEnabled());
  ProgressManager::settings().isSound = Audio::soundEnabled();
}

void SettingsInspector::ShowControlsSettings() {
  isControlsOpened = true;
  SetShown(SettingsPanel, false);
  SetShown(ControlsPanel, true);
  ShowOnlyCaption(controlsCaption);
  const auto& s = ProgressManager::settings();
  SetControlls(s.isTilt, s.isLeftHanded, s.isExtraControlls);
}

// Tilt wins over the hand: tilt and left both true switch on only the tilt toggle, which matters
// because layout 2 stores both flags. The extra toggle follows its own flag alone.
void SettingsInspector::SetControlls(bool _tilt, bool _left, bool _extra) {
  SetOn(LeftControlls, _left && !_tilt);
  SetOn(RightControlls, !_left && !_tilt);
  SetOn(TiltControlls, _tilt);
  SetOn(ExtraControlls, _extra);
}

// Each call rewrites all three flags, so no part of the former layout remains. Layout 2 gives tilt
// and left-handed, 3 gives extra alone, and 1 clears all three, which SetControlls shows as
// right-handed.
void SettingsInspector::ChangeControls(int controlltipe) {
  auto& s = ProgressManager::settings();
  s.isTilt = controlltipe == 2;
  s.isLeftHanded = controlltipe == 0 || controlltipe == 2;
  s.isExtraControlls = controlltipe == 3;
}

void SettingsInspector::OnGhostButtonClick() {
  ProgressManager::settings().isGhost = !ProgressManager::settings().isGhost;
  ShowGhostText();
  ProgressManager::Save(ProgressManager::SaveType::Settings);
}

void SettingsInspector::ShowCredits() {
  isCreditsOpened = true;
  onCreditsClick = false;
  moveDelta = 0;
  ShowOnlyCaption(creditsCaption);
  SetShown(SettingsPanel, false);
  SetShown(CreditsPanel, true);
}

void SettingsInspector::OnLanguageButton() {
  // Each panel flips its own state, so the two swap places only if exactly one of them is active
  // beforehand.
  if (LanguagePanel) LanguagePanel->SetActive(!LanguagePanel->activeSelf());
  if (SettingsPanel) SettingsPanel->SetActive(!SettingsPanel->activeSelf());
  isLanguageOpened = true;
  ShowOnlyCaption(languageCaption);
}

void SettingsInspector::OnLanguageChanged(const std::string& language_code) {
  // The choice is stored before anything is refreshed: RefreshFlag below reads the code back from
  // the manager instead of using the argument.
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage(language_code);
  engine::World& world = engine::World::Current();
  // Every text of every loaded screen, also of windows hidden now, follows at once: a screen may
  // hold several of each (the level map's gallery and its window layer).
  for (auto* labels : world.FindObjectsOfType<LocalizationObjectReferences>(true)) labels->RefreshLanguageLables();
  // The wheel may be inactive and so missed above.
  if (LocalizationObjectReferences* wheel = Fortune::GetFortuneLolization()) wheel->RefreshLanguageLables();
  for (auto* table : world.FindObjectsOfType<interfacesLocalizator>(true)) table->Refresh();
  RefreshFlag();
}

void SettingsInspector::RefreshFlag() {
  if (languageFlag) languageFlag->sprite = GetSpriteByName(LocalizationManagerGRX::instance().currentlyLanguageCode());
}

std::string SettingsInspector::GetSpriteByName(const std::string& name) const {
  for (const std::string& sprite : flagSprites)
    if (sprite == name) return sprite;
  return {};
}

// First step of the erasing: the reset button gives way to yes and no, and nothing is lost until
// OnResetYesBtnClick runs. A button without an animation simply appears.
void SettingsInspector::ShowConfirmResetBtns() {
  SetShown(ResetBtn, false);
  for (auto* button : {&ResetYesBtn, &ResetNoBtn}) {
    SetShown(*button, true);
    if (*button)
      if (auto* animation = (*button)->GetComponent<engine::Animation>()) engine::legacy::WindowAnimation::Play(*animation);
  }
}

void SettingsInspector::ShowResetBtn() {
  SetShown(ResetBtn, true);
  SetShown(ResetYesBtn, false);
  SetShown(ResetNoBtn, false);
}

// The order counts: the store is emptied and that state saved before the fuel logic is reset, so
// anything the reset stores is not wiped. The first screen is loaded last, so that the game boots
// from the cleared state.
void SettingsInspector::OnResetYesBtnClick() {
  ProgressManager::Reset();
  NotificationsWrapper::ClearAll();
  engine::SettingsStore::Current().DeleteAll();
  engine::SettingsStore::Current().Save();
  GameEnergyLogic::Reset();
  SetShown(ResetYesBtn, false);
  SetShown(ResetNoBtn, false);
  SetShown(ResetBtn, true);
  SetShown(ResetBtnText, false);
  SetShown(ClearedBtnText, true);
  MarkFirstFbLogin();
  GameManager::instance().LoadLevel("MainPreloader", true);
}

void SettingsInspector::MarkFirstFbLogin() {
  if (auto* windows = engine::World::Current().FindObjectOfType<GalleryCanvasViewWindows>(true)) windows->Login();
}

void SettingsInspector::FacebookLogInLogOut() {
  MarkFirstFbLogin();
  // The answer may arrive after the window has gone. The account id is stored even then, since
  // that needs no window; only the step back through the window is skipped.
  engine::Ref<SettingsInspector> self(this);
  engine::SocialLogin::Current().LogIn([self](bool success, const std::string& id) {
    if (success) ProgressManager::facebook().p_fb_id = id;
    if (self) self->OnFBLoggedIn(success);
  });
}

void SettingsInspector::OnFBLoggedIn(bool) { OnBackBtnClick(); }

void SettingsInspector::ActivateCheatCounter() {
  if (!Quorva::DebugModule::DebugFacade::developmentBuild() || !isCreditsOpened) return;
  // Nine taps bring the count to 9 and end here; the tenth makes it 10 and goes on.
  if (++cheatCount <= 9) return;
  // Counting up from INT_MIN, it would take more than two billion further taps to pass 9 again.
  cheatCount = INT_MIN;
  OpenDebug();
}

void SettingsInspector::OpenDebug() {
  if (!Quorva::DebugModule::DebugFacade::Init()) return;
  Quorva::DebugModule::DebugFacade::instance().customAction = CheatMenu::Create();
  // Two steps back because the credits are open when the tap counter calls this: the first returns
  // to the main panel, the second closes the window and saves.
  OnBackBtnClick();
  OnBackBtnClick();
}

bool SettingsInspector::OnMessage(std::string_view message, const std::any& argument) {
  if (message == "ChangeControls") {
    // Stays -1, which matches no layout, when the argument is not a string or does not start with
    // a number; the text "2" gives 2, the tilt layout.
    int code = -1;
    if (const auto* text = std::any_cast<std::string>(&argument))
      std::from_chars(text->data(), text->data() + text->size(), code);
    ChangeControls(code);
    return true;
  }
  if (message == "OnLanguageChanged") {
    if (const auto* text = std::any_cast<std::string>(&argument)) OnLanguageChanged(*text);
    return true;
  }
  using Op = void (SettingsInspector::*)();
  // Operations without an argument. The names must match the sent text letter for letter, so a new
  // control needs its entry here and a renamed method keeps its old string.
  static constexpr std::pair<std::string_view, Op> kOps[] = {
      {"ShowSettingsView", &SettingsInspector::ShowSettingsView},
      {"OnBackBtnClick", &SettingsInspector::OnBackBtnClick},
      {"MusicToggle", &SettingsInspector::MusicToggle},
      {"SoundToggle", &SettingsInspector::SoundToggle},
      {"ShowControlsSettings", &SettingsInspector::ShowControlsSettings},
      {"OnGhostButtonClick", &SettingsInspector::OnGhostButtonClick},
      {"ShowCredits", &SettingsInspector::ShowCredits},
      {"OcCreditsClick", &SettingsInspector::OcCreditsClick},
      {"ActivateCheatCounter", &SettingsInspector::ActivateCheatCounter},
      {"OnLanguageButton", &SettingsInspector::OnLanguageButton},
      {"ShowConfirmResetBtns", &SettingsInspector::ShowConfirmResetBtns},
      {"ShowResetBtn", &SettingsInspector::ShowResetBtn},
      {"OnResetYesBtnClick", &SettingsInspector::OnResetYesBtnClick},
      {"ShowWindow", &SettingsInspector::ShowWindow},
      {"FacebookLogInLogOut", &SettingsInspector::FacebookLogInLogOut},
      {"OnPrivacyPolicyClick", &SettingsInspector::OnPrivacyPolicyClick},
      {"OnTermsOfUseClick", &SettingsInspector::OnTermsOfUseClick},
  };
  for (const auto& [name, op] : kOps)
    if (message == name) {
      (this->*op)();
      return true;
    }
  // Tells the sender that this component does not know the message.
  return false;
}
