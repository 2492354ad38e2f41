/*
 * Builds the surroundings each engine test runs in: a private store and data folder, a world
 * stepped by hand, and optional scripted input.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace testing_support {

StorageSwap::StorageSwap() {
  previousStore_ = engine::SettingsStore::Install(std::make_shared<engine::SettingsStore>());
  previousFolder_ = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(dir_.path()));
}

StorageSwap::~StorageSwap() {
  engine::SettingsStore::Install(previousStore_);
  engine::DataFolder::Install(previousFolder_);
}

std::filesystem::path FixturesDir() { return GRAVELRUSH_TEST_FIXTURES; }

EngineTest::EngineTest() {
  engine::Log::SetEcho(false);
  world_ = std::make_unique<engine::World>();
}

EngineTest::~EngineTest() {
  // Destroyed before the echo returns, so that messages logged during teardown stay off the
  // console.
  world_.reset();
  engine::Log::SetEcho(true);
}

void EngineTest::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) world_->RunFrame(kFrame);
}

void EngineTest::RunSeconds(float seconds) {
  // The small subtraction absorbs rounding: half a second may divide to slightly over 30, which
  // would round up to 31 frames. A real remainder still counts, so 0.51 s runs 31.
  int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4));
  RunFrames(frames);
}

void EngineTest::ResetWorld() {
  // Without this the new world would be constructed while the old one was still alive.
  world_.reset();
  world_ = std::make_unique<engine::World>();
}

const engine::InputScript* EngineTest::PlayScript(const std::string& name) {
  std::string error;
  script_ = engine::InputScript::Load((FixturesDir() / "input" / name).string(), error);
  if (!script_) {
    ADD_FAILURE() << name << ": " << error;
    return nullptr;
  }
  // The input system gets a pointer into script_, so the fixture must keep the script for as long
  // as it is set.
  engine::InputSystem::Of(*world_).SetScript(&*script_);
  return &*script_;
}

void EngineTest::StopScript() { engine::InputSystem::Of(*world_).SetScript(nullptr); }

}  // namespace testing_support
