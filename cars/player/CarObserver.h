#pragma once
// Counts the player car's flips: full turns of the body in the air (300 degrees count), reported
// with a signed combo count: +n after n front flips in a row (clockwise), −n after n back flips;
// a body contact ends the combo, and a landing drops a turn of less than 255 degrees.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider2D.h"

class CarObserver : public engine::Component {
 public:
  using OnFlipDelegate = engine::Event<int>;

  /// Nitro value of a back flip's pick-up, and of a front flip's.
  static inline int NitroForBackFlip = 40;
  static inline int NitroForFrontFlip = 75;

  int8_t FlipCountWithDir() const { return _flipCountWithDir; }
  void SetFlipCountWithDir(int8_t value) { _flipCountWithDir = value; }

  bool CheckFlip = false;
  bool CheckJump = false;
  /// Degrees turned since the last flip or reset; positive clockwise.
  float rotAccum = 0;
  float CollCountDownTimer = 0;
  OnFlipDelegate OnFlipevent;

  void OnEnable() override;
  void OnStart() override;
  void OnContactBegin(const engine::Collision2D& collision) override { Contact(collision, false); }
  /// The reset rule: opponents change nothing; a body contact ends the combo; any contact drops a
  /// turn of less than 255 degrees.
  void Contact(const engine::Collision2D& colis, bool isWheel);

  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine FlipCheck();
  int8_t _flipCountWithDir = 0;
};
