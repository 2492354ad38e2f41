#pragma once
// What the header of a sound file says: its sample rate, channels and length. Both audio backends
// take a clip's length from here, so a game behaves the same with a sound device and without one.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SoundFileInfo {
  int frequency = 0;      ///< sample frames per second
  int channels = 0;
  long long frames = 0;   ///< sample frames in the whole file
  /// Seconds.
  double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

/// Reads a WAV (RIFF PCM, float or with a "fact" chunk) or Ogg (Vorbis or Opus) file's header.
/// Nothing, with `error` saying why, when the bytes are neither or are cut short before the data.
std::optional<SoundFileInfo> ReadSoundFileInfo(std::string_view bytes, std::string& error);

}  // namespace engine
