#pragma once
// The level grid of the map as its controller sees it (GalleryCanvasView).
class ILevelsController;

class ILevelsView {
 public:
  virtual ~ILevelsView() = default;
  /// Collects and wires the cells; clicks go to `cont`.
  virtual void Init(ILevelsController& cont) = 0;
  /// Shows the cell's marker of the level to play next.
  virtual void SetActiveLevel(int pack, int level) = 0;
  /// Shows the cell's state (`star`: the mission won, `mission`: the first place); may open the
  /// tournament.
  virtual void SetLevelState(int pack, int level, bool isLocked, bool isComplete, bool star, bool mission) = 0;
  /// Hands a click to the controller.
  virtual void OnLevelClick(int pack, int level) = 0;
  /// Scrolls the map so that the cell of pack p, level l is in view.
  virtual void AutoScroll(int p, int l) = 0;
};
