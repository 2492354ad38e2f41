// The scripted-input parser over any text: an error or a script, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = engine::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
  if (script && !script->events().empty()) script->EventsForFrame(script->lastFrame());
  return 0;
}
