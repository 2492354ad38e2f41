/*
 * Turns the text of an input script into events sorted by frame and hands them out one frame at a
 * time. Load checks the path and size, reads the file and passes its text to Parse, which splits
 * each line into words and stops at the first bad one. EventsForFrame relies on the order Parse
 * leaves for its binary search.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/Text.h"

namespace engine {
namespace {

// Splits on runs of whitespace, so indentation, tabs and a trailing carriage return vanish and a
// blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

}  // namespace

bool InputScript::IsKnownKey(const std::string& key) {
  static const char* kKeys[] = {"space", "left-shift", "right-shift", "left", "right", "up", "down", "escape",
                                "return", "enter", "tab", "backspace", "left-ctrl", "right-ctrl", "f1", "f2",
                                "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  for (const char* k : kKeys)
    if (key == k) return true;
  // Besides the names above, one lower-case letter or digit is a key: "a" and "7" pass, "A" and an
  // empty string do not.
  return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'));
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the text.
    ++lineNumber;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    auto words = Words(raw);
    if (words.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "input script line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    ScriptedEvent e;
    e.line = lineNumber;
    auto frame = Text::ParseInt(words[0]);
    if (!frame || *frame < 1) return fail("expected a frame number from 1 up, got \"" + words[0] + "\"");
    e.frame = *frame;
    if (words.size() < 2) return fail("expected an event after the frame number");
    const std::string& kind = words[1];
    // Positions are screen pixels: a number past any screen (or not finite) is a typing error.
    auto number = [&](size_t index, float& out) {
      if (index >= words.size()) return false;
      auto v = Text::ParseFloat(words[index]);
      // The comparison is negated so that NaN, for which it is false, is refused too; 1e6 itself
      // still passes.
      if (!v || !(std::abs(*v) <= kMaxCoordinate)) return false;
      out = *v;
      return true;
    };
    auto count = [&](size_t n) { return words.size() == n; };
    if (kind == "tap") {
      if (!count(4) || !number(2, e.x) || !number(3, e.y)) return fail("expected: FRAME tap X Y");
      e.kind = ScriptedEvent::Kind::Tap;
    } else if (kind == "touch-down" || kind == "touch-move" || kind == "touch-up") {
      float id = 0;
      // The id is parsed as a float, so it must equal its own truncation: 2 passes, 2.5 does not.
      // The number check runs first and caps it at 1e6, which keeps the casts to int in range.
      if (!count(5) || !number(2, id) || !number(3, e.x) || !number(4, e.y) || id < 0 || id != static_cast<int>(id))
        return fail("expected: FRAME " + kind + " ID X Y");
      e.id = static_cast<int>(id);
      e.kind = kind == "touch-down"   ? ScriptedEvent::Kind::TouchDown
               : kind == "touch-move" ? ScriptedEvent::Kind::TouchMove
                                      : ScriptedEvent::Kind::TouchUp;
    } else if (kind == "key-down" || kind == "key-up") {
      if (!count(3)) return fail("expected: FRAME " + kind + " KEY");
      if (!IsKnownKey(words[2])) return fail("unknown key \"" + words[2] + "\"");
      e.key = words[2];
      e.kind = kind == "key-down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
    } else if (kind == "back") {
      if (!count(2)) return fail("expected: FRAME back");
      e.kind = ScriptedEvent::Kind::Back;
    } else if (kind == "tilt") {
      if (!count(3) || !number(2, e.x)) return fail("expected: FRAME tilt X");
      e.kind = ScriptedEvent::Kind::Tilt;
    } else {
      return fail("unknown event \"" + kind + "\"");
    }
    script.events_.push_back(std::move(e));
  }
  // Lines may come in any frame order. Stability keeps the events of one frame as written, so a
  // touch-down stays ahead of a touch-up given after it for the same frame.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  // A device or a pipe (/dev/zero) would be read for ever.
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    error = "input script " + path + " is not a file";
    return std::nullopt;
  }
  // A size query that fails does not end the load here; the read below then decides.
  if (auto size = std::filesystem::file_size(path, code); !code && size > kMaxBytes) {
    error = "input script " + path + " is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB";
    return std::nullopt;
  }
  auto text = Content::ReadFile(path);
  if (!text) {
    error = "cannot read input script " + path;
    return std::nullopt;
  }
  return Parse(*text, error);
}

std::vector<ScriptedEvent> InputScript::EventsForFrame(long long frame) const {
  // Finds the first event at or after the frame. With events at frames 2, 5, 5, asking for 5
  // starts at the second and copies two; asking for 3 starts there too and copies none.
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptedEvent& e, long long f) { return e.frame < f; });
  std::vector<ScriptedEvent> out;
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
  return out;
}

}  // namespace engine
