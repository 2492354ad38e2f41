#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

uint64_t U64(std::string_view b, size_t at) { return U32(b, at) | static_cast<uint64_t>(U32(b, at + 4)) << 32; }

std::optional<SoundFileInfo> ReadWav(std::string_view b, std::string& error) {
  constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  uint32_t format = 0, blockAlign = 0;
  std::optional<uint32_t> factFrames;
  std::optional<uint64_t> dataBytes;
  SoundFileInfo info;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = U32(b, at + 4);
    size_t body = at + 8;
    uint64_t present = std::min<uint64_t>(size, b.size() - body);
    if (id == "fmt ") {
      if (present < 16) break;
      format = U16(b, body);
      info.channels = static_cast<int>(U16(b, body + 2));
      info.frequency = static_cast<int>(U32(b, body + 4));
      blockAlign = U16(b, body + 12);
      if (format == kExtensible && present >= 26) format = U16(b, body + 24);
      haveFormat = true;
    } else if (id == "fact" && present >= 4) {
      factFrames = U32(b, body);
    } else if (id == "data") {
      // A data chunk cut short counts for what is there.
      dataBytes = present;
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1);
  }
  if (!haveFormat) {
    error = "a WAV file without its format chunk";
    return std::nullopt;
  }
  if (!dataBytes) {
    error = "a WAV file without its data chunk";
    return std::nullopt;
  }
  if (info.channels <= 0 || info.frequency <= 0) {
    error = "a WAV file with no channels or no sample rate";
    return std::nullopt;
  }
  if ((format == kPcm || format == kFloat) && blockAlign > 0) {
    info.frames = static_cast<long long>(*dataBytes / blockAlign);
  } else if (factFrames) {
    info.frames = *factFrames;
  } else {
    error = "a WAV file in encoding " + std::to_string(format) + ", which has no known length";
    return std::nullopt;
  }
  return info;
}

std::optional<SoundFileInfo> ReadOgg(std::string_view b, std::string& error) {
  SoundFileInfo info;
  bool opus = false;
  long long preSkip = 0;
  uint32_t serial = 0;
  std::optional<uint64_t> lastGranule;
  size_t at = 0;
  bool first = true;
  while (at + 27 <= b.size() && b.substr(at, 4) == "OggS") {
    size_t segments = static_cast<uint8_t>(b[at + 26]);
    size_t table = at + 27;
    if (table + segments > b.size()) break;
    size_t bodyLength = 0;
    for (size_t i = 0; i < segments; ++i) bodyLength += static_cast<uint8_t>(b[table + i]);
    size_t body = table + segments;
    if (first) {
      std::string_view packet = b.substr(body, std::min(bodyLength, b.size() - body));
      serial = U32(b, at + 14);
      if (packet.size() >= 16 && packet.substr(0, 7) == "\x01vorbis") {
        info.channels = static_cast<uint8_t>(packet[11]);
        info.frequency = static_cast<int>(U32(packet, 12));
      } else if (packet.size() >= 19 && packet.substr(0, 8) == "OpusHead") {
        opus = true;
        info.channels = static_cast<uint8_t>(packet[9]);
        preSkip = U16(packet, 10);
        info.frequency = 48000;  // Opus positions count at 48 kHz whatever the input rate was
      } else {
        error = "an Ogg file that holds neither Vorbis nor Opus";
        return std::nullopt;
      }
      first = false;
    }
    uint64_t granule = U64(b, at + 6);
    if (U32(b, at + 14) == serial && granule != ~uint64_t{0}) lastGranule = granule;
    if (body + bodyLength > b.size()) break;
    at = body + bodyLength;
  }
  if (first) {
    error = "an Ogg file cut short in its first page";
    return std::nullopt;
  }
  if (info.channels <= 0 || info.frequency <= 0) {
    error = "an Ogg file with no channels or no sample rate";
    return std::nullopt;
  }
  long long frames = lastGranule ? static_cast<long long>(*lastGranule) : 0;
  if (opus) frames -= preSkip;
  info.frames = frames > 0 ? frames : 0;
  return info;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(std::string_view bytes, std::string& error) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return ReadWav(bytes, error);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return ReadOgg(bytes, error);
  error = "neither a WAV nor an Ogg file";
  return std::nullopt;
}

}  // namespace engine
