#pragma once
// What the coins-and-fuel window's view may ask of its controller.
#include <string>

class IShopWindowController {
 public:
  virtual ~IShopWindowController() = default;
  /// The view has credited a coins video's coins / added a fuel video's fuel.
  virtual void AddCoinsForVideo() = 0;
  virtual void AddFuelForVideo() = 0;
  /// The tab buttons.
  virtual void OnCoinsButtonClick() = 0;
  virtual void OnFuelButtonClick() = 0;
  virtual void OnCloseButtonClick() = 0;
  /// Closes the window's no-video panel.
  virtual void OnCloseVideoWindowButtonClick() = 0;
  /// "1" runs the older coins-for-video path; nothing else does anything.
  virtual void OnBuyCoinsClick(std::string index) = 0;
  /// Buys fuel pack 1 to 4 (the button's name) for coins.
  virtual void OnBuyFuelClick(std::string index) = 0;
  virtual void SetInfinityIcon(bool on) = 0;
};
