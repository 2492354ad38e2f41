/*
 * Drives the race's windows from one canvas: it chooses which pictures, texts and buttons show
 * before the race, on pause and at the result, and runs the waits and coin counts as routines.
 * Init stores the pack and mission kind and binds the buttons; the pre-race step reads both values
 * later. Each of the three windows clears the earlier ones through HideWindows before it fills
 * itself from the saved progress and the localizator. Presses go through one binding table to
 * InterfaceModel. Video answers and animation ends come back as callbacks, which hold a Ref to the
 * canvas and test it first, because the canvas may be gone by then.
 */
#include "screens/racewindows/CanvasWindows.h"

#include <algorithm>
#include <charconv>

#include "core/Saturating.h"
#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/lang/interfacesLocalizator.h"
#include "core/progress/LevelBooster.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/RunningChallenge.h"
#include "core/progress/StoredStamp.h"
#include "core/progress/Tournament.h"
#include "core/settings/PriceConfig.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "race/RaceManager.h"
#include "screens/hud/InterfaceModel.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/ads/AdsController.h"
#include "services/analytics/AnalyticsManager.h"

ENGINE_REGISTER_COMPONENT(CanvasWindows);

namespace {

using GS = GameManager::gameState;
using Mission = SerializableClasses::LevelData::Mission;
using Images = CanvasWindows::RaceMissionImages;

// Filled by instance() and released in OnDestroy. live() asks it only while a world exists.
constinit SceneInstance<CanvasWindows> theCanvas;

// Opening plays this state forward and closing plays the same state in reverse, so both directions
// depend on this one name.
constexpr const char* kBoosterState = "BoosterWindowAnim";

// An empty reference is skipped, so a template that leaves a field unset loses that element and
// nothing else. The other small helpers here follow the same rule.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Switches the whole object the widget sits on, not just the component. For a Ref to a SceneObject
// both overloads match equally well and the plain function wins, so this one serves the component
// types.
template <class W>
void SetActive(const engine::Ref<W>& widget, bool active) {
  if (widget) widget->object().SetActive(active);
}

/// The object that holds a text (a line of a window with its icon), shown or hidden as one.
void SetParentActive(const engine::Ref<engine::UiText>& text, bool active) {
  if (!text) return;
  if (engine::Transform* parent = text->transform().parent()) parent->object().SetActive(active);
}

void SetText(const engine::Ref<engine::UiText>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

/// The caption inside a button.
void SetButtonText(const engine::Ref<engine::Button>& button, std::string value) {
  if (!button) return;
  if (auto* text = button->object().GetComponentInChildren<engine::UiText>(true)) text->SetText(std::move(value));
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again and the loop ends. The pattern must not be empty: an empty one is found at every
// position and the loop would not stop.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

/// The seven pictures that stand for one mission kind each.
std::vector<engine::Ref<engine::SceneObject>*> SinglePictures(Images& images) {
  // These point into the given set and are valid only as long as it is. Boss is left out because
  // it is a list by pack, so callers that must hide it do so themselves.
  return {&images.Coins, &images.Flips, &images.Kills, &images.Place, &images.Time, &images.Ram, &images.Obstacles};
}

void HideAllPictures(Images& images) {
  for (auto* picture : SinglePictures(images)) SetActive(*picture, false);
  for (auto& boss : images.Boss) SetActive(boss, false);
}

// Packs and levels count from 1. The very first level gets neither the booster offer before the
// race nor the video bonus after it.
bool IsFirstLevel() {
  auto& levels = ProgressManager::levels();
  return levels.active_pack == 1 && levels.active_level == 1;
}

/// One of the ten window buttons: what it does before it hands over to the controller.
struct Binding {
  // A pointer to member, not a button: the table is built once at compile time, and Init applies
  // each entry to its own canvas.
  engine::Ref<engine::Button> CanvasWindows::*button;
  bool hideBanner;
  bool interstitial;
  const char* sound;
  void (InterfaceModel::*handler)();
};

// The click handlers keep references to these entries, so the table must stay in static storage.
// The two ADS restart buttons call the same handler as the plain ones but leave the banner alone
// and show no interstitial.
constexpr Binding kBindings[] = {
    {&CanvasWindows::ToDoLevels, false, true, nullptr, &InterfaceModel::OnClickButtonCommonLeft},
    {&CanvasWindows::ToDoResume, false, false, "screen_off", &InterfaceModel::OnClickButtonCommonRight},
    {&CanvasWindows::Pauseresume, true, true, "screen_off", &InterfaceModel::OnClickButtonCommonRight},
    {&CanvasWindows::PauseRestert, true, true, nullptr, &InterfaceModel::OnButtonRestartClick},
    {&CanvasWindows::PauseRestertADS, false, false, nullptr, &InterfaceModel::OnButtonRestartClick},
    {&CanvasWindows::PauseLevels, true, true, nullptr, &InterfaceModel::OnClickButtonCommonLeft},
    {&CanvasWindows::ResultRestart, true, true, nullptr, &InterfaceModel::OnButtonRestartClick},
    {&CanvasWindows::ResultRestartADS, false, false, nullptr, &InterfaceModel::OnButtonRestartClick},
    {&CanvasWindows::ResultResume, true, true, nullptr, &InterfaceModel::OnClickButtonCommonRight},
    {&CanvasWindows::ResultResumeChallengs, true, true, nullptr, &InterfaceModel::OnClickButtonCommonRight},
};

/// The press of a window button. The same function serves every canvas of the run.
void Press(const Binding& b) {
  if (b.hideBanner) KTR::AdsController::HideBanner();
  if (b.interstitial) KTR::AdsController::ShowInterstitial();
  if (b.sound) Audio::PlayAsync(b.sound);
  // The controller is looked up at the press, not at binding, so no handler holds a pointer to an
  // old one. Without a controller the press ends here, after its ads and sound.
  if (InterfaceModel* model = InterfaceModel::instance()) (model->*b.handler)();
}

}  // namespace

// ---------------------------------------------------------------- the canvas

CanvasWindows* CanvasWindows::live() { return engine::World::CurrentOrNull() ? theCanvas.Find() : nullptr; }

CanvasWindows& CanvasWindows::instance() {
  if (CanvasWindows* canvas = live()) return *canvas;
  engine::World& world = engine::World::Current();
  CanvasWindows* made = nullptr;
  if (engine::SceneObject* object = world.Instantiate("CanvasWindow")) made = object->GetComponent<CanvasWindows>();
  if (!made) {
    // Without its template the race still runs: an empty canvas answers every call.
    engine::Log::Error("CanvasWindows: the template \"CanvasWindow\" is missing or has no CanvasWindows");
    made = world.CreateObject("CanvasWindow").AddComponent<CanvasWindows>();
  }
  // Reached by the template's canvas and by the empty stand-by alike, so the next call finds this
  // one instead of making another.
  theCanvas.Take(*made);
  return *made;
}

void CanvasWindows::OnDestroy() { theCanvas.Release(*this); }

void CanvasWindows::Init(int currentLoc, int rt) {
  CurrentLocation = currentLoc;
  CurrentRaceTipe = rt;
  // A repeated Init refreshes the pack and mission above but adds no second set of handlers; with
  // two, one press would run its action twice.
  if (bound_) return;
  bound_ = true;
  for (const Binding& b : kBindings)
    if (engine::Button* button = (this->*b.button).get()) button->onClick.Add([&b] { Press(b); });
}

// A missing localizator and an unknown key both give an empty string, so callers can pass the
// result straight to a text.
std::string CanvasWindows::Word(const std::string& key) const {
  if (!Localizator) return {};
  return Localizator->GetWord(key).value_or("");
}

// The argument is ignored. False tells the sender that the message was not one of the three
// handled here.
bool CanvasWindows::OnMessage(std::string_view message, const std::any&) {
  if (message == "Watch") ShowBoosterVideo();
  else if (message == "Close") HideBoosterVideoAd();
  else if (message == "VideoAd") VideoAdClicked();
  else return false;
  return true;
}

void CanvasWindows::HideWindows() {
  SetActive(LocationText, false);
  SetActive(DefaultWindow, false);
  SetActive(ToDoWindow, false);
  SetActive(PauseWindow, false);
  SetActive(ResultWindow, false);
  HideBoosterVideoAd();
}

// The delayed variant leaves the level label and the booster offer as they are.
engine::Routine CanvasWindows::HideWindowsEnum() {
  co_await engine::WaitSeconds{1.5f};
  SetActive(DefaultWindow, false);
  SetActive(ToDoWindow, false);
  SetActive(PauseWindow, false);
  SetActive(ResultWindow, false);
}

void CanvasWindows::OnLevels() { GameManager::instance().LoadLevel("Levels", true); }

// ---------------------------------------------------------------- the pre-race step

void CanvasWindows::ShowToDo(bool, bool, const std::string&, int) {
  // Dropping an earlier step that is still waiting keeps two of them from both reaching the start
  // of the race.
  preRace_.Stop();
  preRace_ = StartRoutine(PreRace());
}

engine::Routine CanvasWindows::PreRace() {
  co_await engine::WaitFrames{kPreRaceFrames};
  // The back key may have started the countdown meanwhile; the step then has nothing left to do.
  if (GameManager::instance().currentState != GS::ToDoList) co_return;
  HideWindows();
  SetLocationImage();
  auto& settings = ProgressManager::settings();
  // A challenge shows the picture of what it counts instead of the level's own mission, so the
  // single pictures of both sets go off first.
  if (settings.chalengesStart) {
    for (Images* images : {&MissionImages, &MissionImagesNEW})
      for (auto* picture : SinglePictures(*images)) SetActive(*picture, false);
    if (const std::optional<ChallengeCounter> counter = ChallengeCounterOf(settings)) {
      // The counter's numeric value is the index: 0 shows Coins, 1 Place, 2 Flips and 3 Kills. A
      // new or reordered counter value needs the same change here, or the index picks the wrong
      // picture or runs past the end.
      engine::Ref<engine::SceneObject>* byCounter[] = {&MissionImages.Coins, &MissionImages.Place, &MissionImages.Flips,
                                                       &MissionImages.Kills};
      SetActive(*byCounter[static_cast<int>(*counter)], true);
    }
  } else {
    SetMissionImage();
  }
  auto& levels = ProgressManager::levels();
  // After a lost attempt the routine ends with the offer on screen and the countdown not started.
  // The start then comes from the end of the offer's closing animation, in HideBoosterVideoAd.
  if (!IsFirstLevel() && LevelBooster::IsPreviousLost(levels.active_pack, levels.active_level)) {
    OpenBoosterOffer();
    co_return;
  }
  if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonStartClick();
}

void CanvasWindows::SetLocationImage() {
  // Pack numbers start at 1 and list positions at 0, so pack 3 lights element 2, and 0 lights
  // none. The limited value is written back to the field, so SetMissionImage, which runs after
  // this, sees it too.
  CurrentLocation = std::clamp(CurrentLocation, 0, static_cast<int>(LocationsImages.size()));
  for (size_t i = 0; i < LocationsImages.size(); ++i)
    SetActive(LocationsImages[i], CurrentLocation == static_cast<int>(i) + 1);
}

void CanvasWindows::SetMissionImage() {
  HideAllPictures(MissionImages);
  HideAllPictures(MissionImagesNEW);
  // The set follows the pack given to Init, not the active pack in the saved progress.
  const bool tournament = IsTournament(CurrentLocation);
  Images& images = tournament ? MissionImagesNEW : MissionImages;
  engine::Ref<engine::SceneObject>* picture = nullptr;
  // A kind without a case, like Demolisher, leaves the pointer null, and no picture is shown.
  switch (static_cast<Mission>(CurrentRaceTipe)) {
    case Mission::Coins: picture = &images.Coins; break;
    case Mission::Kills: picture = &images.Kills; break;
    case Mission::Flips: picture = &images.Flips; break;
    case Mission::Time: picture = &images.Time; break;
    case Mission::KillBoss: {
      // A pack without a boss picture shows none.
      const int index = tournament ? 0 : CurrentLocation;
      // Boss pictures are indexed by the pack number itself, unlike LocationsImages: pack 3 uses
      // element 3, and element 0 serves the tournament. The bounds check covers packs beyond the
      // list.
      if (index >= 0 && static_cast<size_t>(index) < images.Boss.size()) picture = &images.Boss[index];
      break;
    }
    case Mission::Demolisher: break;
    case Mission::Place: picture = &images.Place; break;
    case Mission::Ram: picture = &images.Ram; break;
    case Mission::Obstacles: picture = &images.Obstacles; break;
  }
  if (picture) SetActive(*picture, true);
}

// ---------------------------------------------------------------- the booster offer

bool CanvasWindows::boosterOfferOpen() const {
  // The panel's active flag is the state itself. It is cleared when the closing animation has
  // finished, so the offer still counts as open while it closes.
  return watchAdBoosterAnimator && watchAdBoosterAnimator->object().activeSelf();
}

void CanvasWindows::OpenBoosterOffer() {
  if (!watchAdBoosterAnimator) return;
  engine::legacy::WindowAnimation::Play(*watchAdBoosterAnimator, kBoosterState, engine::legacy::Direction::Forward,
                                        engine::legacy::EnableCondition::EnableThenPlay);
}

void CanvasWindows::ShowBoosterVideo() {
  InterfaceModel* model = InterfaceModel::instance();
  if (!model) return;
  // Set before the video is asked for, because both AddBoosterInSeconds and
  // VeskVideoIsNotAvailable read this mark to tell a booster video from another one.
  model->pVideoAd = InterfaceModel::VideoAdType::Booster;
  engine::Ref<CanvasWindows> self = this;
  GameManager::instance().ShowVeskVideo(false, [self](bool earned) {
    if (self) self->AddBoosterInSeconds(earned);
  });
}

void CanvasWindows::AddBoosterInSeconds(bool a) {
  if (!a) return;
  HideBoosterVideoAd();
  InterfaceModel* model = InterfaceModel::instance();
  // The offer closes for any earned video, but the rockets need the Booster mark. It is set back
  // to Default below, so a second answer to the same video grants nothing more.
  if (!model || model->pVideoAd != InterfaceModel::VideoAdType::Booster) return;
  if (RaceManager* race = RaceManager::instance()) race->AddBoost(Boosts::enBoost::Rocket, 3, nullptr);
  AnalyticsManager::LogEvent("video", "ads_watched", "booster_rocket", -1);
  model->pVideoAd = InterfaceModel::VideoAdType::Default;
  ProgressManager::game().useBoosterVideo = true;
}

void CanvasWindows::HideBoosterVideoAd() {
  if (!boosterOfferOpen()) return;
  engine::Animator& animator = *watchAdBoosterAnimator;
  animator.updateMode = engine::Animator::UpdateMode::Normal;
  engine::Ref<CanvasWindows> self = this;
  auto closed = [self] {
    if (!self) return;
    // The panel goes first, so that the start's own HideWindows finds the offer closed.
    SetActive(self->watchAdBoosterAnimator, false);
    // The offer can also be closed after the race has left the pre-race state, for example by the
    // HideWindows of a pause. Then the panel just goes, and no second start is sent.
    if (GameManager::instance().currentState != GS::ToDoList) return;
    if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonStartClick();
  };
  // Asking to play again empties the player's finish list: a second close replaces the first.
  auto* player = engine::legacy::WindowAnimation::Play(animator, kBoosterState, engine::legacy::Direction::Reverse);
  // With no player there is no end to wait for, so the closing steps run at once; otherwise the
  // panel would stay and the race would not start.
  if (player) player->onFinished.Add(closed, /*oneShot=*/true);
  else closed();
}

void CanvasWindows::VeskVideoIsNotAvailable() {
  InterfaceModel* model = InterfaceModel::instance();
  if (model && model->pVideoAd == InterfaceModel::VideoAdType::Booster) {
    engine::Ref<CanvasWindows> self = this;
    // The offer is closed from the message's callback, and that closing starts a race still
    // waiting in the pre-race state. A missing video therefore does not hold the race up.
    NoVideoAvailable::Show([self] {
      if (self) self->HideBoosterVideoAd();
    });
  }
  // Cleared right away and not in the callback above, so an answer that arrives later finds no
  // Booster mark and grants no rockets.
  if (model) model->pVideoAd = InterfaceModel::VideoAdType::Default;
}

// ---------------------------------------------------------------- the pause window

std::string CanvasWindows::LevelNumber(int pack, int level) {
  if (level >= 1 && level <= 9) {
    // Levels 1 to 9 are numbered on through the packs: pack 2, level 4 gives 4 + 18 - 9 = 13, and
    // pack 4 ends at 36. Pack 6 comes before pack 5 in this count, so pack 6 has 37 to 45 and pack
    // 5 has 46 to 54.
    const int number = pack == 5 ? level + 45 : pack == 6 ? level + 36 : level + 9 * pack - 9;
    return std::to_string(number);
  }
  if (level < 10 || level > 12 || pack < 1 || pack > 6) return {};
  // Levels 10 to 12 become a pack letter and 1 to 3: pack 1, level 11 is "A2" and pack 5, level 12
  // is "F3". F stands before E for the same swap of packs 5 and 6 as in the numbers above.
  static constexpr char kLetters[] = {'A', 'B', 'C', 'D', 'F', 'E'};
  return std::string(1, kLetters[pack - 1]) + std::to_string(level - 9);
}

void CanvasWindows::ShowPause() {
  HideWindows();
  SetActive(DefaultWindow, true);
  SetText(Caption, Word(Localizator ? Localizator->Pause : ""));
  SetActive(PauseWindow, true);
  CHEACK();
  Audio::PlayAsync("screen_on");

  auto& levels = ProgressManager::levels();
  const int pack = levels.active_pack;
  const int level = levels.active_level;
  const std::string number = LevelNumber(pack, level);
  // If the table has no entry for the level, the mission line keeps the text it had.
  if (const std::optional<LevelData> entry = FindLevelEntry(pack, level)) ShowToDoForPause(*entry);

  std::string location;
  if (Localizator) {
    // The default takes pack 5 and every pack without a case. Pack 6 gets its name from the
    // engine's localization, not from the localizator.
    switch (pack) {
      case 1: location = Word(Localizator->EGYPT); break;
      case 2: location = Word(Localizator->POMPEI); break;
      case 3: location = Word(Localizator->ANTARCTICA); break;
      case 4: location = Word(Localizator->TRANSYLVANIA); break;
      case 6: location = engine::Localization::Current().GetText("NECROPOLIS").value_or(""); break;
      default: location = Word(Localizator->NEMEZIDA); break;
    }
    SetText(CUPText, Word(Localizator->WinTheRace));
  }
  // The double star must go first, since a single star would match each half of it. With number 13
  // and place X, "** - *" becomes "13 - *" and then "13 - X"; the other order would give "XX - X".
  const std::string label =
      ReplaceAll(ReplaceAll(Localizator ? Word(Localizator->LevelNum) : "", "**", number), "*", location);

  auto& settings = ProgressManager::settings();
  SetActive(LocationText, true);
  if (!settings.chalengesStart) {
    SetText(LocationText, label);
  } else {
    // The title asks the month first, the race's pick the day first: a challenge's start sets
    // only one of the three.
    const char* title = settings.StartMonth ? "MONTHLY CHALLENGE"
                        : settings.StartWeek ? "WEEKLY CHALLENGE"
                        : settings.StartDailt ? "DAILY CHALLENGE"
                                              : nullptr;
    if (title) SetText(LocationText, engine::Localization::Current().GetText(title).value_or(""));
  }
  if (Localizator) {
    SetButtonText(PauseRestert, Word(Localizator->Restart));
    SetButtonText(PauseLevels, Word(Localizator->Levels));
    SetButtonText(Pauseresume, Word(Localizator->Resume));
  }
  if (settings.chalengesStart) {
    SetActive(PauseRestert, false);
    SetActive(ChalengsPause, true);
    SetParentActive(CUPText, false);
    SetParentActive(STARText, false);
  } else {
    // Outside challenges exactly one of the two restart buttons shows. A tournament pack gets the
    // one whose binding shows no interstitial.
    SetActive(PauseRestert, !IsTournament(pack));
    SetActive(PauseRestertADS, IsTournament(pack));
    SetActive(ChalengsPause, false);
    SetParentActive(CUPText, true);
    SetParentActive(STARText, true);
  }
}

void CanvasWindows::CHEACK() {
  const std::optional<ChallengePick> pick = PickChallenge(ProgressManager::settings());
  if (!pick) return;
  RaceManager* race = RaceManager::instance();
  // The race is still running, so its live counts are passed along with the pick. The result
  // window's version passes zeros instead.
  const int coins = race ? race->coins : 0;
  const int flips = race ? race->flipsCount : 0;
  const int kills = race ? race->enemiesKilled : 0;
  const int reached = ChallengeReached(*pick, coins, flips, kills);
  SetText(chalngesssTEXTpause, std::to_string(reached) + "/" + std::to_string(pick->item.kilkist));
}

void CanvasWindows::ShowToDoForPause(const SerializableClasses::LevelData& lData) {
  leveData = lData;
  SetToDoTexts(false, false, static_cast<int>(lData.mission), static_cast<int>(lData.target));
}

void CanvasWindows::SetToDoTexts(bool, bool, int currentRaceTipe, int target) {
  if (!STARText) return;
  if (Localizator) {
    const std::string* key = nullptr;
    switch (static_cast<Mission>(currentRaceTipe)) {
      case Mission::Coins: key = &Localizator->CoinsMission; break;
      case Mission::Kills: key = &Localizator->KillsMission; break;
      case Mission::Flips: key = &Localizator->FlipsMission; break;
      case Mission::Time: key = &Localizator->TimeMission; break;
      case Mission::KillBoss: key = &Localizator->KillBossMission; break;
      case Mission::Demolisher: break;
      case Mission::Place: key = &Localizator->PlaceMission; break;
      case Mission::Ram: key = &Localizator->RamMission; break;
      case Mission::Obstacles: key = &Localizator->ObstaclesMission; break;
    }
    if (key) STARText->SetText(Word(*key));
  }
  // Runs after the mission's wording is in place, since it rewrites the text it finds there: "*
  // flips" with target 30 becomes "30 flips". A mission without a key goes on with the text
  // already shown.
  STARText->SetText(ReplaceAll(STARText->text, "*", std::to_string(target)));
}

// ---------------------------------------------------------------- the result window

void CanvasWindows::ShowResutl(bool _first, bool _missionWin, int _firstPlaceCoins, int _missionCoins, int _collCoins,
                               int _enemiesCoins, bool death) {
  // A dead car loses even in first place.
  const bool win = (_first || _missionWin) && !death;
  auto& settings = ProgressManager::settings();
  auto& levels = ProgressManager::levels();
  const int pack = levels.active_pack;
  const int level = levels.active_level;
  const bool challenge = settings.chalengesStart;

  // Locked while the coins are counted; ResultsAnimation unlocks it as its last step.
  if (ResultResume) ResultResume->interactable = false;
  if (challenge) {
    SetActive(ResultResumeChallengs, true);
    SetActive(ResultResume, false);
    SetActive(ResultRestart, false);
  } else {
    SetActive(ResultResumeChallengs, false);
    SetActive(ResultResume, true);
    SetActive(ResultRestart, !IsTournament(pack));
    SetActive(ResultRestartADS, IsTournament(pack));
  }
  // The outcome is recorded per pack and level. The pre-race step asks for it through
  // IsPreviousLost when it decides on the rocket offer.
  if (win) LevelBooster::LevelWin(pack, level);
  else LevelBooster::LevelLose(pack, level);
  HideWindows();
  SetActive(DefaultWindow, true);
  SetCaption(win);
  ShowResultBack();
  SetActive(ResultWindow, true);
  Audio::PlayAsync("screen_on");
  // A count still running from an earlier call would write into the same texts as the new one.
  results_.Stop();
  results_ = StartRoutine(ResultsAnimation(_first, _missionWin, _firstPlaceCoins, _missionCoins, _collCoins, _enemiesCoins));
  if (Localizator) {
    SetText(Collected, Word(Localizator->Collected));
    SetText(Killed, Word(Localizator->Kills));
    SetText(Total, Word(Localizator->Total));
  }
  // The button that fits the outcome keeps its animation: the resume button after a win, the
  // restart button after a loss.
  if (ResultResume)
    if (auto* animator = ResultResume->object().GetComponent<engine::Animator>()) animator->SetEnabled(win);
  if (ResultRestart)
    if (auto* animator = ResultRestart->object().GetComponent<engine::Animator>()) animator->SetEnabled(!win);
  if (Localizator) {
    SetButtonText(ResultRestart, Word(Localizator->Restart));
    SetButtonText(ResultResumeChallengs, Word(Localizator->Next));
    SetButtonText(ResultResume, Word(Localizator->Next));
  }

  // The coins-for-video bonus.
  if (!ResultVideoAd) return;
  if (IsFirstLevel()) {
    SetActive(ResultVideoAd, false);
    return;
  }
  // The checks from here on only ever hide the bonus button. It stays as it was after a won race
  // of an ordinary level with the cool-down over.
  if (!win || IsTournament(pack) || challenge) SetActive(ResultVideoAd, false);
  const auto& timers = PriceConfig::instance().timers;
  if (BonusCooledDown(timers.resultBonusSeconds)) {
    const std::string percents = "+" + std::to_string(timers.resultBonusPercents) + "%";
    for (const auto& text : ResultVideoTextReward) SetText(text, percents);
  } else {
    SetActive(ResultVideoAd, false);
  }
}

bool CanvasWindows::BonusCooledDown(int cooldownSeconds) const {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // An absent stamp means no bonus was ever paid.
  engine::DateTime last;
  if (store.HasKey(kResultLastVideoAd)) {
    const std::string stamp = store.GetString(kResultLastVideoAd);
    if (auto read = StoredStamp::Read(stamp, dateTimeFormat)) last = *read;
    else engine::Log::Warning("CanvasWindows: \"resultLastVideoAd\" does not read as a time; the bonus counts as never paid");
  }
  // The limit itself counts as passed: with a cool-down of 600, 600 seconds is enough and 599 is
  // not. If the clock was set back, the difference is negative and a positive cool-down holds
  // until the clock has caught up.
  return engine::Clock::Now().SecondsSince(last) >= cooldownSeconds;
}

void CanvasWindows::SetCaption(bool win) {
  // Comes before the caption check, so a loss shows the banner even when the template has no
  // caption.
  if (!win) KTR::AdsController::ShowBanner(0);
  if (!Caption) return;
  // Above 1 a component shows at full strength: gold after a win, white after a loss.
  Caption->color = win ? engine::Color{2, 2, 0, 1} : engine::Color{2, 2, 2, 1};
  if (Localizator) Caption->SetText(Word(win ? Localizator->Victory : Localizator->Defeat));
}

void CanvasWindows::ShowResultBack() {
  HideAllPictures(MissionImages);
  HideAllPictures(MissionImagesNEW);
  CurrentLocation = std::clamp(CurrentLocation, 0, static_cast<int>(LocationsImages.size()));
  const bool challenge = ProgressManager::settings().chalengesStart;
  // Only the last element, the result backdrop, is lit: with 7 pictures that is element 6. A
  // challenge shows none of them.
  for (size_t i = 0; i < LocationsImages.size(); ++i)
    SetActive(LocationsImages[i], !challenge && i + 1 == LocationsImages.size());
}

// The reference is taken by value because the routine outlives the call that starts it. The time
// must be above 0, as each frame's share is divided by it.
engine::Routine CanvasWindows::LerpText(engine::Ref<engine::UiText> _t, float time, int finCount, int startCount) {
  float progress = 0;
  do {
    progress += engine::Time::unscaledDeltaTime() / time;
    if (!_t) co_return;
    // The share is capped so that the last text is written for exactly 1. With a time of 0.5 and
    // frames of 0.2 seconds, the shares are 0.4, 0.8 and 1.2, and the last is taken as 1.
    const float step = std::min(progress, 1.0f);
    _t->SetText(std::to_string(CountUpAt(startCount, finCount, step)));
    co_await engine::NextFrame{};
  } while (progress < 1);
}

engine::Routine CanvasWindows::ResultsAnimation(bool _first, bool _missionWin, int _firstPlaceCoins, int _missionCoins,
                                                int _collCoins, int _enemiesCoins) {
  const bool challenge = ProgressManager::settings().chalengesStart;
  int total = 0;
  if (challenge && TextCHALENDG) CHEACK(*TextCHALENDG);
  if (_collCoins > 0) {
    // The running total is the start of each later count: with 100 collected and 50 for kills, the
    // total line counts up to 150 before any cup or star coins are added.
    total = _collCoins;
    Audio::PlayAsync("game_finish_scoring");
    co_await LerpText(CollectedCount, kCountTime, _collCoins, 0);
  }
  if (_enemiesCoins > 0) {
    total = AddCoins(total, _enemiesCoins);
    Audio::PlayAsync("game_finish_scoring");
    co_await LerpText(KilledCound, kCountTime, _enemiesCoins, 0);
  }
  if (total > 0) {
    Audio::PlayAsync("game_finish_scoring");
    co_await LerpText(totalCount, kCountTime, total, 0);
  }
  // With both won, cup and star are counted one after the other. From a total of 150, with 200 for
  // the cup and 30 for the star, the line runs from 150 to 350 and then from 350 to 380.
  if (_first && _missionWin) {
    if (!challenge) SetActive(CupObj, true);
    co_await engine::WaitRealSeconds{kMarkPause};
    Audio::PlayAsync("game_finish_stars");
    Audio::PlayAsync("game_finish_scoring");
    co_await LerpText(totalCount, kCountTime, AddCoins(total, _firstPlaceCoins), total);
    total = AddCoins(total, _firstPlaceCoins);
    if (!challenge) SetActive(StarObj, true);
    co_await engine::WaitRealSeconds{kMarkPause};
    Audio::PlayAsync("game_finish_stars");
    Audio::PlayAsync("game_finish_scoring");
    co_await LerpText(totalCount, kCountTime, AddCoins(total, _missionCoins), total);
  } else {
    // The flag is passed on rather than just true, so a cup or star that was not won is switched
    // off.
    if (!challenge) SetActive(CupObj, _first);
    co_await engine::NextFrame{};
    if (!challenge) SetActive(StarObj, _missionWin);
    co_await engine::WaitRealSeconds{kMarkPause};
    if (const int stars = AddCoins(_firstPlaceCoins, _missionCoins); stars > 0) {
      Audio::PlayAsync("game_finish_scoring");
      // Started without waiting, unlike the counts above, so the resume button below unlocks while
      // this last count is still running.
      StartRoutine(LerpText(totalCount, kCountTime, AddCoins(total, stars), total));
    }
  }
  if (ResultResume) ResultResume->interactable = true;
}

void CanvasWindows::CHEACK(engine::UiText& TextCHALENDGs) {
  SetActive(Chalendg, true);
  const std::optional<ChallengePick> pick = PickChallenge(ProgressManager::settings());
  if (!pick) return;
  // The race has booked its results by now.
  const int reached = ChallengeReached(*pick, 0, 0, 0);
  TextCHALENDGs.SetText(std::to_string(reached) + "/" + std::to_string(pick->item.kilkist));
  // The daily, weekly or monthly reward icon is that of the picked item.
  RewardIcon(pick->item, reached, pick->item.kilkist);
}

void CanvasWindows::RewardIcon(const ProgressManager::ForChalenges& item, int sobrano, int kilckist) {
  // Meeting the goal exactly is enough: 30 of 30 shows the icon, while 29 of 30 leaves the icons
  // as they are.
  if (sobrano < kilckist) return;
  switch (item.RT) {
    case ChallengeRewardType::Coin:
      SetActive(coin, true);
      SetActive(fuel, false);
      SetActive(spin, false);
      break;
    case ChallengeRewardType::Fuel:
      SetActive(fuel, true);
      SetActive(coin, false);
      SetActive(spin, false);
      break;
    case ChallengeRewardType::Spin:
      SetActive(spin, true);
      SetActive(coin, false);
      SetActive(fuel, false);
      break;
  }
  // The three icons share one parent.
  if (coin)
    if (engine::Transform* parent = coin->transform().parent()) parent->object().SetActive(true);
}

// ---------------------------------------------------------------- the result bonus

void CanvasWindows::VideoAdClicked() {
  // One question at a time: the button takes no press until the video has answered.
  if (bonusAsked_ || !ResultVideoAd) return;
  InterfaceModel* model = InterfaceModel::instance();
  if (!model) return;
  // The flag is needed beside the disabled button because a press can also arrive as the "VideoAd"
  // message, which does not look at the button's state.
  bonusAsked_ = true;
  ResultVideoAd->interactable = false;
  engine::Ref<CanvasWindows> self = this;
  model->ShowVideoForCoins([self](bool paid) {
    // Paid once: the button stays off until the bonus has been shown, and then goes. Otherwise it
    // may be tried again.
    if (!self || !self->ResultVideoAd || paid) return;
    self->bonusAsked_ = false;
    self->ResultVideoAd->interactable = true;
  });
}

void CanvasWindows::AddCoinsForVideo(int countToAdd) {
  // Written before the button is checked, so the cool-down begins with the payment even if the
  // canvas has no bonus button to animate.
  StoredStamp::WriteKey(kResultLastVideoAd, engine::Clock::Now(), dateTimeFormat);
  if (!ResultVideoAd) return;
  bonusAsked_ = true;
  ResultVideoAd->interactable = false;
  // The animator sits two levels above the button: its parent's parent. A missing level gives a
  // null animator and takes the plain path below.
  engine::Transform* parent = ResultVideoAd->transform().parent();
  engine::Transform* holder = parent ? parent->parent() : nullptr;
  engine::Animator* animator = holder ? holder->object().GetComponent<engine::Animator>() : nullptr;
  if (!animator) {
    // The coins are paid already; without the bonus animation they are just not counted up.
    SetActive(ResultVideoAd, false);
    return;
  }
  animator->SetEnabled(true);
  auto* player = engine::legacy::WindowAnimation::Play(*animator, "VideoAd", engine::legacy::Direction::Forward);
  Audio::Play("fortune_win");
  engine::Ref<CanvasWindows> self = this;
  auto count = [self, countToAdd] {
    if (!self) return;
    // The button goes before the count starts, so the bonus is off the window while the total
    // grows.
    SetActive(self->ResultVideoAd, false);
    self->StartRoutine(self->ICoinsAddVideo(countToAdd));
  };
  if (player) player->onFinished.Add(count, /*oneShot=*/true);
  else count();
}

engine::Routine CanvasWindows::ICoinsAddVideo(int countToAdd) {
  co_await engine::NextFrame{};
  if (!totalCount) co_return;
  // A total that is no whole number (a template's placeholder) counts from 0.
  int shown = 0;
  const std::string& text = totalCount->text;
  // On text that does not start with a number, from_chars reports an error and leaves the variable
  // alone, so its starting 0 matters. A shown total of 150 with a bonus of 75 counts from 150 to
  // 225.
  std::from_chars(text.data(), text.data() + text.size(), shown);
  Audio::PlayAsync("game_finish_scoring");
  co_await LerpText(totalCount, kCountTime, AddCoins(shown, countToAdd), shown);
}
