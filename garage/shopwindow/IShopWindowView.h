#pragma once
// What the coins-and-fuel window's controller asks of its view.
#include <string>

class IShopWindowController;

class IShopWindowView {
 public:
  virtual ~IShopWindowView() = default;
  /// Hides the panel and wires the buttons to `controller`.
  virtual void Init(IShopWindowController* controller) = 0;
  virtual void ShowCoins() = 0;
  /// The fuel tab; `isFull`: the tank is at its maximum (the first slot shows a pack, not the timer).
  virtual void ShowFuel(bool isFull) = 0;
  virtual void ShowMainPanel(bool isEnergyFull, int currency, bool isCoinsPanel) = 0;
  virtual void HideMainPanel() = 0;
  virtual void RefreshFuelText(std::string count) = 0;
  virtual void RefreshCoinsText(int count) = 0;
  /// Prices, amounts and the first slot's timer or pack.
  virtual void RefreshFuelItems() = 0;
  /// Whether the fuel-for-coins buttons can be used.
  virtual void SetFuelsButtonActive(bool active) = 0;
  virtual void SetFirstFuelItem(bool isFull) = 0;
  /// Shows or hides the no-video panel.
  virtual void SetVideoWindow(bool turn) = 0;
};
