#pragma once
// The small model object of the configuration versions screen. Back destroys its object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class DebugSceneModel final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  /// Always reads true; a write is logged ("used: True").
  bool isUse() const { return true; }
  void SetIsUse(bool value);
  bool hasNewVersion() const { return _hasNewVersion; }
  const std::string& currentVersion() const { return _currentVersion; }
  /// Clears hasNewVersion, then after 0.3 s of physics steps reports false.
  void UpdateNode(std::function<void(bool)> callback);

 private:
  engine::Routine AfterSteps(std::function<void(bool)> callback);

  bool _isUse = true;
  bool _hasNewVersion = true;
  std::string _currentVersion = "11.02.15";
};
