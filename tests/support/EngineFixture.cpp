#include "tests/support/EngineFixture.h"

#include <cmath>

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
  world_.reset();
  engine::Log::SetEcho(true);
}

void EngineTest::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) world_->RunFrame(kFrame);
}

void EngineTest::RunSeconds(float seconds) {
  int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4));
  RunFrames(frames);
}

void EngineTest::ResetWorld() {
  world_.reset();
  world_ = std::make_unique<engine::World>();
}

}  // namespace testing_support
