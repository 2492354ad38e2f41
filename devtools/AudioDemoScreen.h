#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// The screen both demos draw.
class AudioDemoScreen : public engine::Component {
 public:
  std::vector<std::string> fileNames;
  /// The sound started by the play button.
  Audio::Id id;

  void OnGui() override;

 protected:
  /// What "PlayBackgroundMusic" plays, given this pass's drawn name.
  virtual std::string BackgroundName(const std::string& drawn) const = 0;
};
