// gravelrush: the game's executable. Everything it runs registers itself with the engine; this
// file only reads the command line and hands over the game (app/GameIdentity.h says who it is).
#include <iostream>

#include "app/GameIdentity.h"
#include "engine/app/Application.h"

int main(int argc, char** argv) {
  auto parsed = engine::ParseCommandLine(kGravelrush, argc, argv);
  if (auto* error = std::get_if<engine::CommandLineError>(&parsed)) {
    std::cerr << kGravelrush.name << ": " << error->message << "\n";
    return 2;
  }
  const auto& options = std::get<engine::AppOptions>(parsed);
  if (options.help) {
    std::cout << engine::UsageText(kGravelrush);
    return 0;
  }
  return engine::Application::Run(kGravelrush, options);
}
