#pragma once
// The rewarded videos for coins and for fuel that the coins-and-fuel window and the level map
// offer. They share their saved counters: a set number of videos may be watched, then the button
// locks for a while, measured from the last of them, and the count starts again. A coin video pays
// more the further the player has come through the packs.
//
//   VideoCoolDown::Result r = VideoCoolDown::Coins().Update();
//   if (r.state == VideoCoolDown::State::Locked) timer.SetText(r.countdown);
//
// The counters and stamps live in the Settings record (`CollReclamForRuby`, `timerForRuby`, and
// the fuel pair), the amounts and lengths in ConfigFormap. Main thread only.
#include <optional>
#include <string>

#include "engine/core/Clock.h"

class VideoCoolDown {
 public:
  enum class State {
    /// No stamp had ever been written: the earliest date is stored now, nothing else this frame.
    Started,
    /// Fewer (or more) videos than the lock needs: the button may be used (another view sharing the
    /// counter may have released the lock).
    Open,
    /// Locked: `countdown` shows the time left.
    Locked,
    /// The lock has run out this frame: the counter is back at 0 and the button may be used.
    Released,
  };
  struct Result {
    State state = State::Open;
    /// "mm:ss" of the time left (minutes within the hour), while locked.
    std::string countdown;
  };

  /// The coins video's counter and stamp, and its settings.
  static VideoCoolDown Coins();
  /// The fuel video's.
  static VideoCoolDown Fuel();

  /// The place of the furthest open pack in the order 1, 2, 5, 3, 4 (pack 4 gives 5); 0 when not
  /// even pack 1 is open. Pack entries not made yet count as closed.
  static int Stage();
  /// What a coin video pays now: the coin step times the stage.
  static int CoinsForVideo();
  /// The coin step times `stage`, stopping at the most coins hold.
  static int CoinsForVideo(int stage);
  /// "mm:ss" of the seconds left: minutes within the hour, so 3605 s shows "00:05".
  static std::string Countdown(double secondsLeft);

  /// Checks the lock against the clock; resets the counter when the lock has run out.
  Result Update() const;
  /// A rewarded video was watched: one more on the counter, and the stamp is now.
  void Watched() const;
  /// Whether the last Update would lock the button: the counter equals the videos before a lock.
  bool AtLimit() const { return counter == videosBeforeLock; }

  std::optional<std::string>& stamp;
  int& counter;
  int videosBeforeLock;
  int lockSeconds;
};
