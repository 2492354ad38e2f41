/*
 * Tests the settings window at three levels: put together in code, instantiated from the
 * CanvasSettings template, and on the level map under input scripts. The tests act on
 * SettingsInspector through its methods, toggles and buttons, then compare the panels with
 * ProgressManager's settings. Those settings change in memory first and reach the store when the
 * window closes or, for the ghost switch, at once; Reload throws away the memory copy and so tells
 * the two apart. The region tests add a local HTTP server, whose answer decides whether the
 * consent button stays.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/lang/LocalizationManagerGRX.h"
#include "core/lang/LocalizationObjectReferences.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "engine/device/SocialLogin.h"
#include "engine/core/Content.h"
#include "engine/input/InputSystem.h"
#include "engine/net/GeoLocation.h"
#include "engine/store/SettingsStore.h"
#include "screens/widgets/PushBtn.h"
#include "services/consent/GDPR_Controller.h"
#include "screens/windows/SettingsInspector.h"
#include "screens/windows/SetLanguageButton.h"
#include "map/challenges/ChallengesController.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "tests/support/MapFixture.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

class SettingsInspectorTest : public screens_testing::ScreensTest {
 protected:
  /// A window made by hand: every object, toggle and image the component names.
  SettingsInspector& MakeWindow(bool withConsentButton = false) {
    engine::SceneObject& holder = world().CreateObject("Settings");
    // The holder stays inactive while the references are filled in, so that the component does not
    // start on a half-built window. Activating it at the end and running one frame starts it with
    // its parts in place.
    holder.SetActive(false);
    auto* si = holder.AddComponent<SettingsInspector>();
    auto object = [&](const char* name, engine::SceneObject* parent = nullptr) {
      engine::SceneObject& o = world().CreateObject(name, parent ? &parent->transform() : &holder.transform());
      return &o;
    };
    auto toggle = [&](const char* name, engine::SceneObject* parent) {
      engine::Toggle* t = object(name, parent)->AddComponent<engine::Toggle>();
      t->SetIsOnWithoutNotify(false);
      return t;
    };
    si->SettingsView = object("SettingsView");
    // The window begins closed, with only the main panel active inside the view; the tests rely on
    // this when they check which panel a press leaves open.
    si->SettingsView->SetActive(false);
    engine::SceneObject* view = si->SettingsView.get();
    si->SettingsPanel = object("SettingsPanel", view);
    si->CreditsPanel = object("CreditsPanel", view);
    si->LanguagePanel = object("LanguagePanel", view);
    si->ControlsPanel = object("ControlsPanel", view);
    for (auto* panel : {&si->CreditsPanel, &si->LanguagePanel, &si->ControlsPanel}) (*panel)->SetActive(false);
    si->musicToggleUI = toggle("Music", si->SettingsPanel.get());
    si->soundToggleUI = toggle("Sound", si->SettingsPanel.get());
    // The toggles call back, as the content's would.
    si->musicToggleUI->onValueChanged.AddListener([si](bool) { si->MusicToggle(); });
    si->soundToggleUI->onValueChanged.AddListener([si](bool) { si->SoundToggle(); });
    si->settingsCaption = object("settingsCaption", view);
    si->creditsCaption = object("creditsCaption", view);
    si->controlsCaption = object("controlsCaption", view);
    si->languageCaption = object("languageCaption", view);
    si->ResetBtn = object("ResetBtn", si->SettingsPanel.get());
    si->ResetBtnText = object("ResetBtnText", si->ResetBtn.get());
    si->ClearedBtnText = object("ClearedBtnText", si->ResetBtn.get());
    si->ClearedBtnText->SetActive(false);
    si->ResetYesBtn = object("ResetYesBtn", si->SettingsPanel.get());
    si->ResetNoBtn = object("ResetNoBtn", si->SettingsPanel.get());
    si->GhostOnText = object("GhostOnText", si->SettingsPanel.get());
    si->GhostOffText = object("GhostOffText", si->SettingsPanel.get());
    si->LeftControlls = toggle("Left", si->ControlsPanel.get());
    si->RightControlls = toggle("Right", si->ControlsPanel.get());
    si->TiltControlls = toggle("Tilt", si->ControlsPanel.get());
    si->ExtraControlls = toggle("Extra", si->ControlsPanel.get());
    si->languageFlag = object("Flag", si->SettingsPanel.get())->AddComponent<engine::UiImage>();
    // Three flags only: the language test switches to ja-JP to get a supported language that has
    // no flag here.
    si->flagSprites = {"en-US", "de-DE", "ru-RU"};
    if (withConsentButton) si->btnGDPR = object("GDPR", si->SettingsPanel.get())->AddComponent<engine::Button>();
    holder.SetActive(true);
    RunFrames(1);
    return *si;
  }
  /// The stored settings, as a new start reads them.
  ProgressManager::Settings Stored() {
    // Reload also changes what ProgressManager::settings() returns from here on, so unsaved
    // changes are lost to the test that calls this. The result is a copy and keeps its values.
    Reload();
    return ProgressManager::settings();
  }
  // The order is left, right, tilt, extra, the same as in the toggles column of the layout test.
  std::vector<bool> Layout(SettingsInspector& si) {
    return {si.LeftControlls->isOn(), si.RightControlls->isOn(), si.TiltControlls->isOn(), si.ExtraControlls->isOn()};
  }
};

TEST_F(SettingsInspectorTest, OpeningSetsTheTogglesWithoutSwitchingAndChangesAreSavedOnBack) {
  // Saved before the window is made, since the window applies the stored music state when it
  // starts.
  ProgressManager::settings().isMusic = false;
  ProgressManager::SaveAll();
  SettingsInspector& si = MakeWindow();
  EXPECT_FALSE(Audio::musicEnabled()) << "the saved state is applied when the window starts";
  si.ShowSettingsView();
  EXPECT_TRUE(si.musicToggleUI->isOn()) << "on means muted";
  EXPECT_FALSE(si.soundToggleUI->isOn());
  EXPECT_FALSE(Audio::musicEnabled()) << "setting the toggle switched nothing";
  EXPECT_TRUE(si.settingsCaption->activeSelf());
  EXPECT_TRUE(si.GhostOnText->activeSelf());
  EXPECT_FALSE(si.GhostOffText->activeSelf());

  si.musicToggleUI->SetIsOn(false);
  EXPECT_TRUE(Audio::musicEnabled());
  EXPECT_TRUE(ProgressManager::settings().isMusic);
  si.soundToggleUI->SetIsOn(true);
  EXPECT_FALSE(Audio::soundEnabled());
  si.ChangeControls(2);
  // Stored() reloads, so this check also undoes the unsaved music and layout changes: isMusic is
  // false again, and so is isTilt.
  EXPECT_FALSE(Stored().isMusic) << "not saved before back";
  EXPECT_FALSE(ProgressManager::settings().isTilt);

  // The toggle still stands at off although the reload has put isMusic back to false. Setting it
  // off again would be no change, so it goes on first to make the listener run on the way back.
  si.musicToggleUI->SetIsOn(true);
  si.musicToggleUI->SetIsOn(false);
  si.ChangeControls(2);
  si.OnBackBtnClick();
  EXPECT_FALSE(si.SettingsView->activeSelf());
  ProgressManager::Settings stored = Stored();
  EXPECT_TRUE(stored.isMusic);
  EXPECT_TRUE(stored.isTilt);
}

TEST_F(SettingsInspectorTest, TheGhostSwitchIsSavedAtOnce) {
  SettingsInspector& si = MakeWindow();
  si.ShowSettingsView();
  si.OnGhostButtonClick();
  EXPECT_FALSE(si.GhostOnText->activeSelf());
  EXPECT_TRUE(si.GhostOffText->activeSelf());
  EXPECT_FALSE(Stored().isGhost);
}

TEST_F(SettingsInspectorTest, EachLayoutCodeIsStoredAndShownOnReopening) {
  SettingsInspector& si = MakeWindow();
  struct Case {
    int code;
    bool tilt, left, extra;
    std::vector<bool> toggles;  // left, right, tilt, extra
  };
  // Code 2 sets both tilt and left, yet only the tilt toggle lights, so tilt comes before left
  // when the toggles are set. Code 3 lights extra together with right. Code 4 sets no flag and
  // therefore shows as right, just like code 1.
  for (const Case& c : {Case{0, false, true, false, {true, false, false, false}},
                        Case{1, false, false, false, {false, true, false, false}},
                        Case{2, true, true, false, {false, false, true, false}},
                        Case{3, false, false, true, {false, true, false, true}},
                        Case{4, false, false, false, {false, true, false, false}}}) {
    SCOPED_TRACE(c.code);
    si.ShowSettingsView();
    si.ShowControlsSettings();
    EXPECT_TRUE(si.ControlsPanel->activeSelf());
    EXPECT_FALSE(si.SettingsPanel->activeSelf());
    // The method is called by name and the code travels as text, so "2" has to be turned into a
    // number on the way to ChangeControls(2).
    si.object().SendMessage("ChangeControls", std::any(std::to_string(c.code)));  // as the panel's buttons do
    const auto& s = ProgressManager::settings();
    EXPECT_EQ(s.isTilt, c.tilt);
    EXPECT_EQ(s.isLeftHanded, c.left);
    EXPECT_EQ(s.isExtraControlls, c.extra);
    si.OnBackBtnClick();  // to the main panel
    EXPECT_TRUE(si.SettingsPanel->activeSelf());
    EXPECT_FALSE(si.ControlsPanel->activeSelf());
    si.ShowControlsSettings();
    EXPECT_EQ(Layout(si), c.toggles);
    // One back leaves the controls panel and the second closes the window, so that the next row
    // opens it from closed.
    si.OnBackBtnClick();
    si.OnBackBtnClick();
    EXPECT_FALSE(si.SettingsView->activeSelf());
  }
}

TEST_F(SettingsInspectorTest, ResetErasesEverythingAndBootsAgain) {
  ProgressManager::game().currency = 5000;
  ProgressManager::SaveAll();
  // This key and the notification lie outside ProgressManager's game data, so they show that the
  // reset clears more than the progress.
  engine::SettingsStore::Current().SetString("FortuneFirstSpin", "1");
  notifications_->Schedule(3, "Gravelrush", "Fuel", 600, false);
  SettingsInspector& si = MakeWindow();
  si.ShowSettingsView();
  si.ShowConfirmResetBtns();
  EXPECT_FALSE(si.ResetBtn->activeSelf());
  EXPECT_TRUE(si.ResetYesBtn->activeSelf());
  EXPECT_TRUE(si.ResetNoBtn->activeSelf());
  si.OnResetYesBtnClick();
  EXPECT_TRUE(notifications_->Pending().empty());
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey("FortuneFirstSpin"));
  EXPECT_EQ(ProgressManager::game().currency, ProgressManager::Game{}.currency);
  // The question is over and the reset button is back, but with its cleared text in place of the
  // usual one.
  EXPECT_TRUE(si.ResetBtn->activeSelf());
  EXPECT_FALSE(si.ResetYesBtn->activeSelf());
  EXPECT_FALSE(si.ResetBtnText->activeSelf());
  EXPECT_TRUE(si.ClearedBtnText->activeSelf());
  EXPECT_EQ(GameManager::instance().nextScene(), "MainPreloader");
}

TEST_F(SettingsInspectorTest, ALanguageChangeKeepsUnsupportedCodesAndShowsTheFlagWhenThereIsOne) {
  SettingsInspector& si = MakeWindow();
  LocalizationManagerGRX& lang = LocalizationManagerGRX::instance();
  si.OnLanguageChanged("de-DE");
  EXPECT_EQ(lang.currentlyLanguageCode(), "de-DE");
  EXPECT_EQ(si.languageFlag->sprite, "de-DE");
  si.OnLanguageChanged("xx-XX");
  EXPECT_EQ(lang.currentlyLanguageCode(), "de-DE") << "an unsupported code changes nothing";
  EXPECT_EQ(si.languageFlag->sprite, "de-DE");
  si.OnLanguageChanged("ja-JP");  // supported, but this window has no flag for it
  EXPECT_EQ(lang.currentlyLanguageCode(), "ja-JP");
  EXPECT_EQ(si.languageFlag->sprite, "");
}

class SettingsRegionTest : public SettingsInspectorTest {
 protected:
  // server_ is a member and so exists before this body runs. The destructor body clears the
  // address while the server is still alive, so no later test asks a server that is gone.
  SettingsRegionTest() { engine::net::SetGeoLocationAddress(server_.Url("")); }
  ~SettingsRegionTest() override { engine::net::SetGeoLocationAddress(""); }
  /// Frames until the region check has had its answer (bounded in real time).
  void RunUntilAnswered(SettingsInspector& si, bool& answered) {
    // The answer comes over a real connection and not from the test's clock, so the limit is
    // measured in real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      RunFrames(1);
      // The answer shows in one of two ways: the button is hidden or region is filled.
      answered = !si.btnGDPR->object().activeSelf() || !si.region.empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame for the window to act on the answer before the caller looks at the button.
    RunFrames(1);
  }
  testing_support::LocalHttpServer server_;
};

TEST_F(SettingsRegionTest, TheConsentButtonShowsOnlyForListedCountries) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool shown;
  };
  // The last three rows are failed lookups: valid JSON that is an array, an object without
  // countryCode, and a server error with an empty body. Each must hide the button, just as an
  // unlisted country does.
  for (const Case& c : {Case{"DE", 200, R"({"countryCode":"DE"})", true}, Case{"GR", 200, R"({"countryCode":"GR"})", true},
                        Case{"US", 200, R"({"countryCode":"US"})", false}, Case{"not an object", 200, "[1,2]", false},
                        Case{"no code", 200, R"({"status":"fail"})", false}, Case{"server error", 500, "", false}}) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    server_.Route("/json", c.status, c.body);
    SettingsInspector& si = MakeWindow(true);
    bool answered = false;
    RunUntilAnswered(si, answered);
    EXPECT_EQ(si.btnGDPR->object().activeSelf(), c.shown);
  }
}

TEST_F(SettingsRegionTest, OnePressOfTheTemplatesConsentButtonOpensOneConsentWindow) {
  server_.Route("/json", 200, R"({"countryCode":"DE"})");
  engine::SceneObject* root = world().Instantiate("CanvasSettings");
  ASSERT_NE(root, nullptr);
  auto* si = root->GetComponent<SettingsInspector>();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (si->region.empty() && std::chrono::steady_clock::now() < deadline) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  si->ShowSettingsView();
  RunFrames(1);
  ASSERT_TRUE(si->btnGDPR->object().activeInHierarchy());
  // Counts windows that can be seen. The search also takes in inactive controllers, so a consent
  // scene that is loaded but hidden adds nothing here while still counting in the size checks.
  auto shownWindows = [this] {
    int shown = 0;
    for (GDPR_Controller* consent : world().FindObjectsOfType<GDPR_Controller>(true))
      if (consent->_GdprWindow && consent->_GdprWindow->activeInHierarchy()) ++shown;
    return shown;
  };

  si->btnGDPR->Click();
  RunSeconds(1);
  ASSERT_EQ(world().FindObjectsOfType<GDPR_Controller>(true).size(), 1u) << "the consent scene loads once";
  EXPECT_EQ(shownWindows(), 1);
  world().FindObjectOfType<GDPR_Controller>(true)->YesGDPR();
  RunFrames(2);
  EXPECT_EQ(shownWindows(), 0) << "YES leaves no consent window behind";

  si->btnGDPR->Click();  // later presses show the same window again
  RunSeconds(1);
  EXPECT_EQ(world().FindObjectsOfType<GDPR_Controller>(true).size(), 1u);
  EXPECT_EQ(shownWindows(), 1);
}

TEST_F(SettingsInspectorTest, OnTheMapTheBackKeyLeavesTheControlsPanelThenTheWindowThenTheMap) {
  SettingsInspector& si = MakeWindow();
  GameManager::instance().currentState = GameManager::gameState::Levels;  // the manager brings the key
  RunFrames(1);
  si.ShowSettingsView();
  si.ShowControlsSettings();
  // Not saved yet, so the Stored() check below proves that closing by the key saves as the back
  // button does.
  si.ChangeControls(2);
  auto press = [this] {
    engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    RunFrames(2);  // down, then up again
  };
  press();
  EXPECT_TRUE(si.SettingsPanel->activeSelf());
  EXPECT_TRUE(si.SettingsView->activeSelf());
  EXPECT_TRUE(GameManager::instance().nextScene().empty()) << GameManager::instance().nextScene();
  press();
  EXPECT_FALSE(si.SettingsView->activeSelf());
  EXPECT_TRUE(Stored().isTilt) << "closing saves";
  EXPECT_TRUE(GameManager::instance().nextScene().empty());
  // With the window closed the key is free again and does what it does on the bare map: it asks
  // for Locations.
  press();
  EXPECT_EQ(GameManager::instance().nextScene(), "Locations");
}

}  // namespace

namespace {

// Adds nothing to its base; the name keeps the template's tests apart from those on the hand-built
// window.
class SettingsTemplateTest : public screens_testing::ScreensTest {};

TEST_F(SettingsTemplateTest, TheWindowHoldsEveryPartAndAFlagPerLanguage) {
  engine::SceneObject* root = world().Instantiate("CanvasSettings");
  ASSERT_NE(root, nullptr);
  auto* si = root->GetComponent<SettingsInspector>();
  ASSERT_NE(si, nullptr);
  for (auto* o : {&si->SettingsView, &si->SettingsPanel, &si->CreditsPanel, &si->LanguagePanel, &si->ControlsPanel,
                  &si->settingsCaption, &si->creditsCaption, &si->controlsCaption, &si->languageCaption, &si->ResetBtn,
                  &si->ResetBtnText, &si->ClearedBtnText, &si->ResetYesBtn, &si->ResetNoBtn, &si->GhostOnText,
                  &si->GhostOffText})
    EXPECT_TRUE(*o);
  for (auto* t : {&si->musicToggleUI, &si->soundToggleUI, &si->RightControlls, &si->LeftControlls, &si->TiltControlls,
                  &si->ExtraControlls})
    EXPECT_TRUE(*t);
  EXPECT_TRUE(si->languageFlag);
  EXPECT_TRUE(si->btnGDPR);
  EXPECT_FALSE(si->SettingsView->activeSelf()) << "closed until the gear is tapped";

  std::vector<std::string> flags;
  // The window is closed, so inactive children have to be included. The lists are compared in
  // order, so the buttons and flagSprites must follow the order of SupportedLanguages().
  for (auto* button : si->LanguagePanel->GetComponentsInChildren<SetLanguageButton>(true))
    flags.push_back(button->object().GetComponent<engine::UiImage>()->sprite);
  std::vector<std::string> codes;
  for (const auto& language : engine::Localization::Current().SupportedLanguages()) codes.push_back(language.code);
  EXPECT_EQ(flags, codes) << "a flag per language, named by its code";
  EXPECT_EQ(si->flagSprites, codes);
}

TEST_F(SettingsTemplateTest, EveryTextIsAKeyOfEveryLanguageAndEveryControlSoundsItsPush) {
  engine::SceneObject* root = world().Instantiate("CanvasSettings");
  ASSERT_NE(root, nullptr);
  auto* words = root->GetComponent<LocalizationObjectReferences>();
  ASSERT_NE(words, nullptr);
  // Texts that some key fills. Whatever is not in this set afterwards must be the fixed name.
  std::set<const engine::UiText*> keyed;
  const auto lang = engine::Content::root() / "lang";
  std::vector<nlohmann::json> tables;
  for (const auto& language : engine::Localization::Current().SupportedLanguages()) {
    std::ifstream in(lang / (language.code + ".json"));
    tables.push_back(nlohmann::json::parse(in));
  }
  // A fixed count, so adding or removing a language means changing this number too.
  ASSERT_EQ(tables.size(), 13u);
  for (const LocalizationPair& pair : words->Pairs) {
    ASSERT_TRUE(pair.UITextReference) << pair.StringKey;
    keyed.insert(pair.UITextReference.get());
    for (const auto& table : tables) EXPECT_TRUE(table.contains(pair.StringKey)) << pair.StringKey;
  }
  // Only the game's name stays as it is.
  for (auto* text : root->GetComponentsInChildren<engine::UiText>(true)) {
    if (!keyed.count(text)) {
      EXPECT_EQ(text->text, "GRAVELRUSH") << text->object().name();
    }
  }

  // The credits' tap area is no control.
  for (auto* button : root->GetComponentsInChildren<engine::Button>(true)) {
    if (button->object().name() != "Tap") {
      EXPECT_NE(button->object().GetComponent<PushBtn>(), nullptr) << button->object().name();
    }
  }
  for (auto* toggle : root->GetComponentsInChildren<engine::Toggle>(true))
    EXPECT_NE(toggle->object().GetComponent<PushBtn>(), nullptr) << toggle->object().name();
  // Flag buttons have their own component, so the loop over Button would not necessarily reach
  // them.
  for (auto* flag : root->GetComponentsInChildren<SetLanguageButton>(true))
    EXPECT_NE(flag->object().GetComponent<PushBtn>(), nullptr) << flag->object().name();
}

TEST_F(SettingsTemplateTest, TheFlagsAndTheLayoutButtonsWorkThroughTheWindow) {
  engine::SceneObject* root = world().Instantiate("CanvasSettings");
  RunFrames(1);
  auto* si = root->GetComponent<SettingsInspector>();
  root->transform().Find("Gear")->object().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(si->isOpen());
  si->ShowControlsSettings();
  // The layout toggle also carries a Button. The click goes to that Button, which changes the
  // setting, and the toggle then follows.
  si->TiltControlls->object().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(ProgressManager::settings().isTilt);
  EXPECT_TRUE(si->TiltControlls->isOn());
  EXPECT_FALSE(si->LeftControlls->isOn());
  // Leaves the controls panel first; the language panel is opened from the main one.
  si->OnBackBtnClick();
  si->OnLanguageButton();
  EXPECT_TRUE(si->LanguagePanel->activeSelf());
  // Find is tested before use, so a missing flag fails at the ASSERT below and does not crash.
  engine::SceneObject* german = si->LanguagePanel->transform().Find("de-DE") ? &si->LanguagePanel->transform().Find("de-DE")->object() : nullptr;
  ASSERT_NE(german, nullptr);
  RunFrames(1);  // the flags start
  engine::PointerEventData tap{};
  german->GetComponent<SetLanguageButton>()->OnPointerClick(tap);
  EXPECT_EQ(LocalizationManagerGRX::instance().currentlyLanguageCode(), "de-DE");
  EXPECT_EQ(si->languageFlag->sprite, "de-DE");
}

}  // namespace

namespace {

// The window on the level map, driven as a player would through an input script on a copy of the
// returning player's saves.
class SettingsOnTheMapTest : public map_testing::MapTest {
 protected:
  SettingsOnTheMapTest() {
    UseSaves("data/returning-player");
  }
  /// Runs the map under the script for `frames` frames, or until `until` has loaded.
  void Play(const char* input, int frames, const std::string& until = "") {
    ResetWorld();
    // The script is set before the scene loads, so it covers the map from its first frame. A
    // failed ASSERT returns from Play only; the calling test goes on.
    ASSERT_TRUE(PlayScript(input));
    LoadScene("Levels");
    // frames is the upper limit. With until empty all of them run; with "Locations" and 900 the
    // loop ends as soon as that scene is active.
    for (int frame = 0; frame < frames && (until.empty() || world().activeSceneName() != until); ++frame) RunFrames(1);
    StopScript();
  }
};

TEST_F(SettingsOnTheMapTest, TheMapsWindowsCoverTheGearAndTakeItsTaps) {
  Play("settings-under-windows.txt", 260);
  auto* si = world().FindObjectOfType<SettingsInspector>();
  ASSERT_NE(si, nullptr);
  auto* challenges = world().FindObjectOfType<ChallengesController>(true);
  ASSERT_NE(challenges, nullptr);
  // If the panel had not opened, a closed settings window would say nothing about what covers the
  // gear.
  ASSERT_TRUE(challenges->object().activeInHierarchy()) << "the panel opened";
  EXPECT_FALSE(si->isOpen()) << "the gear is under the challenges panel";

  // A window of the map's own layer (the tournament list) covers it as well.
  ResetWorld();
  // Play cannot be used here, since the list has to be opened between frames: 60 frames run first,
  // then 80 with the list on top. The script's tap on the gear must fall within those 80 for the
  // check to mean anything.
  ASSERT_TRUE(PlayScript("settings-open.txt"));
  LoadScene("Levels");
  RunFrames(60);
  auto* windows = world().FindObjectOfType<GalleryCanvasViewWindows>();
  ASSERT_NE(windows, nullptr);
  windows->TurniresPanel->SetActive(true);
  RunFrames(80);
  StopScript();
  // Looked up again, because ResetWorld has ended the window found in the first half.
  si = world().FindObjectOfType<SettingsInspector>();
  EXPECT_FALSE(si->isOpen()) << "the gear is under the tournament list";
  EXPECT_TRUE(windows->TurniresPanel->activeInHierarchy());
}

TEST_F(SettingsOnTheMapTest, ALanguageChangeReachesEveryCaptionOfTheMapAtOnce) {
  ResetWorld();
  LoadScene("Levels");
  RunFrames(60);
  auto* windows = world().FindObjectOfType<GalleryCanvasViewWindows>();
  ASSERT_NE(windows, nullptr);
  const std::pair<const char*, const char*> captions[] = {
      {"Side/Tournament/Label", "TOURNAMENT"}, {"TopBar/DailyBonus/Label", "DAILY BONUS"}, {"TopBar/Challenges/Label", "CHALLENGES"}};
  auto text = [&](const char* path) -> engine::UiText& {
    engine::Transform* at = windows->transform().Find(path);
    EXPECT_NE(at, nullptr) << path;
    return *at->object().GetComponent<engine::UiText>();
  };
  for (const auto& [path, key] : captions) EXPECT_EQ(text(path).text, key);

  world().FindObjectOfType<SettingsInspector>()->OnLanguageChanged("ru-RU");
  const engine::Localization::Table& russian = engine::Localization::Current().CurrentTable();
  // No frame runs between the change and these checks, so the captions must be rewritten inside
  // OnLanguageChanged. The count() check comes first because at() throws on a missing key.
  for (const auto& [path, key] : captions) {
    ASSERT_TRUE(russian.count(key)) << key;
    EXPECT_EQ(text(path).text, russian.at(key)) << path;
  }
}

TEST_F(SettingsOnTheMapTest, TheGearOpensTheWindowAndThreeBackPressesLeaveItsPanelItAndTheMap) {
  Play("settings-back.txt", 900, "Locations");
  EXPECT_EQ(world().activeSceneName(), "Locations");
  EXPECT_TRUE(log().Contains("scene loaded: Locations"));
  Reload();
  EXPECT_TRUE(ProgressManager::settings().isTilt) << "saved when the window closed";

  // A second world on the same saves: the tilt layout can only come from the store.
  Play("settings-reopen.txt", 200);
  auto* si = world().FindObjectOfType<SettingsInspector>();
  ASSERT_NE(si, nullptr);
  ASSERT_TRUE(si->ControlsPanel->activeInHierarchy());
  EXPECT_TRUE(si->TiltControlls->isOn());
  EXPECT_FALSE(si->LeftControlls->isOn());
  EXPECT_FALSE(si->RightControlls->isOn());
  EXPECT_FALSE(si->ExtraControlls->isOn());
}

// The social login on the map: the map's first-login flag comes from the account stored before
// the login, a login that the desktop's setting lets through links its account, and the window
// goes back either way; erasing all progress makes the next login a first one again.
TEST_F(SettingsOnTheMapTest, TheSocialLoginLinksTheSettingsAccountAndTheResetMakesTheNextLoginAFirst) {
  ResetWorld();
  LoadScene("Levels");
  RunFrames(2);
  auto* si = world().FindObjectOfType<SettingsInspector>(true);
  auto* windows = world().FindObjectOfType<GalleryCanvasViewWindows>(true);
  ASSERT_NE(si, nullptr);
  ASSERT_NE(windows, nullptr);
  ProgressManager::facebook().p_fb_id.reset();
  // Install returns the login it replaces. It is kept and put back at the end, since the installed
  // login is not tied to this fixture.
  auto restore = engine::SocialLogin::Install(std::make_shared<engine::DesktopSocialLogin>());

  struct Case {
    const char* account;  // the desktop's setting; "" for none
    bool firstLogin;      // the map's flag after the login
    const char* stored;   // the account stored after it
  };
  // The rows build on each other. With no account the login links nothing. player-7 then finds
  // nothing stored, so the flag is true and the account is saved. player-8 finds player-7 stored,
  // so the flag is false, yet the new account replaces the old.
  for (const Case& c : {Case{"", true, ""}, Case{"player-7", true, "player-7"}, Case{"player-8", false, "player-8"}}) {
    SCOPED_TRACE(c.account);
    engine::SocialLogin::Install(std::make_shared<engine::DesktopSocialLogin>(c.account));
    si->ShowSettingsView();
    si->FacebookLogInLogOut();
    EXPECT_EQ(windows->isFirstFbLogin, c.firstLogin);
    EXPECT_EQ(ProgressManager::facebook().fb_id().value_or(""), c.stored);
    EXPECT_FALSE(si->SettingsView->activeSelf()) << "back closes the window whatever the login said";
  }

  // Set by hand so that the true below can only come from the reset.
  windows->isFirstFbLogin = false;
  si->OnResetYesBtnClick();
  EXPECT_TRUE(windows->isFirstFbLogin) << "the erased progress has no account";
  engine::SocialLogin::Install(restore);
}

}  // namespace
