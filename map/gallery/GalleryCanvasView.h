#pragma once
// The level grid of the map, in the additive scene "LevelsViewCanvas": a horizontal scroll view
// whose content holds one CellContainer per level of packs 1 to 6. It shows each level's state on
// its cell, scrolls the map to a level, turns cell taps into level clicks for the controller,
// opens the tournament once pack 2 level 3 is complete, and decides the two car teasers (car 1
// after a win on pack 2 level 9, car 4 after the whole tournament) that lead to the car selection.
//
// The scroll position of a cell is its x between the cells of pack 1 level 5 (the left end, 0)
// and pack 5 level 5 (the right end, 1); the scene lays the packs out so. Main thread only.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "map/gallery/CellContainer.h"
#include "map/gallery/ILevelsView.h"

class LevelGalleryModel;

class GalleryCanvasView final : public engine::Component, public ILevelsView {
 public:
  static constexpr const char* kPredatorClickedKey = "levels_predator_clicked";
  static constexpr const char* kDefenderClickedKey = "levels_defender_clicked";
  static constexpr const char* kTournamentWonKey = "TournamentWon";

  /// The teaser of car 1, locked and unlocked (the unlocked one carries a button).
  engine::Ref<engine::SceneObject> previewPredatorLocked, previewPredatorUnLocked;
  /// The teaser of car 4, likewise.
  engine::Ref<engine::SceneObject> previewDefenderLocked, previewDefenderUnLocked;
  /// The controller's component; it sets this at its start.
  engine::Ref<LevelGalleryModel> model;

  template <class V>
  void Fields(V& v) {
    v("previewPredatorLocked", previewPredatorLocked);
    v("previewPredatorUnLocked", previewPredatorUnLocked);
    v("previewDefenderLocked", previewDefenderLocked);
    v("previewDefenderUnLocked", previewDefenderUnLocked);
  }

  // ILevelsView
  void Init(ILevelsController& cont) override;
  void SetActiveLevel(int pack, int level) override;
  void SetLevelState(int pack, int level, bool isLocked, bool isComplete, bool star, bool mission) override;
  void OnLevelClick(int pack, int level) override;
  void AutoScroll(int p, int l) override;

  /// Kept for the buttons that call it; it does nothing.
  void LoadlevelPack5(int) {}

  /// The cell of that level; nullptr outside packs 1 to 6 and levels 1 to 12, or when the scene
  /// lacks it.
  CellContainer* cell(int pack, int level) const;
  /// The scroll position (0 left end, 1 right end) of the cell, not clamped; 0 when the two end
  /// cells stand at one x or a cell is missing.
  float IconPosition(int p, int l) const;
  engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }

  void OnCreate() override;

 private:
  void WireTeaser(const engine::Ref<engine::SceneObject>& unlocked, const char* clickedKey);
  void DecideTeaser(bool earned, int car, const char* clickedKey, const engine::Ref<engine::SceneObject>& locked,
                    const engine::Ref<engine::SceneObject>& unlocked);

  std::array<std::array<engine::Ref<CellContainer>, 13>, 7> cells_;
  engine::Ref<engine::ScrollRect> scrollRect_;
  ILevelsController* controller_ = nullptr;
  engine::Ref<engine::Component> controllerComponent_;
  bool controllerIsComponent_ = false;
};
