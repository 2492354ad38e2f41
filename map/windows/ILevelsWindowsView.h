#pragma once
// The window layer of the level map as its controller sees it (GalleryCanvasViewWindows).
#include <string>

class ILevelsController;

class ILevelsWindowsView {
 public:
  virtual ~ILevelsWindowsView() = default;
  /// Hides the windows, clears the counters, wires the buttons, starts the fortune countdown.
  virtual void Init(ILevelsController& cont) = 0;
  virtual void SetCupsStar(const std::string& cupsText, const std::string& starText) = 0;
  /// The no-cups window, every "*" of its text replaced by `_needCups`.
  virtual void ShowNoCups(const std::string& _needCups) = 0;
  virtual void ShowTurnireOpened() = 0;
};
