#pragma once
// The demo of the scene-changing manager: a manager of its own on a kept "_gameManager" with three
// buttons that change to "Shop", "Menu" and "Level" through the loading screen, and the starter
// component that sets it up. A developer scene may carry the starter; the game does not use them.
#include <string>

#include "core/flow/GameManagerBase.h"
#include "engine/core/Component.h"

class GAMEexample final : public GameManagerBase {
 public:
  /// The demo manager; made on first use (and after its object was destroyed) on a kept object.
  static GAMEexample& instance();

  std::string someGameState = "Level";

  void InitAll() override {}
  void LoadLevel(const std::string& nextLevel, bool showPreloader) override;
  void OnSceneLoaded(const std::string& scene) override;
  void OnStateChange(const std::string&) {}

  void OnGui() override;
};
