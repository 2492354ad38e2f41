#pragma once
// What the level map's views ask of its controller (LevelGalleryModel).
class ILevelsController {
 public:
  virtual ~ILevelsController() = default;
  /// Back to the main menu.
  virtual void OnBackClick() = 0;
  /// A tap on the cell of this level.
  virtual void OnLevelClick(int pack, int level) = 0;
};
