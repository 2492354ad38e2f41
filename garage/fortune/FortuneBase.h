#pragma once
// The wheel of fortune's mechanics: the winning sector is drawn by weight before the wheel turns,
// and the spin only shows that result, coming to rest inside the sector. A spin starts from a
// swipe, from DoSpin, or as a fake spin that turns steadily until it is told to stop.
//
// Angles are degrees about the viewing axis. With n sectors of 360/n degrees, sector s is under
// the pointer while the wheel's angle lies within half a sector of ZeroSectorAngle + (s - ½) × 360/n;
// `omission` says how far into that half the resting point may stray. The spins run on real time
// (they go on while the game is paused). Main thread only.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Easing.h"
#include "engine/ui/PointerEvents.h"

class FortuneBase : public engine::Component {
 public:
  /// The spin-ended callback: the drawn sector number.
  using SpinEnded = engine::Event<int>;
  /// Raised when a spin comes to rest, with the drawn sector.
  SpinEnded OnSpinEnded;
  /// Raised when the spin animation starts.
  engine::Event<> OnSpinStarted;

  /// A touch counts as on the wheel when it is at least this far from the wheel's centre.
  float minTouchRadius = 0.1f;
  /// Not used.
  float maxTouchRadius = 1;
  /// The share of a spin's turn done over its normalised time.
  engine::Ease SpinCurve = engine::Ease::EaseOut;
  /// The fixed form of DoSpin: FixedCircles more turns over FixedSpinTime seconds.
  bool UseFixedParams = true;
  float FixedSpinTime = 5;
  int FixedCircles = 1;
  /// The turning part of the wheel.
  engine::Ref<engine::Transform> wheelTransform;
  float ZeroSectorAngle = 0;
  /// A swipe whose last step turned less than this many degrees does not spin.
  float ignoreMoveLessThan = 1;
  /// Spread of the resting point inside its sector, as a share of half a sector.
  float omission = 0;
  /// Draw weight per sector, in sector order; its length is the number of sectors.
  std::vector<uint8_t> weight;
  /// Degrees per frame × 100 of the fake spin.
  float startSpeed = 20;

  bool spinning = false;
  bool canSpin = true;
  /// A drag is under way; the screen also holds it while the prize is shown.
  bool draging = false;
  float pSpeed = 1;
  float tempAngle = 0;

  /// A uniform random number in [lo, hi], both ends included. Tests put their own in place.
  std::function<float(float lo, float hi)> Random;

  template <class V>
  void BaseFields(V& v) {
    v("minTouchRadius", minTouchRadius);
    v("maxTouchRadius", maxTouchRadius);
    v("SpinCurve", SpinCurve);
    v("UseFixedParams", UseFixedParams);
    v("FixedSpinTime", FixedSpinTime);
    v("FixedCircles", FixedCircles);
    v("wheelTransform", wheelTransform);
    v("ZeroSectorAngle", ZeroSectorAngle);
    v("ignoreMoveLessThan", ignoreMoveLessThan);
    v("omission", omission);
    v("weight", weight);
    v("startSpeed", startSpeed);
  }

  FortuneBase();

  bool isDraging() const { return draging; }
  bool isSpinning() const { return spinning; }
  bool isFakeSpining() const { return fakeSpinning_; }
  void SetIsFakeSpining(bool value) { fakeSpinning_ = value; }
  float Speed() const { return pSpeed; }
  /// The wheel's angle, 0 to 360.
  float CurrentAngle() const;
  void SetCurrentAngle(float degrees);

  /// Starts the default draws (the "wheel" stream of the world's source) over from `seed`.
  void Seed(unsigned seed);

  /// The weighted draw; ties go to the lower sector, the last one takes what is left.
  virtual int getRandomSector();
  /// The per-frame hook of derived wheels.
  virtual void UpdateWheel() {}

  /// A spin without a touch.
  void DoSpin();
  /// Starts turning steadily until isFakeSpining is cleared; then draws and comes to rest.
  void DoFakeSpin();
  /// The drag-and-swipe spin; positions in screen points.
  void TouchBegin(const engine::PointerEventData& event);
  void TouchMove(const engine::PointerEventData& event);
  void TouchEnd(const engine::PointerEventData& event);
  /// Raises OnSpinEnded.
  void SpinEnd(int sectorNum);

  /// The turn and duration that bring the wheel to rest in sector `s` after a fake spin's stop.
  void FakeStopSpin(int s, float& angle, float& time) const;

  void OnFrame() override { UpdateWheel(); }

 protected:
  /// The part of every spin's turn that reaches the sector from the current angle.
  float BaseTurn(int s) const;
  /// The random stray inside the sector, in degrees.
  float Stray() const;

 private:
  bool touchOnWheel(engine::Vector2 position) const;
  float getAngle(engine::Vector2 position) const;
  engine::Routine Spin(int s, float angle, float time);
  engine::Routine FakeSpin();

  bool fakeSpinning_ = false;

  static engine::Random::Stream& Draws();
};
