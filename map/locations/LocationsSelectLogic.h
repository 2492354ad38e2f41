#pragma once
// The main menu "Locations": one card per pack (1 to 6, pack 5 the tournament). The logic counts
// each pack's stars (missions won) and cups (first places) from the saved progress and enters the
// level map of a chosen pack; LocationsSelectView, derived from it, fills the cards and takes the
// taps. The cards are built once, when the scene starts. Main thread only.
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

class LocationsSelectLogic : public engine::Component {
 public:
  struct LocationInfo {
    bool isOpen = false;
    int maxStars = 12;
    int currentStars = 0;
    int maxCups = 12;
    int currentCup = 0;
    /// Completion in percent: (cups + stars) of 24, truncated, so only 24 of 24 gives 100.
    int progress = 0;
  };

  /// Entry k for pack k + 1; filled by ResetInfo and never shortened.
  std::vector<LocationInfo> LocationsInfo;

  /// Recomputes LocationsInfo for packs 1 to 6 (pack 1 is always open).
  virtual void ResetInfo();
  /// Card p (0-based) was chosen: pack p + 1 becomes active, at its last available level (9 when
  /// levels 2 to 9 are all open), and the level map loads through the loading screen.
  virtual void SelectLocation(int p);

  /// Sound settings, menu music, the Menu state (a full save), the cards, tournament mode off.
  void OnStart() override;
  /// "LoadCarSelect", from the menu's shop button: the car selection, through the loading screen.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 protected:
  /// A tap on `btn` calls SelectLocation(location) through its virtual slot.
  void AddLocationButton(engine::Button& btn, int location);
};
