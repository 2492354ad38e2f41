#pragma once
// Scripted input for headless runs: one event a line, "#" starts a comment.
//   FRAME tap X Y | FRAME touch-down ID X Y | FRAME touch-move ID X Y | FRAME touch-up ID X Y
//   FRAME key-down KEY | FRAME key-up KEY | FRAME back | FRAME tilt X
// Positions are screen pixels from the top left; keys are names such as space, left-shift, left.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptedEvent {
  enum class Kind { Tap, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Back, Tilt };
  long long frame = 0;
  Kind kind = Kind::Tap;
  int id = 0;
  float x = 0;
  float y = 0;
  std::string key;
  int line = 0;
};

class InputScript {
 public:
  /// Parses a script; on a malformed line returns nothing and sets `error` to a message naming it.
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  /// Reads a script file; a path that is no regular file, or a file above kMaxBytes, is an error.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static constexpr std::uintmax_t kMaxBytes = 64u * 1024 * 1024;
  /// The largest position or tilt a script may give, either sign.
  static constexpr float kMaxCoordinate = 1e6f;

  const std::vector<ScriptedEvent>& events() const { return events_; }
  /// The events of one frame (1 is the first frame), in script order.
  std::vector<ScriptedEvent> EventsForFrame(long long frame) const;
  long long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

  /// Key names a script may use.
  static bool IsKnownKey(const std::string& key);

 private:
  std::vector<ScriptedEvent> events_;  // sorted by frame, stable
};

}  // namespace engine
