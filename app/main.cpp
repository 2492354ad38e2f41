// gravelrush: the game's executable. Everything it runs registers itself with the engine; this
// file only reads the command line and hands over.
#include <iostream>

#include "engine/app/Application.h"

int main(int argc, char** argv) {
  auto parsed = engine::ParseCommandLine(argc, argv);
  if (auto* error = std::get_if<engine::CommandLineError>(&parsed)) {
    std::cerr << "gravelrush: " << error->message << "\n";
    return 2;
  }
  const auto& options = std::get<engine::AppOptions>(parsed);
  if (options.help) {
    std::cout << engine::UsageText();
    return 0;
  }
  return engine::Application::Run(options);
}
