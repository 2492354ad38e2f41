#include "race/objects/props/movers/SpikeController.h"

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/RaceCars.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(SpikeController);

void SpikeController::onActivate() {
  engine::Log::Info(std::string(" onActivate ") + (isFly ? "True" : "False"));
  if (isFly) return;
  engine::Log::Info(" onActivate MoveUp ");
  MoveUp();
}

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
  if (!moveUp || !IsPlayerCarPart(collision.object())) return;
  RaceCars::ChangePlayerHealth(_carMain, -static_cast<float>(damage));
  if (loop) MoveDown();
}

void SpikeController::OnFrame() {
  const engine::SliderJoint2D* s = slider.get();
  if (!s) return;
  // A blade held at a limit rests within a hair of it (the solver's slop, the float sums of the
  // anchor and the limit), so a limit counts as reached that close.
  constexpr float kAtLimit = 0.01f;
  const float y = transform().localPosition().y;
  const engine::Vector2 anchor = s->connectedAnchor();
  const engine::JointLimits2D limits = s->limits();
  if (y >= anchor.y + limits.min - kAtLimit && loop) MoveDown();
  if (y <= anchor.y - limits.max + kAtLimit) onLower();
}
