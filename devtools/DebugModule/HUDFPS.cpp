#include "devtools/DebugModule/HUDFPS.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace Quorva::DebugModule::FPS {

ENGINE_REGISTER_COMPONENT(HUDFPS);

namespace {

std::string Fixed(float value, int decimals) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace

void HUDFPS::OnStart() { StartRoutine(FPS()); }

void HUDFPS::OnFrame() {
  // A frame of no game time (paused, or a zero delta) says nothing of the frame rate, and would
  // divide by zero.
  const float delta = engine::Time::deltaTime();
  if (delta <= 0) return;
  accum += engine::Time::timeScale() / delta;
  ++frames;
}

engine::Routine HUDFPS::FPS() {
  for (;;) {
    // A sample without frames (the first, taken when the window opens) is skipped: the texts
    // stay empty until there is a rate to show.
    if (frames > 0) {
      const float rate = accum / static_cast<float>(frames);
      iFPStotal += static_cast<int>(rate);
      ++samples_;
      sFPS = Fixed(rate, std::clamp(nbDecimal, 0, 10));
      sFPSavr = std::to_string(iFPStotal / samples_);
      if (rate >= 50) color = {0, 1, 0, 1};
      else if (rate <= 30) color = {1, 0, 0, 1};
      else color = {1, 0.92f, 0.016f, 1};
      accum = 0;
      frames = 0;
    }
    co_await engine::WaitSeconds{frequency};
  }
}

void HUDFPS::OnGui() {
  engine::Gui::SetColor(updateColor ? color : engine::Color::White());
  const float h = static_cast<float>(engine::Screen::height());
  startRect = engine::Gui::Window(0, {startRect.x, startRect.y, h / 5, h / 10}, [this](int id) { DoMyWindow(id); });
  engine::Gui::SetColor(engine::Color::White());
}

void HUDFPS::DoMyWindow(int) {
  const float h = static_cast<float>(engine::Screen::height());
  engine::GuiStyle& label = engine::Gui::skin().label;
  label.fixedHeight = h / 10;
  label.fontSize = static_cast<int>(h / 30);
  label.alignment = engine::TextAnchor::MiddleCenter;
  engine::Gui::Label({0, 0, startRect.width, startRect.height}, sFPS + " FPS\n" + sFPSavr + " AVR");
  if (allowDrag) engine::Gui::DragWindow({0, 0, static_cast<float>(engine::Screen::width()), h});
}

}  // namespace Quorva::DebugModule::FPS
