#pragma once
// An identity for tests that run the application or read its command line: a game of its own, so
// that the engine's tests show that nothing of the real game is assumed.
#include "engine/app/AppIdentity.h"

namespace testing_support {

inline const engine::AppIdentity& TestIdentity() {
  static const engine::AppIdentity identity{
      .name = "testgame",
      .title = "Test Game",
      .firstScene = "Opening",
      .dataFolderName = "testgame",
      .appId = "org.example.testgame",
      .keptServices = {},
      .firstPictures = {},
  };
  return identity;
}

}  // namespace testing_support
