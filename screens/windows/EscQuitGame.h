#pragma once
// The device's back key (Escape): one meaning per game state, looked at once per frame. The game
// manager puts one on its own kept object, so the key works on every screen.
//
// On the main menu a second press within 1.2 seconds of real time quits the game. Before a race it
// starts the countdown; during the countdown and the race it pauses, unless a tutorial step or a
// video holds time still. On the level map, car selection, garage and result screen it closes the
// topmost window it knows, one a press, or else goes back a screen through the loading screen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class EscQuitGame final : public engine::Component {
 public:
  /// Seconds of real time in which a second press on the main menu quits.
  static constexpr float kQuitWindow = 1.2f;

  /// True during the quit window after a first press on the main menu.
  bool isEscape = false;

  /// The main-menu press: quits within the window, else opens it.
  void Escape();
  /// Holds isEscape for `delay` seconds of real time.
  engine::Routine escapeTrueForSeconds(float delay);
  /// The text of the quit notice (a key of the language tables).
  static constexpr const char* kQuitNotice = "Are you sure you want to quit the game?";
  /// The quit notice in the language of the moment (the key itself when the table lacks it).
  static std::string QuitNotice();

  /// The title screen has no window the key closes.
  bool CheckMainPreloader() { return false; }
  // Each closes one open window of its screen and returns true, or returns false.
  bool CheckLevels();
  bool CheckCarSelect();
  bool CheckShop();
  /// The coins-and-fuel window.
  bool CheckShopWindow();
  /// The wheel of fortune, closed as its close button would.
  bool CheckForture();

  void OnFrame() override;
};
