#pragma once
// Sound demos: on-screen buttons that play, stop and pause sounds and the background music.
// AudioManagerExample offers every sound of the sound table; AudioTest offers placeholder names
// that a test scene replaces. Both act through the Audio facade, which forwards to the sound
// manager exactly as this screen's own operations would.
#include <string>
#include <vector>

#include "core/audio/Audio.h"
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

class AudioManagerExample final : public AudioDemoScreen {
 public:
  template <class V>
  void Fields(V& v) {
    v("fileNames", fileNames);
  }

  void OnStart() override;

 protected:
  std::string BackgroundName(const std::string& drawn) const override { return drawn; }
};

class AudioTest final : public AudioDemoScreen {
 public:
  std::string backGroundName;

  template <class V>
  void Fields(V& v) {
    v("fileNames", fileNames);
    v("backGroundName", backGroundName);
  }

  void OnStart() override;

 protected:
  std::string BackgroundName(const std::string&) const override { return backGroundName; }
};
