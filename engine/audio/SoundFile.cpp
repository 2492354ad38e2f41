/*
 * Works out a sound's sample rate, channel count and length in frames by parsing its container by
 * hand, without decoding a sample. ReadSoundFileInfo works on bytes in memory; ReadSoundFileHead
 * opens the file, reads up to its first 4096 bytes and decides from them whether the rest is
 * needed. Both end in the same two parsers: ReadWav walks chunks through a small reader type, so
 * it serves memory and disk alike, while ReadOgg walks the pages of a whole file. What is read
 * from disk is added to a count kept per thread.
 */
#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/core/Content.h"

namespace engine {
namespace {

// One count per thread, so background threads add to their own without a lock and do not show up
// in the caller's.
thread_local long long bytesRead = 0;

bool IsWav(std::string_view start) { return start.size() >= 12 && start.substr(0, 4) == "RIFF" && start.substr(8, 4) == "WAVE"; }
bool IsOgg(std::string_view start) { return start.size() >= 4 && start.substr(0, 4) == "OggS"; }

// Little-endian. The cast to uint8_t comes first because char may be signed: a byte such as 0xAC
// would otherwise widen to a negative number and set the high bits. The bytes 44 AC give 0xAC44,
// which is 44100. The caller makes sure that at + 1 lies inside b.
uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The upper half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
// undefined.
uint64_t U64(std::string_view b, size_t at) { return U32(b, at) | static_cast<uint64_t>(U32(b, at + 4)) << 32; }

// The bytes of a file in memory.
struct InMemory {
  std::string_view b;
  uint64_t size() const { return b.size(); }
  std::string_view Get(uint64_t at, size_t n) const { return b.substr(at, n); }
};

// A file on disk: its start in memory, anything later read where a header is looked for. Only the
// chunk headers of a WAV are read, never its samples.
class OnDisk {
 public:
  OnDisk(std::ifstream& in, uint64_t size, std::string start) : in_(in), size_(size), start_(std::move(start)) {}
  uint64_t size() const { return size_; }
  bool failed() const { return failed_; }
  // The view points into start_ or later_, and the next call may overwrite later_, so a caller
  // takes what it needs before asking again. A result shorter than n means the file gave less than
  // its size promised; failed_ then stays set.
  std::string_view Get(uint64_t at, size_t n) {
    if (at + n <= start_.size()) return std::string_view(start_).substr(at, n);
    later_.resize(n);
    // An earlier read that fell short leaves the stream's fail bit set, and the seek would then do
    // nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(at));
    in_.read(later_.data(), static_cast<std::streamsize>(n));
    if (static_cast<size_t>(in_.gcount()) != n) failed_ = true;
    later_.resize(static_cast<size_t>(in_.gcount()));
    bytesRead += static_cast<long long>(later_.size());
    return later_;
  }

 private:
  std::ifstream& in_;
  uint64_t size_;
  std::string start_;
  std::string later_;
  bool failed_ = false;
};

// Collects format, fact and data on one walk from byte 12, behind the RIFF header, and judges them
// only after it, so their order does not matter. When one of them comes twice, the later one
// counts.
template <class Bytes>
std::optional<SoundFileInfo> ReadWav(Bytes& b, std::string& error) {
  constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  uint32_t format = 0, blockAlign = 0;
  std::optional<uint32_t> factFrames;
  std::optional<uint64_t> dataBytes;
  SoundFileInfo info;
  bool haveFormat = false;
  uint64_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view head = b.Get(at, 8);
    if (head.size() < 8) break;
    // A copy, because the reads below may reuse the memory behind head.
    const std::string id(head.substr(0, 4));
    uint64_t size = U32(head, 4);
    uint64_t body = at + 8;
    // Clamped to what the file holds, as the size field may claim more. The step to the next chunk
    // uses the unclamped size, which then ends the loop.
    uint64_t present = std::min<uint64_t>(size, b.size() - body);
    if (id == "fmt ") {
      if (present < 16) break;
      // The plain format takes 16 bytes; an extensible one keeps its real encoding in the two
      // bytes at 24, hence up to 26.
      std::string_view fmt = b.Get(body, static_cast<size_t>(std::min<uint64_t>(present, 26)));
      if (fmt.size() < 16) break;
      format = U16(fmt, 0);
      info.channels = static_cast<int>(U16(fmt, 2));
      info.frequency = static_cast<int>(U32(fmt, 4));
      blockAlign = U16(fmt, 12);
      if (format == kExtensible && fmt.size() >= 26) format = U16(fmt, 24);
      haveFormat = true;
    } else if (id == "fact" && present >= 4) {
      std::string_view fact = b.Get(body, 4);
      if (fact.size() == 4) factFrames = U32(fact, 0);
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
  // For PCM and float a block is one frame over all channels: 176400 data bytes in blocks of 4 are
  // 44100 frames, one second at 44100 Hz. Other encodings may pack many frames into a block, so
  // for them the fact chunk's count is used.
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

// The first page names the codec and the last usable position gives the length, so b has to be the
// whole file: a prefix would give too short a length. The walk stops at the first spot that is not
// a page.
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
    // The body's length is the sum of the table's entries: 255 and 10 make 265 bytes.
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
    // A position of all ones says that no packet ends on this page, and another serial belongs to
    // another stream; neither may change the length. This comes before the check for a cut body,
    // so a truncated last page still counts with its position.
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
  // Opus positions include the samples dropped at the start: a last position of 48312 with a
  // pre-skip of 312 leaves 48000 frames, one second.
  if (opus) frames -= preSkip;
  info.frames = frames > 0 ? frames : 0;
  return info;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(std::string_view bytes, std::string& error) {
  InMemory b{bytes};
  if (IsWav(bytes)) return ReadWav(b, error);
  if (IsOgg(bytes)) return ReadOgg(bytes, error);
  error = "neither a WAV nor an Ogg file";
  return std::nullopt;
}

std::optional<std::string> ReadSoundFile(const std::filesystem::path& file) {
  std::optional<std::string> bytes = Content::ReadFile(file);
  if (bytes) bytesRead += static_cast<long long>(bytes->size());
  return bytes;
}

// On an empty result look at unreadable first: error may hold a parser's message even then.
std::optional<SoundFileHead> ReadSoundFileHead(const std::filesystem::path& file, std::string& error, bool& unreadable) {
  unreadable = false;
  constexpr size_t kStart = 4096;  // the headers of a WAV ahead of its samples, most often
  std::ifstream in(file, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  in.seekg(0);
  if (!in || size < 0) {
    unreadable = true;
    return std::nullopt;
  }
  std::string start(static_cast<size_t>(std::min<std::streamoff>(size, kStart)), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  bytesRead += in.gcount();
  if (static_cast<size_t>(in.gcount()) != start.size()) {
    unreadable = true;
    return std::nullopt;
  }
  // An Ogg file's length is in its last page, found by walking them all; a byte-order mark is
  // dropped from a file read whole (ReadSoundFile). Those are read whole here, and a file the
  // start holds is whole already: kept for their decoding.
  const bool mark = start.size() >= 3 && start.compare(0, 3, "\xEF\xBB\xBF") == 0;
  // An empty file counts as whole too, and is then turned down by ReadSoundFileInfo.
  const bool whole = start.size() == static_cast<size_t>(size);
  std::optional<std::string> bytes;
  if (mark || (IsOgg(start) && !whole)) {
    bytes = ReadSoundFile(file);
    if (!bytes) {
      unreadable = true;
      return std::nullopt;
    }
  } else if (whole) {
    bytes = std::move(start);
  }
  if (bytes) {
    std::optional<SoundFileInfo> info = ReadSoundFileInfo(*bytes, error);
    if (!info) return std::nullopt;
    return SoundFileHead{*info, std::move(bytes)};
  }
  if (!IsWav(start)) {
    error = "neither a WAV nor an Ogg file";
    return std::nullopt;
  }
  OnDisk b(in, static_cast<uint64_t>(size), std::move(start));
  std::optional<SoundFileInfo> info = ReadWav(b, error);
  // Asked before info is looked at: a failed read makes ReadWav stop early, and its message would
  // blame the format for a read error.
  if (b.failed()) {
    unreadable = true;
    return std::nullopt;
  }
  if (!info) return std::nullopt;
  return SoundFileHead{*info, std::nullopt};
}

long long SoundFileBytesReadOnThisThread() { return bytesRead; }

}  // namespace engine
