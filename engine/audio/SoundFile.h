#pragma once
// What the header of a sound file says: its sample rate, channels and length. Both audio backends
// take a clip's length from here, so a game behaves the same with a sound device and without one.
#include <filesystem>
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

/// What a clip needs of its file before it decodes.
struct SoundFileHead {
  SoundFileInfo info;
  /// The whole file when it had to be read to find the length (an Ogg file's is in its last page);
  /// otherwise nothing, and the samples are left unread (a WAV's chunk headers are read one by one).
  std::optional<std::string> bytes;
};

/// The header of `file`, as ReadSoundFileInfo reads it from the whole file. Nothing, with `error`
/// saying why, when it is not a sound; nothing with `unreadable` set when it cannot be read.
std::optional<SoundFileHead> ReadSoundFileHead(const std::filesystem::path& file, std::string& error, bool& unreadable);
/// The whole file, the bytes a decoder takes (as Content::ReadFile reads them); nothing when it
/// cannot be read.
std::optional<std::string> ReadSoundFile(const std::filesystem::path& file);
/// The bytes of sound files the two above have read on the calling thread so far.
long long SoundFileBytesReadOnThisThread();

}  // namespace engine
