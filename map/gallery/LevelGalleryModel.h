#pragma once
// The controller of the level map, the scene "Levels". It loads the map's two additive scenes
// (the level grid "LevelsViewCanvas" and the window layer "LevelsViewCanvasWindows"), shows every
// level's state on the grid, applies the map's opening rules (level 1 of pack 1 is always open,
// the tournament opens after pack 2 level 3, car 4 is granted after tournament level 9), decides
// what a tap on a cell does, offers the daily bonus and fades the map in.
//
// Tournament races are driven with car 4, lent while the player does not own it: a tournament tap
// remembers the player's own car in Game.RealActiveCar, any other tap gives it back. Main thread
// only; multi-touch is off while the map is enabled, so one finger drives taps and scrolling.
#include "core/tables/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"
#include "map/gallery/ILevelsController.h"
#include "map/gallery/ILevelsView.h"
#include "map/windows/ILevelsWindowsView.h"

class GalleryCanvasView;
class GalleryCanvasViewWindows;

class LevelGalleryModel final : public engine::Component, public ILevelsController {
 public:
  static constexpr const char* kGridScene = "LevelsViewCanvas";
  static constexpr const char* kWindowsScene = "LevelsViewCanvasWindows";
  /// Real seconds the map waits before it offers the daily bonus.
  static constexpr float kDailyBonusWait = 0.5f;

  /// The full-screen black cover, faded out in one second of real time once the map is ready.
  engine::Ref<engine::UiImage> alpha;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
  }

  /// The grid and the window layer, once the start has found them (nullptr before, or when the
  /// scene lacks them).
  ILevelsView* view() const;
  ILevelsWindowsView* windowsView() const;

  // ILevelsController
  void OnBackClick() override;
  void OnLevelClick(int pack, int level) override;

  /// The rules of a tap on a cell: the tournament's car, a closed level, the first race (started
  /// at once, without the briefing and without fuel), otherwise the briefing of the level.
  void GoToLevel(int pack, int level);
  /// Shows every level's state on the grid and grants car 4 once tournament level 9 is complete.
  void RefreshLevelsIcon();
  /// Fades the cover from black to clear in one second of real time.
  engine::Routine ShowLevels();
  /// A tap on tournament level 1, through the grid.
  void ForNemezis();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  engine::Routine Start();
  /// The price settings' boss cups of packs 1 to 4 (0 for others); nothing uses them.
  int needCupsWithBoss(int pack) const;
  int totalCups() const;
  int totalStars() const;
  /// The table entry of the level; an empty entry (and a log line) when the table lacks it.
  static LevelData LevelEntry(int pack, int level);

  engine::Ref<GalleryCanvasView> view_;
  engine::Ref<GalleryCanvasViewWindows> windowsView_;
};
