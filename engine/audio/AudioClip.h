#pragma once
// A sound clip: a file of content/sounds by name, its header read when it is loaded (what the
// sources' clocks need) and its samples by whoever plays it.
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

  AudioClip(std::string path, SoundFileInfo info, std::unique_ptr<Data> data)
      : path_(std::move(path)), name_(path_.substr(path_.rfind('/') + 1)), info_(info), data_(std::move(data)) {}

  /// What it was loaded by: its path under content/sounds without the extension ("music/menu").
  const std::string& path() const { return path_; }
  /// Its file's own name, without folder or extension ("menu").
  const std::string& name() const { return name_; }
  /// Seconds.
  float length() const { return static_cast<float>(info_.length()); }
  int frequency() const { return info_.frequency; }
  int channels() const { return info_.channels; }
  /// Sample frames.
  long long samples() const { return info_.frames; }
  const Data* data() const { return data_.get(); }

 private:
  std::string path_;
  std::string name_;
  SoundFileInfo info_;
  std::unique_ptr<Data> data_;
};

}  // namespace engine
