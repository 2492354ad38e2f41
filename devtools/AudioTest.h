/*
 * A demo screen whose background music has a fixed name of its own.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "devtools/AudioDemoScreen.h"

class AudioTest final : public AudioDemoScreen {
 public:
  std::string backGroundName;

  template <class V>
  void Fields(V& v) {
    /* The list belongs to the base class, which has no Fields, so it is visited here. */
    v("fileNames", fileNames);
    v("backGroundName", backGroundName);
  }

  void OnStart() override;

 protected:
  /* The drawn name is ignored, so the button asks for the same music on each press. */
  std::string BackgroundName(const std::string&) const override { return backGroundName; }
};
