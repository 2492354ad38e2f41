#pragma once
// Rewarded-video amounts and their lock timers of the map and the coins-and-fuel window, asset
// "ConfigForMap".

class ConfigFormap {
 public:
  class Currency {
   public:
    /// Lock after the fuel videos are used up, in seconds; videos before it; fuel per video.
    int TimeFuelInSeconds = 0;
    int CollReclamToTimerFuel = 0;
    int CollFuelZaREclamu = 0;
    /// The same for coins; a coin video pays this amount times the player's progress step.
    int TimeCoinInSeconds = 0;
    int CollReclamToTimerCoin = 0;
    int CollCoinZaREclamu = 0;

    template <class V>
    void Fields(V& v) {
      v("TimeFuelInSeconds", TimeFuelInSeconds);
      v("CollReclamToTimerFuel", CollReclamToTimerFuel);
      v("CollFuelZaREclamu", CollFuelZaREclamu);
      v("TimeCoinInSeconds", TimeCoinInSeconds);
      v("CollReclamToTimerCoin", CollReclamToTimerCoin);
      v("CollCoinZaREclamu", CollCoinZaREclamu);
    }
  };

  Currency currency;

  template <class V>
  void Fields(V& v) {
    v("currency", currency);
  }

  /// The asset, read on first use and kept for the run; blank when missing.
  static ConfigFormap& instance();
  /// Forgets the kept asset (tests).
  static void Reset();
};
