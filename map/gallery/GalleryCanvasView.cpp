/*
 * Links the map's level cells to a controller, shows their states and scrolls the map to a chosen
 * cell. Init has to run first: it fills the table in which the state and scroll calls look cells
 * up, and gives each found cell a handler that passes its clicks on to the controller. Two car
 * teasers are settled separately, on creation, from saved results. Showing one particular level as
 * complete also opens the tournament and saves that.
 */
#include "map/gallery/GalleryCanvasView.h"

#include <algorithm>
#include <cmath>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "map/gallery/LevelGalleryModel.h"

ENGINE_REGISTER_COMPONENT(GalleryCanvasView);

namespace {

// A UI rect is measured by its anchored x, a plain transform by its local x.
float CellX(const CellContainer& cell) {
  const engine::Transform& t = cell.object().transform();
  if (auto* rect = dynamic_cast<const engine::RectTransform*>(&t)) return rect->anchoredPosition().x;
  return t.localPosition().x;
}

}  // namespace

void GalleryCanvasView::OnCreate() {
  WireTeaser(previewPredatorUnLocked, kPredatorClickedKey);
  WireTeaser(previewDefenderUnLocked, kDefenderClickedKey);
  const ProgressManager::LevelInfo& boss = ProgressManager::levels().Pack(2).Level(9);
  DecideTeaser(boss.isFirstPlace || boss.isMissionWin, 1, kPredatorClickedKey, previewPredatorLocked,
               previewPredatorUnLocked);
  // The key's presence alone counts as the win; its value is not read.
  DecideTeaser(engine::SettingsStore::Current().HasKey(kTournamentWonKey), 4, kDefenderClickedKey,
               previewDefenderLocked, previewDefenderUnLocked);
}

// The click is saved before the scene changes, so DecideTeaser finds it the next time the map is
// created. The listener keeps only the pointer to the key, so the text must live as long as the
// button.
void GalleryCanvasView::WireTeaser(const engine::Ref<engine::SceneObject>& unlocked, const char* clickedKey) {
  engine::Button* button = unlocked ? unlocked->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  button->onClick.AddListener([clickedKey] {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    store.SetInt(clickedKey, 1);
    store.Save();
    GameManager::instance().LoadLevel("CarSelect", true);
  });
}

void GalleryCanvasView::DecideTeaser(bool earned, int car, const char* clickedKey,
                                     const engine::Ref<engine::SceneObject>& locked,
                                     const engine::Ref<engine::SceneObject>& unlocked) {
  // Without the win the teaser keeps the look the scene gives it.
  if (!earned) return;
  if (locked) locked->SetActive(false);
  if (!unlocked) return;
  // A car already bought, or a teaser already clicked, needs no more showing: the unlocked look's
  // parent is hidden, and with it everything below it.
  if (ProgressManager::game().boughtCars[car] || engine::SettingsStore::Current().GetInt(clickedKey, 0) != 0) {
    if (engine::Transform* parent = unlocked->transform().parent()) parent->object().SetActive(false);
  } else {
    unlocked->SetActive(true);
  }
}

void GalleryCanvasView::Init(ILevelsController& cont) {
  engine::Transform* parent = object().transform().parent();
  scrollRect_ = parent ? parent->object().GetComponent<engine::ScrollRect>() : nullptr;
  // The handlers hold a Ref because a cell may still report a click after this view is gone.
  engine::Ref<GalleryCanvasView> self(this);
  for (CellContainer* cell : world().FindObjectsOfType<CellContainer>(true)) {
    cell->Init([self](int pack, int level) {
      if (self) self->OnLevelClick(pack, level);
    });
    // Packs and levels index the table directly, counted from 1, so row 0 and column 0 may be
    // filled but cell() does not give them out. Of two cells with the same numbers the later one
    // stays. A cell outside the table still gets its click handler.
    if (cell->Pack() >= 0 && cell->Pack() < 7 && cell->Level() >= 0 && cell->Level() < 13)
      cells_[cell->Pack()][cell->Level()] = cell;
  }
  controller_ = &cont;
  controllerComponent_ = dynamic_cast<engine::Component*>(&cont);
  // A controller that has died and one that never was a component both leave the reference empty;
  // this flag tells them apart when a click comes.
  controllerIsComponent_ = static_cast<bool>(controllerComponent_);
}

// Null for numbers out of range and for a place no cell has filled, so callers have to test the
// result.
CellContainer* GalleryCanvasView::cell(int pack, int level) const {
  if (pack < 1 || pack > 6 || level < 1 || level > 12) return nullptr;
  return cells_[pack][level].get();
}

void GalleryCanvasView::SetActiveLevel(int pack, int level) {
  if (CellContainer* c = cell(pack, level)) c->SetActive(true);
  else engine::Log::Info("cell is null");
}

void GalleryCanvasView::SetLevelState(int pack, int level, bool isLocked, bool isComplete, bool star, bool mission) {
  CellContainer* c = cell(pack, level);
  if (!c) {
    engine::Log::Info("cell [" + engine::Text::FormatInt(pack) + "," + engine::Text::FormatInt(level) + "]is null");
    return;
  }
  c->SetState(isLocked, isComplete, star, mission);
  ProgressManager::Game& game = ProgressManager::game();
  // TurnireShowed keeps this to one time, as SetLevelState may run for the same completed level on
  // each visit to the map.
  if (pack != 2 || level != 3 || !isComplete || game.TurnireShowed) return;
  // The tournament opens once, the first time the map sees pack 2 level 3 complete.
  ProgressManager::Levels& levels = ProgressManager::levels();
  levels.Pack(kTournamentPack).isOpen = true;
  levels.Pack(kTournamentPack).Level(1).isOpen = true;
  AutoScroll(5, 1);
  game.TurnireShowed = true;
  levels.active_pack = kTournamentPack;
  levels.active_level = 1;
  // Both records are needed: Levels holds the opened pack, and without Game's flag the opening
  // would run again after a restart.
  ProgressManager::Save(ProgressManager::SaveType::Levels);
  ProgressManager::Save(ProgressManager::SaveType::Game);
  if (model && model->windowsView()) model->windowsView()->ShowTurnireOpened();
}

void GalleryCanvasView::OnLevelClick(int pack, int level) {
  // A controller that is a component answers only while it lives.
  if (controller_ && (controllerComponent_ || !controllerIsComponent_)) controller_->OnLevelClick(pack, level);
  else
    engine::Log::Info("controller is null");
}

float GalleryCanvasView::IconPosition(int p, int l) const {
  const CellContainer* left = cell(1, 5);
  const CellContainer* right = cell(5, 5);
  const CellContainer* target = cell(p, l);
  if (!left || !right || !target) {
    engine::Log::Info("cell is null");
    return 0;
  }
  const float span = std::fabs(CellX(*right) - CellX(*left));
  // Both ends at one x leave no range to place a cell in.
  if (span == 0) return 0;
  // Places the left end cell at 0 and the right one at 1. With ends at -400 and 600 and a target
  // at 100, it gives (400 + 100) / 1000 = 0.5. This holds while the left cell's x is not above 0,
  // as its absolute value stands for the distance to the origin.
  return (std::fabs(CellX(*left)) + CellX(*target)) / span;
}

void GalleryCanvasView::AutoScroll(int p, int l) {
  // A pack above 6 is taken as 6. Pack 0 has no cell, so the position is 0 and the map goes to its
  // start.
  const float pos = IconPosition(std::clamp(p, 0, 6), l);
  // A cell beyond the right end cell gives more than 1, for example 1.2, and is held to the end of
  // the scroll range.
  if (scrollRect_) scrollRect_->SetHorizontalNormalizedPosition(std::clamp(pos, 0.0f, 1.0f));
}
