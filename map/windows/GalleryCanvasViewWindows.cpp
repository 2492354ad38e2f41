/*
 * Keeps the map's top bar, tournament list and social panels in step with the game state. Creation
 * and enabling prepare the upgrade marker and may bring up a prompt or the wheel, and each frame
 * copies fuel and coins into their texts. Init ties the buttons to the levels controller and
 * starts the wheel countdown, while buttons bound in the scene arrive by name through OnMessage. A
 * tournament race is handed over through ProgressManager: car, level and pack are written there
 * before GameManager loads the scene.
 */
#include "map/windows/GalleryCanvasViewWindows.h"

#include <algorithm>
#include <string>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/flow/Utilities.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "core/progress/UpgragesChecker.h"
#include "core/settings/PriceConfig.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "map/rateus/RateUs.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(GalleryCanvasViewWindows);

namespace {

constexpr const char* kMissingReference = "Not all object all references!!!";

// An unset or destroyed reference is skipped, so callers can name optional objects without testing
// them.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }

// With logMissing an absent button leaves a line in the log; without it the button counts as
// optional and is passed over silently.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> tap, bool logMissing) {
  if (button) button->onClick.AddListener(std::move(tap));
  else if (logMissing) engine::Log::Info(kMissingReference);
}

// The search resumes behind the inserted text, so a replacement that itself holds a star cannot
// loop forever. In "Need * cups" with "12" the star is at 5 and the next search starts at 7.
std::string ReplaceStars(std::string text, const std::string& by) {
  for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + by.size())) text.replace(at, 1, by);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- life

void GalleryCanvasViewWindows::OnCreate() {
  // Taken before the first frame so that OnFrame refreshes the marker only after the coins have
  // really changed.
  pCurrency = ProgressManager::game().currency;
  RefreshUpgradeMarker();
  const PriceConfig::Facebook& facebook = PriceConfig::instance().facebook;
  if (fb_rewardText) {
    fb_rewardText->SetText(facebook.amountPrefix + engine::Text::FormatInt(facebook.FirstLoginReward));
    // The reward amount is written, but the object around it starts hidden.
    if (engine::Transform* parent = fb_rewardText->object().transform().parent()) parent->object().SetActive(false);
  }
  Show(fb_LoginPanel, false);
  // The prompt is held back while the fbNewObj panel is showing; an unset panel counts as not
  // showing.
  if (!Shown(fbNewObj) && RateUs::previousSuccessLevelAndFirstWin) RateUs::RateApp(15);
}

void GalleryCanvasViewWindows::OnEnable() {
  if (globalBtn) globalBtn->SetActive(ProgressManager::levels().Pack(1).Level(6).isOpen);
  // A player for whom no free spin was ever recorded reads the earliest date and is not shown the
  // wheel here.
  lastFreeSpin = FortuneView::ReadStamp(FortuneView::kFreeSpinKey);
  // The empty stamp has to be ruled out first: counted from the earliest date, the elapsed seconds
  // would pass the waiting time as well.
  if (lastFreeSpin != engine::DateTime{} &&
      engine::Clock::Now().SecondsSince(lastFreeSpin) >= PriceConfig::instance().timers.freeFortune)
    Fortune::Show(nullptr);
}

void GalleryCanvasViewWindows::OnFrame() {
  const ProgressManager::Game& game = ProgressManager::game();
  if (txtFuel) {
    bool infinity = false;
    // With infinite fuel the number gives way to the infinity sign. Both objects are switched only
    // when their state differs, not on every frame.
    if (!game.isInfinite) {
      txtFuel->SetText(engine::Text::FormatInt(GameEnergyLogic::instance().Energy()));
    } else {
      if (txtFuel->object().activeSelf()) txtFuel->object().SetActive(false);
      infinity = true;
    }
    if (fuelInfinity && fuelInfinity->activeSelf() != infinity) fuelInfinity->SetActive(infinity);
  }
  if (txtCoins) txtCoins->SetText(engine::Text::FormatInt(game.currency));
  // Looking for an affordable upgrade is tied to a change of the coin count, which spares the
  // check on the other frames.
  if (game.currency != pCurrency) {
    pCurrency = game.currency;
    RefreshUpgradeMarker();
  }
}

void GalleryCanvasViewWindows::RefreshUpgradeMarker() {
  if (animatorCarShopUpgAvailable)
    animatorCarShopUpgAvailable->object().SetActive(UpgragesChecker::IsAnyUpgradeAvailable(-1, false));
}

// Closes the two message windows only; the tournament list stays as it is.
void GalleryCanvasViewWindows::HideWindows() {
  Show(NoCupsPanel, false);
  Show(TurnireOpenedWindow, false);
}

// Call it once per layer: every call adds the tap listeners again and starts another countdown
// routine. The controller is not owned here.
void GalleryCanvasViewWindows::Init(ILevelsController& cont) {
  HideWindows();
  if (cupsCountText) cupsCountText->SetText("");
  if (starsCountText) starsCountText->SetText("");
  controller_ = &cont;
  // A raw pointer cannot tell that its target was destroyed, so a controller that is also a
  // component is watched through a reference. The flag remembers that there was such a reference,
  // because an empty one could otherwise mean either a destroyed component or a controller that
  // never was one.
  controllerComponent_ = dynamic_cast<engine::Component*>(&cont);
  controllerIsComponent_ = static_cast<bool>(controllerComponent_);

  // The handlers hold a reference instead of a bare this, so a tap that comes after the layer is
  // destroyed does nothing.
  engine::Ref<GalleryCanvasViewWindows> self(this);
  Bind(BackButton, [self] {
    if (!self) return;
    // The controller is called if its component is still alive or if it never was a component.
    // Otherwise the tap only logs.
    if (self->controller_ && (self->controllerComponent_ || !self->controllerIsComponent_)) self->controller_->OnBackClick();
    else engine::Log::Info("controller is not inited");
  }, true);
  Bind(CloseNoCupsButton, [self] {
    if (!self) return;
    self->HideWindows();
    Audio::PlayAsync("btn_push");
  }, true);
  Bind(TurnireButton, [self] { if (self) self->ShowTurnires(); }, true);
  Bind(TurnireExitButton, [self] { if (self) self->HideTurnires(); }, true);
  Bind(btnLeaderboard, [] { GameCenterWrapper::LeaderboardUIShow(); }, false);
  Bind(btnAchievements, [] { GameCenterWrapper::AchievementsShow(); }, false);
  Bind(btnFortune, [] { Fortune::Show(nullptr); }, false);
  StartRoutine(FortuneCountdown());
  // The top bar's way to the car selection clears this flag too, whereas leaving through the
  // briefing sets it.
  ProgressManager::game().activeLevelSelected = false;
}

// The button is bound once, then the countdown is refreshed once per frame without end. The frame
// wait inside the loop is what gives control back to the engine.
engine::Routine GalleryCanvasViewWindows::FortuneCountdown() {
  if (btnFortune) wheelButton_.Bind(btnFortune->object());
  while (true) {
    wheelButton_.Update(fortuneTimer.get());
    co_await engine::NextFrame{};
  }
}

void GalleryCanvasViewWindows::SetCupsStar(const std::string& cupsText, const std::string& starText) {
  if (cupsCountText) cupsCountText->SetText(cupsText);
  else engine::Log::Info(kMissingReference);
  if (starsCountText) starsCountText->SetText(starText);
  else engine::Log::Info(kMissingReference);
}

// Other message windows are closed first so that only one is open. The win window comes on top of
// it only when the bonus car has been granted.
void GalleryCanvasViewWindows::ShowTurnireOpened() {
  HideWindows();
  Show(TurnireOpenedWindow, true);
  if (ProgressManager::game().BonusCarAdded) Show(TurnireWinWindow, true);
}

void GalleryCanvasViewWindows::ShowNoCups(const std::string& _needCups) {
  HideWindows();
  Show(NoCupsPanel, true);
  if (!NoCupsText) return;
  // The first call saves the text with its stars, since SetText overwrites them. For "Need *
  // cups", a call with "5" and a later one with "8" both start from the saved text; without it the
  // second would find no star to replace.
  if (!originText) originText = NoCupsText->text;
  NoCupsText->SetText(ReplaceStars(*originText, _needCups));
}

void GalleryCanvasViewWindows::btnCarShopClick() {
  ProgressManager::game().activeLevelSelected = false;
  GameManager::instance().LoadLevel("CarSelect", false);
}

// The address of the layer's own pointer is passed, so a window controller made on first use stays
// owned by the layer and serves later openings.
engine::Routine GalleryCanvasViewWindows::LoadBuyCanvasWindow(bool isCoins) {
  return shopWindow_.LoadAndShow(&_shopWindowModel, isCoins, nullptr);
}

// ---------------------------------------------------------------- the tournament list

void GalleryCanvasViewWindows::ShowTurnires() {
  Show(TurniresPanel, true);
  // The taps are attached at the first opening only; attaching them at each one would make a
  // single tap start the level several times.
  if (TurnireInited) return;
  AttachTurnireBtns();
  TurnireInited = true;
}

void GalleryCanvasViewWindows::HideTurnires() { Show(TurniresPanel, false); }

void GalleryCanvasViewWindows::AttachTurnireBtns() {
  engine::Ref<GalleryCanvasViewWindows> self(this);
  // Names count from 0 and labels from 1: element 2 is named "2", reads "3" and starts level 3. An
  // empty element is skipped but keeps its number, so the buttons after it do not shift.
  for (size_t i = 0; i < TurnireLVLButtons.size(); ++i) {
    engine::Button* button = TurnireLVLButtons[i].get();
    if (!button) continue;
    button->object().SetName(engine::Text::FormatInt(static_cast<long long>(i)));
    if (auto* label = button->object().GetComponentInChildren<engine::UiText>(true))
      label->SetText(engine::Text::FormatInt(static_cast<long long>(i + 1)));
    engine::Ref<engine::Button> ref(button);
    // A tap reads its level from the button's object name (element i is named i), not from its
    // place in the list.
    button->onClick.AddListener([self, ref] {
      if (!self || !ref) return;
      // A name that does not parse as a number makes the tap do nothing.
      if (auto index = engine::Text::ParseInt(ref->object().name())) self->Loadlevel(static_cast<int>(*index) + 1);
    });
  }
}

void GalleryCanvasViewWindows::Loadlevel(int levelnum) {
  engine::Log::Info(engine::Text::FormatInt(levelnum));
  ProgressManager::game().activeCar = 4;
  ProgressManager::Levels& levels = ProgressManager::levels();
  // The level is stored in eight bits, so levelnum has to lie between 0 and 255.
  levels.active_level = static_cast<uint8_t>(levelnum);
  levels.isTurnire = true;
  levels.active_pack = kTournamentPack;
  // Like every race from the map, no challenge race.
  ProgressManager::settings().chalengesStart = false;
  // The scene is named after the entry's base level, which need not equal the level number, so no
  // race can be loaded without an entry.
  const std::optional<LevelData> entry = FindLevelEntry(5, levelnum);
  if (!entry) {
    engine::Log::Error("LevelData has no entry of pack 5 level " + engine::Text::FormatInt(levelnum));
    return;
  }
  GameManager::instance().LoadLevel(LevelSceneName(5, entry->baseLevel), true);
}

// ---------------------------------------------------------------- the social panels

void GalleryCanvasViewWindows::Login() {
  // Only notes whether an account id is already stored. OnLogged later picks its panel by this
  // flag, so this has to run before it.
  const auto& id = ProgressManager::facebook().fb_id();
  isFirstFbLogin = !id || id->empty();
}

void GalleryCanvasViewWindows::FbLoginClick() {
  const auto& id = ProgressManager::facebook().fb_id();
  if (id && !id->empty()) Login();
}

// A failed login leaves every panel untouched. A successful one hides the login offers, shows one
// of two confirmations and closes the wheel.
void GalleryCanvasViewWindows::OnLogged(bool success) {
  if (!success) return;
  Show(fbNewObj, false);
  Show(fb_LoginPanel, false);
  Show(fb_btnLogin, false);
  Show(fb_btnLoginReward, false);
  Show(isFirstFbLogin ? fbNewObjConnected : fb_ConnectionSuccess, true);
  Fortune::CloseAndDestroy();
}

void GalleryCanvasViewWindows::ShowBeatWindow(const std::string& myTexture, const std::string& friendText, int meScore,
                                              int frScore) {
  // Levels run from 1 to 100 within a pack, which is why 101 is subtracted before dividing. Score
  // 305 gives 204 / 100 + 1 = pack 3, level 5; score 200 gives 99 / 100 + 1 = pack 1, level 100.
  // Scores up to 100 belong to pack 0.
  auto split = [](int score, int& pack, int& level) {
    if (score > 100) {
      pack = (score - 101) / 100 + 1;
      level = score - 100 * pack;
    } else {
      pack = 0;
      level = score;
    }
  };
  int myPack = 0, myLevel = 0, frPack = 0, frLevel = 0;
  split(meScore, myPack, myLevel);
  split(frScore, frPack, frLevel);
  // Tournament scores are not compared, and a friend's score below 1 names no level; in these
  // cases the window stays closed.
  if (IsTournament(myPack) || IsTournament(frPack) || frLevel < 1 || !fb_beatFriend) return;
  engine::Transform& window = fb_beatFriend->transform();
  // Children are looked up by path, and one that is missing or lacks the component is left out
  // without stopping the rest.
  auto texture = [&window](const char* path, const std::string& name) {
    if (engine::Transform* t = window.Find(path))
      if (auto* raw = t->object().GetComponent<engine::RawImage>()) raw->textureName = name;
  };
  auto number = [&window](const char* path, int value) {
    if (engine::Transform* t = window.Find(path))
      if (auto* text = t->object().GetComponent<engine::UiText>()) text->SetText(engine::Text::FormatInt(value));
  };
  texture("Frame_me/Avatar_me", myTexture);
  texture("Frame_friend/avatar_friend", friendText);
  number("level_me", Utilities::LevelNumberGlobal(myLevel, myPack));
  number("level_friend", Utilities::LevelNumberGlobal(frLevel, frPack));
  fb_beatFriend->SetActive(true);
}

void GalleryCanvasViewWindows::FacebookShare() {
  // The state must be set before the routine starts, because its loop ends as soon as the state is
  // not Processing.
  fbPostState = FBPostState::Processing;
  StartRoutine(WaitForPost());
}

engine::Routine GalleryCanvasViewWindows::WaitForPost() {
  Show(loadingObj, true);
  float waited = 0;
  // Ends when OnPostComplete changes the state or after five seconds, whichever comes first.
  // Unscaled time is counted, so a slowed or stopped game clock does not prolong the wait.
  while (fbPostState == FBPostState::Processing && waited < 5) {
    co_await engine::NextFrame{};
    waited += engine::Time::unscaledDeltaTime();
  }
  Show(fb_beatFriend, false);
  Show(loadingObj, false);
}

// Ending the state releases the waiting routine at its next check, on failure as well. Only
// success pays the five fuel.
void GalleryCanvasViewWindows::OnPostComplete(bool success) {
  fbPostState = FBPostState::Ended;
  if (!success) return;
  Show(fb_beatFriend, false);
  Audio::PlayAsync("fuel");
  GameEnergyLogic::instance().AddFuel(5);
}

// ---------------------------------------------------------------- the scene's bindings

bool GalleryCanvasViewWindows::OnMessage(std::string_view message, const std::any& argument) {
  // The pointer form of any_cast yields null for an argument of another type instead of throwing.
  // Only the exact string "true" counts as yes; a missing argument or "True" counts as no.
  const std::string* text = std::any_cast<std::string>(&argument);
  const bool yes = text && *text == "true";
  if (message == "btnShopClick") btnShopClick();
  else if (message == "btnShopClick2") btnShopClick2(yes);
  else if (message == "btnCarShopClick") btnCarShopClick();
  else if (message == "ShowTurnires") ShowTurnires();
  else if (message == "HideTurnires") HideTurnires();
  else if (message == "ToDoLoadLevel") ToDoLoadLevel();
  else if (message == "ToDoCarShop") ToDoCarShop(yes);
  else if (message == "CloseToDoList") CloseToDoList();
  else if (message == "CloseNoCups") {
    HideWindows();
    Audio::PlayAsync("btn_push");
  } else return false;
  // True tells the caller that the name was known; an unknown name returns false and does nothing.
  return true;
}
