/*
 * Moves track parts in three ways: through joint motors (spikes and the pendulum), through
 * routines that add a small step per frame or physics step (rotators, movers, birds), and through
 * direct per-frame copies. Trigger and contact handlers decide whether a movement starts, and
 * flags such as isFly, moving, rotated and isChanged tell them what is under way or done. Those
 * flags are shared between handlers and routines, so the point at which each is set or cleared
 * decides whether a second entry restarts, overlaps or is ignored.
 */
#include "race/objects/props/MovingProps.h"

#include <cmath>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/RaceCars.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(SpikeController);
ENGINE_REGISTER_COMPONENT(SpikeTrigger);
ENGINE_REGISTER_COMPONENT(StepRotator);
ENGINE_REGISTER_COMPONENT(CircleRotator);
ENGINE_REGISTER_COMPONENT(CircleRotatorPlayer);
ENGINE_REGISTER_COMPONENT(RockingTransform);
ENGINE_REGISTER_COMPONENT(Rotate);
ENGINE_REGISTER_COMPONENT(Rotator);
ENGINE_REGISTER_COMPONENT(PositionRecovery);
ENGINE_REGISTER_COMPONENT(MagicCircle);
ENGINE_REGISTER_COMPONENT(TransformChanging);
ENGINE_REGISTER_COMPONENT(Appear);
ENGINE_REGISTER_COMPONENT(Appear1);
ENGINE_REGISTER_COMPONENT(BirdScript);

using engine::Collider2D;
using engine::Vector3;

namespace {

// Adds to the present rotation by writing the transform directly, so the turn does not depend on
// the body's mass or on a joint motor.
void TurnBody(engine::Rigidbody2D& body, float degrees) {
  engine::Transform& t = body.transform();
  t.SetRotation(t.rotation() + degrees);
}

}  // namespace

// ---------------------------------------------------------------- spikes

void SpikeController::onActivate() {
  engine::Log::Info(std::string(" onActivate ") + (isFly ? "True" : "False"));
  // isFly stays true from MoveUp until onLower, so triggers are ignored while the spike is out and
  // also while it is going back.
  if (isFly) return;
  engine::Log::Info(" onActivate MoveUp ");
  MoveUp();
}

// The sign gives the direction: negative drives the spike out, positive drives it back. The motor
// is filled in before it is handed to the joint.
void SpikeController::Drive(float motorSpeed) {
  motor.motorSpeed = motorSpeed;
  motor.maxMotorTorque = static_cast<float>(force);
  if (engine::SliderJoint2D* s = slider.get()) {
    s->SetUseMotor(true);
    s->SetMotor(motor);
  }
}

void SpikeController::MoveUp() {
  isFly = true;
  moveUp = true;
  Drive(-static_cast<float>(speed));
  // The briefing shows the track; a spike fired there moves silently.
  if (GameManager::instance().currentState != GameManager::gameState::ToDoList) PlayByName(SoundType);
}

void SpikeController::MoveDown() {
  // Ends the phase in which a contact hurts; isFly is left set until the spike reaches its lower
  // end.
  moveUp = false;
  Drive(static_cast<float>(speed));
}

void SpikeController::onUpper() {
  if (loop) MoveDown();
}

void SpikeController::onLower() {
  engine::Log::Debug("onLower isfly  = false");
  isFly = false;
}

void SpikeController::OnContactBegin(const engine::Collision2D& collision) {
  // moveUp limits the damage. With `loop` the first hit calls MoveDown, which clears it, so one
  // shot hurts once; without `loop` it stays set and every new contact hurts.
  if (!moveUp || !IsPlayerCarPart(collision.object())) return;
  RaceCars::ChangePlayerHealth(-static_cast<float>(damage));
  if (loop) MoveDown();
}

void SpikeController::OnFrame() {
  const engine::SliderJoint2D* s = slider.get();
  if (!s) return;
  const float y = transform().localPosition().y;
  const engine::Vector2 anchor = s->connectedAnchor();
  const engine::JointLimits2D limits = s->limits();
  // The ends are found from the local height. With anchor.y 1, min 0.5 and max 2, a looping spike
  // turns back at y 1.5 or above, and isFly is cleared at y -1 or below. Both tests can hold for
  // many frames, so the calls are repeated and must stay harmless when they are.
  if (y >= anchor.y + limits.min && loop) MoveDown();
  if (y <= anchor.y - limits.max) onLower();
}

void SpikeTrigger::OnTriggerBegin(Collider2D& other) {
  if (IsPlayerCarPart(other.object()))
    if (SpikeController* s = spike.get()) s->onActivate();
}

// ---------------------------------------------------------------- rotators

void StepRotator::OnCreate() {
  // A target set in the scene wins; otherwise the prop turns its own body.
  if (!_target) _target = GetComponent<engine::Rigidbody2D>();
}

void StepRotator::OnTriggerStay(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  if (Once && triggered) return;
  triggered = true;
  // Stay events keep coming while the car is inside, so `moving` holds back a new turn until the
  // last one ends.
  if (!moving) StartRoutine(Turn());
}

engine::Routine StepRotator::Turn() {
  if (moving) co_return;
  moving = true;
  float progress = 0;
  while (progress < 1) {
    co_await engine::NextFrame{};
    const float dt = engine::Time::deltaTime();
    // Progress and angle use the same dt, so the turn adds up to dx. With dx 90 and rotateTime 2,
    // a 0.02 s frame gives 0.01 progress and 0.9 degrees. The last step is not cut: frames of 0.3
    // s take seven steps and end at 94.5. rotateTime must be above 0, as both lines divide by it.
    progress += dt / rotateTime;
    if (engine::Rigidbody2D* body = _target.get()) TurnBody(*body, dx / rotateTime * dt);
  }
  moving = false;
}

void CircleRotator::OnStart() {
  if (engine::Rigidbody2D* body = Body.get()) StartTilt = body->transform().rotation();
}

bool CircleRotator::ReactsTo(const engine::SceneObject& other) const { return OnLayer(other, GameLayers::kWheels); }

bool CircleRotatorPlayer::ReactsTo(const engine::SceneObject& other) const { return IsPlayerCarPart(other); }

void CircleRotator::OnTriggerBegin(Collider2D& other) {
  if (!ReactsTo(other.object())) return;
  if (Audible()) PlayByName(StartSound);
  if (!rotated) StartRoutine(Turn());
}

engine::Routine CircleRotator::Turn() {
  // Never cleared again, which is what limits the prop to one turn.
  rotated = true;
  t = std::fabs(Tilt);
  while (t > 0) {
    co_await engine::NextPhysicsStep{};
    const float step = engine::Time::fixedDeltaTime();
    if (engine::Rigidbody2D* body = Body.get()) TurnBody(*body, Tilt > 0 ? Speed * step : -Speed * step);
    // `t` holds the degrees left. At Speed 30 and a 0.02 s step, 0.6 goes each time, so a Tilt of
    // 120 takes about 200 steps, or 4 seconds. The sign of Tilt picks the direction. Speed must
    // not be 0, or the loop would not end.
    t -= std::fabs(Speed * step);
  }
  if (Audible()) PlayByName(FinishSound);
}

// Steps down by dx and wraps: with dx 30, 20 becomes -10 and then 350, while 32 becomes 2, which
// is under 3 and is set to 359.
void Rotator::CalculateNextAngle() {
  NextAngle -= dx;
  if (NextAngle < 0) NextAngle += 360;
  if (NextAngle < 3) NextAngle = 359;
}

namespace {
// fmod keeps the sign of its input, so negative results are shifted up: -30 gives 330, and 370
// gives 10.
float ReportedAngle(const engine::Transform& t) {
  float a = std::fmod(t.rotation(), 360.0f);
  return a < 0 ? a + 360 : a;
}
}  // namespace

void Rotator::OnStart() {
  startAngle = ReportedAngle(transform());
  joint = GetComponent<engine::HingeJoint2D>();
  // Starts from the joint's own motor so its other settings survive; only the speed is replaced.
  // The joint receives this motor at the first reversal in OnFrame.
  if (engine::HingeJoint2D* j = joint.get()) motor = j->motor();
  motor.motorSpeed = motorSpeed;
}

void Rotator::OnFrame() {
  const float angle = ReportedAngle(transform());
  // isLeft selects which limit counts, so the motor is not reversed again on each frame spent
  // beyond one. From a start of 180 with dx 30 it reverses below 150, then above 210. Both limits
  // must lie within 0 to 360 to be reached.
  if ((!isLeft && angle < startAngle - dx) || (isLeft && angle > startAngle + dx)) {
    isLeft = !isLeft;
    motor.motorSpeed = -motor.motorSpeed;
    if (engine::HingeJoint2D* j = joint.get()) j->SetMotor(motor);
  }
}

void PositionRecovery::OnLateFrame() {
  // Only local positions are matched, so the two coincide in the world only if their parents do
  // too.
  if (engine::Transform* o = Obj.get()) transform().SetLocalPosition(o->localPosition());
}

// ---------------------------------------------------------------- movers on contact

void TransformChanging::OnStart() {
  if (engine::Transform* target = Target.get()) {
    _start = target->position();
    // FinishPos is an offset, not a place: a start of (2, 1, 0) with (0, 3, 0) gives (2, 4, 0).
    // The goal is fixed here and does not follow later moves of the target.
    _finish = _start + FinishPos;
  }
}

void TransformChanging::PlayStartSound() { PlayByName(StartSound); }

void TransformChanging::OnTriggerBegin(Collider2D& other) {
  if (isChanged) return;
  const int layer = other.object().layer();
  // CollideLayers has one bit per layer, so layer 9 is tested with 512. The range check comes
  // first because shifting a 32-bit value by a negative count or by 32 or more is undefined.
  if (layer < 0 || layer > 31 || !(CollideLayers & (1u << layer))) return;
  PlayStartSound();
  StartRoutine(Change());
  if (DisableLayer)
    if (engine::Transform* target = Target.get()) StopColliding(target->object());
}

engine::Routine TransformChanging::EaseTowardsFinish(bool asScale) {
  float progress = 0;
  for (;;) {
    co_await engine::NextFrame{};
    // Fetched again after each wait, since the target may be gone by then; in that case isChanged
    // stays false.
    engine::Transform* target = Target.get();
    if (!target) co_return;
    progress += engine::Time::deltaTime() / _Time;
    // Each step blends from the present value, not from the start, so the movement runs ahead of a
    // straight line. From 0 to 10 with 0.1 progress a frame it passes 1, 2.8 and 4.96. Capping f
    // at 1 makes the last step land on the goal.
    const float f = std::min(progress, 1.0f);
    // Appear1's goal is the finish point, taken as a scale.
    if (asScale) target->SetLocalScale(Vector3::Lerp(target->localScale(), _finish, f));
    else target->SetPosition(Vector3::Lerp(target->position(), _finish, f));
    if (progress >= 1) break;
  }
  isChanged = true;
}

engine::Routine TransformChanging::Change() { return EaseTowardsFinish(false); }

engine::Routine Appear1::Change() { return EaseTowardsFinish(true); }

engine::Routine Appear::Change() {
  // _Time counts frames here, not seconds: 5 gives five steps, adding 1.0 to x and y. It is used
  // up in the member itself, so overlapping routines share one count and the total growth stays
  // the same.
  while (_Time > 0) {
    engine::Transform* target = Target.get();
    if (!target) co_return;
    target->SetLocalScale(target->localScale() + Vector3{0.2f, 0.2f, 0});
    _Time -= 1;
    co_await engine::NextFrame{};
  }
  isChanged = true;
}

// ---------------------------------------------------------------- birds

void BirdScript::SetCollider(bool enabled) {
  if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(enabled);
}

void BirdScript::OnStart() { SetCollider(false); }

void BirdScript::OnVisible() {
  SetCollider(true);
  // Switched on before the routine starts, because OnInvisible and the end of the fall leave the
  // object off.
  object().SetActive(true);
  StartRoutine(Fly());
}

void BirdScript::OnInvisible() {
  SetCollider(false);
  object().SetActive(false);
}

void BirdScript::OnTriggerBegin(Collider2D&) {
  if (!isLive) return;
  if (!Sound.empty()) Audio::Play(Sound, 0.6f);
  // Fly watches this flag and goes from flying to falling; later hits return above, so the sound
  // plays once.
  isLive = false;
}

engine::Routine BirdScript::Fly() {
  while (isLive) {
    co_await engine::NextPhysicsStep{};
    // Checked again after the wait, as a hit may have come meanwhile. Speed is applied per physics
    // step, not per second: 0.1 at 0.02 s steps makes 5 units a second.
    if (isLive) transform().Translate(Speed);
  }
  while (FallTime > 0) {
    co_await engine::NextPhysicsStep{};
    // FallTime is in seconds and is used up in the member, so a bird seen again after a hit skips
    // flying and falls only for the time left.
    FallTime -= engine::Time::fixedDeltaTime();
    transform().Translate(FallSpeed);
    transform().Rotate(20);
  }
  object().SetActive(false);
}
