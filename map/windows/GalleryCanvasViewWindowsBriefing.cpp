// The level briefing of the map's window layer: the location and mission pictures, the goals, a
// still preview of the active car, and the buttons into the race, the car selection or the garage.
#include <algorithm>
#include <string>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "core/progress/UpgragesChecker.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "cars/player/CarPreview.h"
#include "services/ads/RewardedVideo.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "services/ads/AdsController.h"

namespace {

using Mission = LevelData::Mission;

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class Widget>
void ShowWidget(const engine::Ref<Widget>& widget, bool shown) {
  if (widget) widget->object().SetActive(shown);
}

// Pictures stay as the last briefing left them, so the whole set is cleared before one is shown.
void HideAll(const GalleryCanvasViewWindows::RaceMissionImages& set) {
  for (const auto* picture : {&set.Coins, &set.Flips, &set.Kills, &set.Place, &set.Time, &set.Ram, &set.Obstacles})
    Show(*picture, false);
  for (const auto& boss : set.Boss) Show(boss, false);
}

/// The picture of the mission in one set; the boss picture by its index.
const engine::Ref<engine::SceneObject>* PictureOf(const GalleryCanvasViewWindows::RaceMissionImages& set, Mission mission,
                                                  int bossIndex) {
  // The result points into the set that was passed in and is null when the mission has no picture.
  switch (mission) {
    case Mission::Coins: return &set.Coins;
    case Mission::Kills: return &set.Kills;
    case Mission::Flips: return &set.Flips;
    case Mission::Time: return &set.Time;
    case Mission::KillBoss:
      // An index outside the list gives no picture rather than a bad access: pack 0 asks for index
      // -1 and gets null.
      return bossIndex >= 0 && static_cast<size_t>(bossIndex) < set.Boss.size() ? &set.Boss[bossIndex] : nullptr;
    case Mission::Place: return &set.Place;
    case Mission::Ram: return &set.Ram;
    case Mission::Obstacles: return &set.Obstacles;
    case Mission::Demolisher: return nullptr;
  }
  return nullptr;
}

/// The key field of the localizator that holds the mission's text; none for Demolisher.
const std::string* MissionKey(const interfacesLocalizator& words, Mission mission) {
  // Gives the address of the localizer's own field, so it is valid only as long as the localizer
  // lives.
  switch (mission) {
    case Mission::Coins: return &words.CoinsMission;
    case Mission::Kills: return &words.KillsMission;
    case Mission::Flips: return &words.FlipsMission;
    case Mission::Time: return &words.TimeMission;
    case Mission::KillBoss: return &words.KillBossMission;
    case Mission::Place: return &words.PlaceMission;
    case Mission::Ram: return &words.RamMission;
    case Mission::Obstacles: return &words.ObstaclesMission;
    case Mission::Demolisher: return nullptr;
  }
  return nullptr;
}

/// A line won already is shown at half opacity with its attention animations stopped.
void MarkLine(const engine::Ref<engine::CanvasGroup>& line, bool won, const engine::Ref<engine::Animator>& anim,
              const engine::Ref<engine::Animator>& textAnim) {
  if (line) line->alpha = won ? 0.5f : 1.0f;
  if (!won) return;
  if (anim) anim->SetEnabled(false);
  if (textAnim) textAnim->SetEnabled(false);
}

void Tint(const engine::Ref<engine::Button>& button, engine::Color color) {
  if (!button) return;
  // Colours the image on the button's own object; a button without one keeps its look.
  if (auto* image = button->object().GetComponent<engine::UiImage>()) image->color = color;
}

void EnableAnimator(const engine::Ref<engine::Button>& button, bool enabled) {
  if (!button) return;
  if (auto* animator = button->object().GetComponent<engine::Animator>()) animator->SetEnabled(enabled);
}

}  // namespace

// Mission and target come from lData, but pack, level number and won goals come from
// ProgressManager. The caller must therefore have made the same level active beforehand, or the
// two halves of the window would describe different levels.
void GalleryCanvasViewWindows::ShowToDo(const LevelData& lData) {
  leveData_ = lData;
  ProgressManager::settings().chalengesStart = false;
  const ProgressManager::Levels& levels = ProgressManager::levels();
  const int pack = levels.active_pack;

  // A pack beyond the list shows the last picture, and pack 0 shows none. With five pictures, pack
  // 6 is clamped to 5 and element 4 is shown.
  const int p = std::clamp(pack, 0, static_cast<int>(locationimages.size()));
  for (size_t i = 0; i < locationimages.size(); ++i) Show(locationimages[i], p == static_cast<int>(i) + 1);

  HideAll(missionImages1_4);
  HideAll(missionImages5_5);
  const bool tournament = IsTournament(pack);
  // The last argument matters for boss missions only: pack 2 takes boss element 1, a tournament
  // always element 4.
  const auto* picture = tournament ? PictureOf(missionImages5_5, lData.mission, 4)
                                   : PictureOf(missionImages1_4, lData.mission, pack - 1);
  if (picture) Show(*picture, true);

  const ProgressManager::LevelInfo& info = ProgressManager::levels().Pack(pack).Level(levels.active_level);
  // A key the table lacks gives no text (the lookup names it in the log).
  auto word = [this](const std::string& key) { return Localizator->GetWord(key).value_or(std::string()); };
  // The lookup dereferences the localizer unchecked, so each use of it stands behind a test like
  // this one.
  if (ToDoCaptionText && Localizator) ToDoCaptionText->SetText(word(Localizator->Goals));
  if (CupText && Localizator) CupText->SetText(word(Localizator->WinTheRace));
  MarkLine(Cup, info.isFirstPlace, CupAnim, CupTextAnim);
  MarkLine(Star, info.isMissionWin, StarAnim, StarTextAnim);
  if (StarText) {
    // The text on screen is the fallback and is kept when there is no localizer or the mission has
    // no key.
    std::string line = StarText->text;
    if (Localizator)
      if (const std::string* key = MissionKey(*Localizator, lData.mission)) line = word(*key);
    const std::string target = engine::Text::FormatFloat(lData.target);
    // Searching goes on after the inserted number, so each star of the text is replaced once and
    // the loop ends.
    for (size_t at = line.find('*'); at != std::string::npos; at = line.find('*', at + target.size()))
      line.replace(at, 1, target);
    StarText->SetText(line);
  }

  for (const auto& car : toDoCars) Show(car, false);
  const int n = ProgressManager::game().activeCar;
  // The car number is checked against the table before indexing: with five entries, car 4 uses the
  // last one and car 5 falls back to 17.
  const float scale = n >= 0 && static_cast<size_t>(n) < toDoCarScales.size() ? toDoCarScales[n] : kDefaultCarScale;
  if (todoSpawnPoint) SpawnCar(n, *todoSpawnPoint, scale);

  bool upgrade = UpgragesChecker::IsAnyUpgradeAvailable(-1, false);
  // While the tournament car is lent, its own upgrades are the ones to point at.
  if (tournament && !ProgressManager::game().BonusCarAdded) upgrade = UpgragesChecker::IsAnyUpgradeAvailable(4, true);
  ShowWidget(ToDoUpgradeAvailable, upgrade);
  ShowWidget(ToDoUpgradeAvailable2, upgrade);
  Tint(btnToDoCarShop, upgrade ? btnCarShopColorUpgradesAvailable : btnCarShopColorNoUpgrades);
  Tint(btnToDoGarage, upgrade ? btnCarShopColorUpgradesAvailable : btnCarShopColorNoUpgrades);
  Tint(btnToDoRace, upgrade ? btnRaceColorUpgradesAvailable : btnRaceColorNoUpgrades);
  // The race buttons follow the active pack, while the shop and garage buttons follow isTurnire,
  // so code that starts a tournament has to set both. Within each pair exactly one button is
  // shown.
  ShowWidget(btnToDoRace, !tournament);
  ShowWidget(btnToDoRaceADS, tournament);
  ShowWidget(btnToDoCarShop, !levels.isTurnire);
  ShowWidget(btnToDoGarage, levels.isTurnire);
  EnableAnimator(btnToDoCarShop, upgrade);
  EnableAnimator(btnToDoGarage, upgrade);
  if (btnToDoOverCar) {
    // Read only after the garage button has been shown or hidden above, since its active state
    // decides where a tap on the car leads. The value is copied into the handler.
    const bool toGarage = btnToDoGarage && btnToDoGarage->object().activeSelf();
    engine::Ref<GalleryCanvasViewWindows> self(this);
    // This runs at every opening, so the old handler is removed first; otherwise one tap would run
    // a handler for each earlier briefing, some with an outdated destination.
    btnToDoOverCar->onClick.RemoveAllListeners();
    btnToDoOverCar->onClick.AddListener([self, toGarage] {
      if (self) self->ToDoCarShop(toGarage);
    });
  }

  Audio::PlayAsync("screen_on");
  // Without the animator there is no window to open, though the content and the preview car have
  // been prepared by then.
  if (!ToDoAnimator) return;
  ToDoAnimator->object().SetActive(true);
  engine::legacy::WindowAnimation::Play(*ToDoAnimator, kBriefingAnimation, engine::legacy::Direction::Forward);
}

void GalleryCanvasViewWindows::SpawnCar(int n, engine::Transform& parent, float scale) {
  // A briefing opened again replaces its preview.
  if (todoCar_) world().Destroy(todoCar_->object());
  // Only a reference is kept, so the car's object has to be destroyed explicitly, here or in
  // FinishClosing.
  todoCar_ = CarPreview::Briefing(n, ProgressManager::Car(), parent, scale);
}

void GalleryCanvasViewWindows::CloseToDoList() {
  // Closing a window that is already hidden does nothing, so no reverse animation starts on it.
  if (!ToDoAnimator || !ToDoAnimator->object().activeSelf()) return;
  auto* player = engine::legacy::WindowAnimation::Play(*ToDoAnimator, kBriefingAnimation, engine::legacy::Direction::Reverse);
  // With no player there is no end of animation to wait for, so the cleanup is done at once.
  if (!player) {
    FinishClosing();
    return;
  }
  // The layer may be destroyed while the window is still playing out, hence the reference that is
  // tested before the cleanup.
  engine::Ref<GalleryCanvasViewWindows> self(this);
  player->onFinished.Add([self] {
    if (self) self->FinishClosing();
  }, true);
}

void GalleryCanvasViewWindows::FinishClosing() {
  if (ToDoAnimator) ToDoAnimator->object().SetActive(false);
  if (todoCar_) world().Destroy(todoCar_->object());
  todoCar_ = nullptr;
  leveData_.reset();
}

void GalleryCanvasViewWindows::ToDoLoadLevel() {
  KTR::AdsController::HideBanner();
  ProgressManager::game().activeLevelSelected = true;
  // No briefing is open, so there is no base level to build a scene name from.
  if (!leveData_) return;
  ProgressManager::settings().chalengesStart = false;
  const int pack = ProgressManager::levels().active_pack;
  // Built now and copied into the video's callback, which therefore needs neither this layer nor
  // the briefing's level when the video ends.
  const std::string scene = LevelSceneName(pack, leveData_->baseLevel);
  if (IsTournament(pack)) {
    // A tournament race costs a rewarded video instead of fuel; without one the request has told
    // the player already.
    RewardedVideo::Show([scene](bool done) {
      // An unfinished video starts no race, and the briefing stays as it was.
      if (!done) return;
      Audio::Play("car_gas");
      GameManager::instance().LoadLevel(scene, true);
    });
    return;
  }
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  // The check comes before the charge. When fuel is short, nothing is taken and the shop window
  // opens on its fuel tab instead.
  if (!fuel.isEnoughForRace()) {
    StartRoutine(LoadBuyCanvasWindow(false));
    return;
  }
  // Fuel is taken before the scene load is requested, and only on this path; the tournament branch
  // has returned already.
  fuel.GetFuelForRace();
  Audio::Play("car_gas");
  engine::Log::Info("lev ==> " + scene);
  GameManager::instance().LoadLevel(scene, true);
}

void GalleryCanvasViewWindows::ToDoCarShop(bool toGarage) {
  KTR::AdsController::HideBanner();
  ProgressManager::game().activeLevelSelected = true;
  // A lent car overrides the button: in a tournament pack without the bonus car, even toGarage =
  // false leads to "ShopNew 2". Once the car is granted, toGarage alone decides.
  const bool lentCar = IsTournament(ProgressManager::levels().active_pack) && !ProgressManager::game().BonusCarAdded;
  GameManager::instance().LoadLevel(lentCar || toGarage ? "ShopNew 2" : "CarSelect", true);
}
