#pragma once
// A sound clip: a file of content/sounds by name, loaded completely before anyone plays it.
#include <memory>
#include <string>

#include "engine/audio/SoundFile.h"

namespace engine {

class AudioClip {
 public:
  /// What a backend keeps to play the clip (decoded samples for the mixer; nothing when silent).
  struct Data {
    virtual ~Data() = default;
  };

  AudioClip(std::string name, SoundFileInfo info, std::unique_ptr<Data> data)
      : name_(std::move(name)), info_(info), data_(std::move(data)) {}

  /// The name it was loaded by ("btn_push", "music/menu"), without folder "sounds/" or extension.
  const std::string& name() const { return name_; }
  /// Seconds.
  float length() const { return static_cast<float>(info_.length()); }
  int frequency() const { return info_.frequency; }
  int channels() const { return info_.channels; }
  /// Sample frames.
  long long samples() const { return info_.frames; }
  const Data* data() const { return data_.get(); }

 private:
  std::string name_;
  SoundFileInfo info_;
  std::unique_ptr<Data> data_;
};

}  // namespace engine
