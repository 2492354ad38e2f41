/*
 * Draws a sector by weight and then animates the wheel to it, so the animation never decides the
 * prize. DoSpin, a swipe ending in TouchEnd and a stopped fake spin each call getRandomSector,
 * build a turn from BaseTurn and hand both to Spin. Spin reports the sector through OnSpinEnded
 * when the time is up. `spinning` is the shared guard that refuses touches and further spins
 * meanwhile.
 */
#include "garage/fortune/FortuneBase.h"

#include <cmath>
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
constexpr float kPi = 3.1415927f;
}  // namespace

FortuneBase::FortuneBase() {
  Random = [](float lo, float hi) {
    // Both ends may come up: the draw's boundaries belong to the lower sector.
    std::uniform_int_distribution<uint32_t> steps(0, 1u << 24);
    // A float holds whole numbers exactly up to 2^24, so step and divisor convert without
    // rounding: for 0 to 1, step 0 gives 0, step 2^23 gives 0.5 and the last step gives 1.
    return lo + (hi - lo) * static_cast<float>(steps(Draws().generator())) / static_cast<float>(1u << 24);
  };
}

engine::Random::Stream& FortuneBase::Draws() { return engine::Random::Current().For("wheel"); }

void FortuneBase::Seed(unsigned seed) { Draws().generator().seed(seed); }

float FortuneBase::CurrentAngle() const {
  if (!wheelTransform) return 0;
  float angle = std::fmod(wheelTransform->localRotation(), 360.0f);
  // fmod keeps the sign, so -30 becomes 330 here, while 370 has already become 10.
  return angle < 0 ? angle + 360.0f : angle;
}

void FortuneBase::SetCurrentAngle(float degrees) {
  if (wheelTransform) wheelTransform->SetLocalRotation(degrees);
}

// Walks the cumulative shares. With weights 10, 30 and 60 the bounds are 0.1 and 0.4: a draw of
// 0.25 gives sector 1, exactly 0.1 gives sector 0 and 0.9 falls through to sector 2.
int FortuneBase::getRandomSector() {
  const int n = static_cast<int>(weight.size());
  if (n == 0) return 0;
  const float r = Random(0, 1);
  float total = 0;
  for (uint8_t w : weight) total += w;
  // Avoids dividing zero by zero when the weights are all 0; the shares stay at zero and any draw
  // above 0 ends at the last sector.
  if (total <= 0) total = -1;
  float cum = weight[0] / total;
  for (int i = 1; i < n; ++i) {
    if (r <= cum) return i - 1;
    cum += weight[i] / total;
  }
  return n - 1;
}

// With 8 sectors, ZeroSectorAngle 0, the wheel at 30 and s = 2 this is -30 + 90 - 22.5 = 37.5,
// which rests the wheel at 67.5. It depends on the current angle, so the wheel must not move
// before the spin starts.
float FortuneBase::BaseTurn(int s) const {
  const float n = static_cast<float>(std::max<size_t>(weight.size(), 1));
  return (ZeroSectorAngle - CurrentAngle()) + (360.0f / n) * static_cast<float>(s) - 180.0f / n;
}

float FortuneBase::Stray() const {
  const float n = static_cast<float>(std::max<size_t>(weight.size(), 1));
  // With 8 sectors half a sector is 22.5 degrees, so an omission of 0.5 strays up to 11.25 either
  // way. A value above 1 could leave the sector.
  return Random(-omission, omission) * 180.0f / n;
}

void FortuneBase::DoSpin() {
  if (!canSpin || spinning) return;
  const int s = getRandomSector();
  // Only whole turns are added to BaseTurn, forward here and five backward in the other form, so
  // the drawn sector stays the same.
  if (UseFixedParams) StartRoutine(Spin(s, BaseTurn(s) + FixedCircles * 360.0f + Stray(), FixedSpinTime));
  else StartRoutine(Spin(s, BaseTurn(s) - 1800.0f + Stray(), 5));
}

void FortuneBase::FakeStopSpin(int s, float& angle, float& time) const {
  angle = BaseTurn(s) + 360.0f;
  while (angle / FixedSpinTime < startSpeed / kPi) angle += 360.0f;
  if (angle > 420.0f) angle -= 360.0f;
  time = angle / 360.0f + 1.0f;
}

void FortuneBase::DoFakeSpin() {
  if (spinning) return;
  StartRoutine(FakeSpin());
}

engine::Routine FortuneBase::FakeSpin() {
  // Set before the first frame, so touches and DoSpin are refused during the steady turning too.
  spinning = true;
  fakeSpinning_ = true;
  while (fakeSpinning_) {
    SetCurrentAngle(std::fmod(CurrentAngle() + startSpeed / 100.0f, 360.0f));
    co_await engine::NextFrame{};
  }
  const int s = getRandomSector();
  float angle = 0;
  float time = 0;
  FakeStopSpin(s, angle, time);
  co_await Spin(s, angle, time);
}

engine::Routine FortuneBase::Spin(int s, float angle, float time) {
  float t = 0;
  const float start = CurrentAngle();
  pSpeed = start - engine::Evaluate(SpinCurve, 0) * angle;
  spinning = true;
  OnSpinStarted.Raise();
  float previous = start;
  while (t < time) {
    const float a = engine::Evaluate(SpinCurve, t / time) * angle;
    // Measured from the start angle each frame rather than added to the last position, so rounding
    // does not build up.
    SetCurrentAngle(std::fmod(start + a, 360.0f));
    pSpeed = previous - a;
    previous = a;
    t += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // The wheel stays where the last frame put it.
  spinning = false;
  // `spinning` is cleared first because listeners may act on it: Fortune's Hide, for one, refuses
  // to close while it is set.
  SpinEnd(s);
}

void FortuneBase::SpinEnd(int sectorNum) { OnSpinEnded.Raise(sectorNum); }

bool FortuneBase::touchOnWheel(engine::Vector2 position) const {
  if (!wheelTransform) return false;
  return engine::Vector2::Distance(position, wheelTransform->position().xy()) >= minTouchRadius;
}

float FortuneBase::getAngle(engine::Vector2 position) const {
  const engine::Vector2 centre = wheelTransform ? wheelTransform->position().xy() : engine::Vector2{};
  const engine::Vector2 d = position - centre;
  const float length = d.Length();
  // Rounding can push the ratio slightly past 1, where acos has no result, hence the clamp. acos
  // covers 0 to 180 only, and the sign below adds the lower half: straight down gives -90.
  float angle = length > 0 ? std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * 180.0f / kPi : 0;
  if (position.y <= centre.y) angle = -angle;
  return angle;
}

void FortuneBase::TouchBegin(const engine::PointerEventData& event) {
  if (spinning || draging || !canSpin) return;
  if (!touchOnWheel(event.pressPosition)) return;
  draging = true;
  tempAngle = getAngle(event.position);
}

void FortuneBase::TouchMove(const engine::PointerEventData& event) {
  if (spinning || !canSpin) return;
  // Leaving the ring for the centre counts as letting go and may start the spin.
  if (!touchOnWheel(event.position)) {
    TouchEnd(event);
    return;
  }
  const float a = getAngle(event.position);
  // Crossing the seam at 180 is harmless here: from 179 to -179 adds -358, which places the wheel
  // exactly as +2 would.
  SetCurrentAngle(CurrentAngle() + (a - tempAngle));
  tempAngle = a;
}

void FortuneBase::TouchEnd(const engine::PointerEventData& event) {
  if (spinning || !canSpin) return;
  draging = false;
  const int s = getRandomSector();
  // Only the step since the last TouchMove counts, so a drag that stops before release does not
  // spin. Its sign picks the direction, five turns either way.
  const float d = getAngle(event.position) - tempAngle;
  if (std::fabs(d) < ignoreMoveLessThan) return;
  StartRoutine(Spin(s, BaseTurn(s) + (d >= 0 ? 1800.0f : -1800.0f) + Stray(), 5));
}
