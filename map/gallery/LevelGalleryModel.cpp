/*
 * Runs the level map from its loading to the choice of a race. OnEnable requests the grid scene
 * and the Start routine the windows scene; a frame later Start looks up both views, fills them
 * from the saved progress, offers the daily bonus if there is one, and fades the cover out. Taps
 * come back from the grid through OnLevelClick to GoToLevel, which either refuses, starts the
 * first race or opens the briefing. Both directions work on the shared ProgressManager state, so
 * the order in which its flags are written and read matters.
 */
#include "map/gallery/LevelGalleryModel.h"

#include <algorithm>
#include <string>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/LevelCount.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "core/settings/PriceConfig.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "map/bonus/DailyBonus.h"
#include "map/bonus/DailyBonusCanvasModel.h"
#include "map/gallery/GalleryCanvasView.h"
#include "map/windows/GalleryCanvasViewWindows.h"

ENGINE_REGISTER_COMPONENT(LevelGalleryModel);

namespace {

// The cup and star captions in Start spell the total 6 * 12 = 72 as literal text, so a change to
// either constant has to be made there too.
constexpr int kPacks = 6;
constexpr int kLevels = 12;

}  // namespace

ILevelsView* LevelGalleryModel::view() const { return view_.get(); }
ILevelsWindowsView* LevelGalleryModel::windowsView() const { return windowsView_.get(); }

// The grid scene is requested here, before Start runs, so Start's single frame of waiting covers
// both additive scenes.
void LevelGalleryModel::OnEnable() {
  engine::Input::SetMultiTouchEnabled(false);
  world().LoadScene(kGridScene, engine::LoadSceneMode::Additive);
}

void LevelGalleryModel::OnDisable() { engine::Input::SetMultiTouchEnabled(true); }

void LevelGalleryModel::OnStart() { StartRoutine(Start()); }

engine::Routine LevelGalleryModel::Start() {
  GameManager::instance().OnStateChange(GameManager::gameState::Levels);
  // Must come before RefreshLevelsIcon, which would otherwise show the first level as locked on a
  // fresh save.
  ProgressManager::levels().Pack(1).Level(1).isOpen = true;
  world().LoadScene(kWindowsScene, engine::LoadSceneMode::Additive);
  // Both scenes have been requested by now; the views are searched for only in the next frame.
  // Each view may still be absent, and then its block is skipped.
  co_await engine::NextFrame{};

  windowsView_ = world().FindObjectOfType<GalleryCanvasViewWindows>();
  if (windowsView_) {
    windowsView_->Init(*this);
    windowsView_->SetCupsStar(engine::Text::FormatInt(totalCups()) + "/72", engine::Text::FormatInt(totalStars()) + "/72");
  }
  view_ = world().FindObjectOfType<GalleryCanvasView>();
  if (view_) {
    // The view gets its model and its cells before anything is shown or scrolled, since the later
    // calls work on the cells that Init collects.
    view_->model = this;
    view_->Init(*this);
    const ProgressManager::Levels& levels = ProgressManager::levels();
    view_->AutoScroll(levels.active_pack, levels.active_level);
    RefreshLevelsIcon();
    // Every open level not yet complete shows its active marker; RefreshLevelsIcon has marked
    // these cells already, and a second mark changes nothing.
    for (int pack = 1; pack <= kPacks; ++pack)
      for (int level = 1; level <= kLevels; ++level) {
        const ProgressManager::LevelInfo& info = ProgressManager::levels().Pack(pack).Level(level);
        if (info.isOpen && !info.isComplete) view_->SetActiveLevel(pack, level);
      }
  }

  if (DailyBonus::isAvailable()) {
    // Real time, counted from this frame.
    float countdown = kDailyBonusWait - engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
    while (countdown > 0) {
      countdown -= engine::Time::unscaledDeltaTime();
      co_await engine::NextFrame{};
    }
    DailyBonusCanvasModel::Show();
  }
  // The fade starts only after the bonus has been offered, so the wait above delays it by the same
  // time; without a bonus it starts at once.
  StartRoutine(ShowLevels());
}

engine::Routine LevelGalleryModel::ShowLevels() {
  float t = 0;
  while (true) {
    t += engine::Time::unscaledDeltaTime();
    // The clamp keeps a long last frame from passing the clear end: t = 1.2 still blends at 1. The
    // wait comes before the exit test, so the clear cover gets a frame of its own.
    if (alpha) alpha->color = engine::Color::Lerp(engine::Color::Black(), engine::Color{0, 0, 0, 0}, std::min(t, 1.0f));
    co_await engine::NextFrame{};
    if (t >= 1) co_return;
  }
}

void LevelGalleryModel::RefreshLevelsIcon() {
  for (int pack = 1; pack <= kPacks; ++pack)
    for (int level = 1; level <= kLevels; ++level) {
      // A copy, taken before SetLevelState can change the progress. Packs run in ascending order,
      // so a tournament opened while pack 2 level 3 is shown is already open when the loop reaches
      // its own cells.
      const ProgressManager::LevelInfo info = ProgressManager::levels().Pack(pack).Level(level);
      ProgressManager::Game& game = ProgressManager::game();
      // BonusCarAdded makes this a one-time grant; it is saved at once, together with the car.
      if (IsTournament(pack) && level == 9 && info.isComplete && !game.BonusCarAdded) {
        game.boughtCars[4] = true;
        game.BonusCarAdded = true;
        ProgressManager::Save(ProgressManager::SaveType::Game);
      }
      if (view_) view_->SetLevelState(pack, level, !info.isOpen, info.isComplete, info.isMissionWin, info.isFirstPlace);
      // Read again: the grid may have just opened the tournament.
      const ProgressManager::LevelInfo& now = ProgressManager::levels().Pack(pack).Level(level);
      if (now.isOpen && !now.isComplete && view_) view_->SetActiveLevel(pack, level);
    }
}

void LevelGalleryModel::GoToLevel(int pack, int level) {
  ProgressManager::Game& game = ProgressManager::game();
  ProgressManager::Levels& levels = ProgressManager::levels();
  // Car 4 is never remembered as the player's own. With car 2 active, a first tournament tap
  // stores 2 and lends car 4; a second one finds car 4 active and leaves the 2 alone, so a later
  // tap on pack 1 gives car 2 back.
  if (game.activeCar != 4) game.RealActiveCar = game.activeCar;
  // A closed tournament level fails this test and takes the other branch, so a loan from an
  // earlier tap ends even though the tap itself is refused below.
  if (IsTournament(pack) && levels.Pack(pack).Level(level).isOpen && !game.boughtCars[4]) {
    Audio::PlayAsync("btn_push");
    game.activeCar = 4;
    levels.active_level = static_cast<uint8_t>(level);
    levels.isTurnire = true;
    levels.active_pack = kTournamentPack;
  } else {
    levels.isTurnire = false;
    game.activeCar = game.RealActiveCar;
  }
  // Leaves before the active pack and level are changed, so a refused tap keeps the previous
  // selection.
  if (!levels.Pack(pack).Level(level).isOpen) {
    Audio::PlayAsync("access_denied");
    return;
  }
  Audio::PlayAsync("btn_push");

  // Level 2 still closed means that level 1 has not yet led anywhere; once level 2 is open, level
  // 1 goes through the briefing like the others.
  if (pack == 1 && level == 1 && !levels.Pack(1).Level(2).isOpen) {
    // The very first race starts at once; like every race from the map it is no challenge race.
    ProgressManager::settings().chalengesStart = false;
    GameManager::instance().LoadLevel(LevelSceneName(1, LevelEntry(1, 1).baseLevel), true);
    return;
  }
  levels.active_pack = static_cast<uint8_t>(pack);
  levels.active_level = static_cast<uint8_t>(level);
  // The selection is handed over before the briefing opens and stays in place even when no window
  // layer is found.
  ProgressManager::SetLevels(levels);
  if (auto* windows = world().FindObjectOfType<GalleryCanvasViewWindows>()) windows->ShowToDo(LevelEntry(pack, level));
}

void LevelGalleryModel::OnBackClick() {
  Audio::PlayAsync("btn_push");
  GameManager::instance().LoadLevel("Locations", true);
}

void LevelGalleryModel::OnLevelClick(int pack, int level) { GoToLevel(pack, level); }

void LevelGalleryModel::ForNemezis() {
  // Going through the view gives this the same path as a real tap, back into OnLevelClick and
  // GoToLevel; without a grid nothing happens.
  if (view_) view_->OnLevelClick(5, 1);
}

int LevelGalleryModel::needCupsWithBoss(int pack) const {
  const PriceConfig::LevelsGallery& gallery = PriceConfig::instance().levelsGallery;
  switch (pack) {
    case 1: return gallery.location1BossCups;
    case 2: return gallery.location2BossCups;
    case 3: return gallery.location3BossCups;
    case 4: return gallery.location4BossCups;
    default: return 0;
  }
}

int LevelGalleryModel::totalCups() const {
  // The member pointer picks the flag to count, so cups and stars share one counting routine.
  return CountLevels(kPacks, kLevels, &ProgressManager::LevelInfo::isFirstPlace);
}

int LevelGalleryModel::totalStars() const {
  return CountLevels(kPacks, kLevels, &ProgressManager::LevelInfo::isMissionWin);
}

LevelData LevelGalleryModel::LevelEntry(int pack, int level) {
  if (std::optional<LevelData> entry = FindLevelEntry(pack, level)) return std::move(*entry);
  engine::Log::Error("LevelData has no entry of pack " + engine::Text::FormatInt(pack) + " level " +
                     engine::Text::FormatInt(level));
  return {};
}
