#pragma once
// The settings window of the level map: music and sound, the control layout, the ghost car, the
// interface language (a row of flags), the credits, the ad-consent question and the erasing of all
// progress. It works on the saved settings record; music, sound and layout changes are saved when
// the window closes with back, the ghost switch at once.
//
// The consent button shows only for players whose country (from the geolocation service) is on
// the consent list; no usable answer hides it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

class SettingsInspector final : public engine::Component {
 public:
  std::string Version;  // kept for the content
  engine::Ref<engine::SceneObject> SettingsView;
  engine::Ref<engine::SceneObject> SettingsPanel;
  engine::Ref<engine::SceneObject> CreditsPanel, LanguagePanel, ControlsPanel;
  /// On means muted.
  engine::Ref<engine::Toggle> musicToggleUI, soundToggleUI;
  engine::Ref<engine::SceneObject> settingsCaption, creditsCaption, controlsCaption, languageCaption;
  engine::Ref<engine::SceneObject> ResetBtn;
  engine::Ref<engine::SceneObject> ResetBtnText, ClearedBtnText;
  engine::Ref<engine::SceneObject> ResetYesBtn, ResetNoBtn;
  engine::Ref<engine::SceneObject> GhostOnText, GhostOffText;
  engine::Ref<engine::Toggle> RightControlls, LeftControlls, TiltControlls, ExtraControlls;
  engine::Ref<engine::UiImage> languageFlag;
  engine::Ref<engine::SceneObject> fbTextLogin, fbTextLogout;  // kept for the content
  engine::Ref<engine::Button> btnGDPR;
  /// One flag sprite per language, named by its code.
  std::vector<std::string> flagSprites;

  bool isCreditsOpened = false;
  bool isControlsOpened = false;
  bool isLanguageOpened = false;
  bool onCreditsClick = false;
  bool _isSettingsEnabled = false;
  float moveDelta = 0;
  /// The country code of the geolocation reply.
  std::string region;
  /// While true the music and sound toggles switch nothing (the window is setting them up).
  bool isFirst = true;
  /// Taps on the credits, for the developer tools.
  int cheatCount = 0;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("SettingsView", SettingsView);
    v("SettingsPanel", SettingsPanel);
    v("CreditsPanel", CreditsPanel);
    v("LanguagePanel", LanguagePanel);
    v("ControlsPanel", ControlsPanel);
    v("musicToggleUI", musicToggleUI);
    v("soundToggleUI", soundToggleUI);
    v("settingsCaption", settingsCaption);
    v("creditsCaption", creditsCaption);
    v("controlsCaption", controlsCaption);
    v("languageCaption", languageCaption);
    v("ResetBtn", ResetBtn);
    v("ResetBtnText", ResetBtnText);
    v("ClearedBtnText", ClearedBtnText);
    v("ResetYesBtn", ResetYesBtn);
    v("ResetNoBtn", ResetNoBtn);
    v("GhostOnText", GhostOnText);
    v("GhostOffText", GhostOffText);
    v("RightControlls", RightControlls);
    v("LeftControlls", LeftControlls);
    v("TiltControlls", TiltControlls);
    v("ExtraControlls", ExtraControlls);
    v("languageFlag", languageFlag);
    v("fbTextLogin", fbTextLogin);
    v("fbTextLogout", fbTextLogout);
    v("btnGDPR", btnGDPR);
    v("flagSprites", flagSprites);
  }

  /// Opens the window, or returns from a sub-panel to the main panel.
  void ShowSettingsView();
  /// Leaves a sub-panel, or closes the window and saves.
  void OnBackBtnClick();
  void MusicToggle();
  void SoundToggle();
  void ShowControlsSettings();
  void SetControlls(bool _tilt, bool _left, bool _extra);
  /// Stores a layout: 0 left-handed, 1 right-handed, 2 tilt, 3 extra buttons, else none. Not saved.
  void ChangeControls(int controlltipe);
  /// Switches the ghost car and saves at once.
  void OnGhostButtonClick();
  void ShowCredits();
  void OcCreditsClick() { onCreditsClick = true; }
  void OnLanguageButton();
  void OnLanguageChanged(const std::string& language_code);
  void RefreshFlag();
  /// The first flag sprite with that name, or "" when none.
  std::string GetSpriteByName(const std::string& name) const;
  void ShowConfirmResetBtns();
  void ShowResetBtn();
  /// Erases all progress and boots the game again.
  void OnResetYesBtnClick();
  /// Opens the consent question.
  void ShowWindow();
  /// The social login: the map's first-login flag is set from the stored account as it stands,
  /// then the login (a desktop's answers from a setting) links an account on success and its
  /// answer reaches OnFBLoggedIn.
  void FacebookLogInLogOut();
  /// Back to the map, whatever the login said.
  void OnFBLoggedIn(bool success);
  /// A tap on the credits: the tenth while they are open (over any number of openings) opens the
  /// debug panel, once per window object. Development builds only.
  void ActivateCheatCounter();
  /// Makes the debug panel with the cheat menu as its "CUSTOM" action and closes the window.
  void OpenDebug();
  void OnPrivacyPolicyClick() {}
  void OnTermsOfUseClick() {}

  /// Whether the window is open.
  bool isOpen() const { return SettingsView && SettingsView->activeInHierarchy(); }

  void OnStart() override;
  void OnDisable() override { isFirst = true; }
  /// The window's controls send their operation's name.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  engine::Routine checkRegion();
  engine::Routine finds();
  void ShowOnlyCaption(const engine::Ref<engine::SceneObject>& caption);
  /// When the map's window layer is loaded, its first-login flag: no social account is stored.
  void MarkFirstFbLogin();
  void ShowGhostText();

  engine::Ref<engine::SceneObject> cahs;
};
