// Records the race of an input script anew with the level runs' driver at the keyboard, after a
// change to the cars' handling has left the old keys losing:
//
//   record_race [--scene NAME] SCRIPT SAVES
//
// It boots the game headless on a copy of the saves folder (or starts it on scene NAME, as
// `./play --scene` does), plays the script's head (its lines up to the first key, the taps through
// the menus into the race), then drives the race through the player's own keys (the turn keys,
// left Shift, Space) until the result window shows, and writes the head and each key change with
// its frame back into SCRIPT. The script's tail (its lines after the last key, the taps on the
// result window and beyond) follows them, as far after the new last key as it was after the old
// one. A run is the same from the same input, so the written script replayed gives the same race.
// The script is written only when the car finished first; otherwise the run's end is told and the
// exit code is 1.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "race/RaceManager.h"
#include "tests/levels/LevelDriver.h"

namespace {

namespace fs = std::filesystem;
using Driver = testing_support::LevelDriver;

/// A script split round its keys: the head (the lines before the first key, without the comment
/// that leads into the race, which the recorder writes anew) and the tail (the lines after the
/// last key, with the frame of that key).
struct Parts {
  std::vector<std::string> head, tail;
  long long lastKey = 0;
};

Parts Split(const std::string& text) {
  Parts parts;
  std::istringstream in(text);
  bool keys = false;
  for (std::string line; std::getline(in, line);) {
    std::string error;
    const auto event = engine::InputScript::Parse(line, error);
    const bool key = event && !event->events().empty() &&
                     (event->events()[0].kind == engine::ScriptedEvent::Kind::KeyDown ||
                      event->events()[0].kind == engine::ScriptedEvent::Kind::KeyUp);
    if (key) {
      keys = true;
      parts.tail.clear();
      parts.lastKey = event->events()[0].frame;
    } else {
      (keys ? parts.tail : parts.head).push_back(line);
    }
  }
  while (!parts.head.empty() && parts.head.back().starts_with("#")) parts.head.pop_back();
  return parts;
}

/// A tail line moved by `shift` frames (comments and blank lines as they stand).
std::string Shifted(const std::string& line, long long shift) {
  long long frame = 0;
  const char* end = line.data() + line.size();
  const auto [rest, ec] = std::from_chars(line.data(), end, frame);
  if (ec != std::errc() || rest == line.data()) return line;
  return std::to_string(frame + shift) + std::string(rest, end);
}

struct Race {
  std::unique_ptr<Driver> driver;
  std::string scene;
  long long finished = 0;  // the frame the car passed the finish
  int place = 0, cars = 0;
  bool shown = false;      // the result window came up
};

/// The comment that leads into the race, as the script's other comments are written: lines of
/// at most 100 characters.
std::string Comment(const Race& race, const Driver::Plan& plan) {
  const std::string text =
      "The race (scene " + race.scene + ") releases the car after its countdown; from there the player's keys, as the "
      "level runs' driver presses them (tests/levels/record/record_race.cpp wrote them): the turn keys keep it level "
      "with the ground ahead" + std::string(plan.flips > 0 ? " and turn flips in the long jumps" : "") +
      ", left Shift is the nitro on the climbs, Space a rocket at the car ahead. It passes the finish in place " +
      std::to_string(race.place) + " at frame " + std::to_string(race.finished) + "; the result window then counts its coins.";
  std::string out, line = "#";
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (line.size() + 1 + word.size() > 100) {
      out += line + "\n";
      line = "#";
    }
    line += " " + word;
  }
  return out + line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string scene = kGravelrush.firstScene;
  if (args.size() == 4 && args[0] == "--scene") {
    scene = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::cerr << "usage: record_race [--scene NAME] SCRIPT SAVES (an input script into a race, the saves folder it "
                 "plays on, the scene it starts on)\n";
    return 2;
  }
  const fs::path script = args[0], saves = args[1];
  std::ifstream in(script);
  if (!in || !fs::is_regular_file(script) || !fs::is_directory(saves)) {
    std::cerr << "record_race: no script " << script << " or no saves folder " << saves << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Parts parts = Split(text.str());
  std::string head;
  for (const std::string& line : parts.head) head += line + "\n";
  std::string error;
  const auto headScript = engine::InputScript::Parse(head, error);
  if (!headScript) {
    std::cerr << "record_race: " << script << ": " << error << "\n";
    return 2;
  }

  // The run's own folder: the saves copied (the run writes into them) and the head as a script.
  std::string scratchName = (fs::temp_directory_path() / "record_race-XXXXXX").string();
  if (!mkdtemp(scratchName.data())) {
    std::cerr << "record_race: no temporary folder\n";
    return 1;
  }
  const fs::path scratch = scratchName;
  fs::copy(saves, scratch / "saves", fs::copy_options::recursive);
  std::ofstream(scratch / "head.txt") << head;

  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AppOptions options;
  options.headless = true;
  options.frames = headScript->lastFrame() + 60 * 180;  // a race is over well within three minutes
  options.scene = scene;
  options.dataDir = (scratch / "saves").string();
  options.inputFile = (scratch / "head.txt").string();
  options.logLevel = engine::LogLevel::Warning;

  Race race;
  Driver::Plan plan;
  const int code = engine::Application::Run(kGravelrush, options, [&](engine::World& world) {
    RaceManager* manager = RaceManager::instance();
    if (!race.driver && manager && manager->isStarted) {
      plan = Driver::Plan::For(manager->levelData);
      race.driver = std::make_unique<Driver>(world, plan, Driver::Hands::Keys);
      race.scene = world.activeSceneName();
      manager->onShowResult.Add([&race] { race.shown = true; });
    }
    if (!race.driver || !manager) return;
    if (manager->isFinished && !race.finished) {
      race.finished = world.time().frameCount;
      race.place = manager->position;
      race.cars = manager->totalCars;
    }
    if (race.shown) {
      // The keys still down go up in the run's last frame.
      race.driver->ReleaseAll();
      world.Quit();
      return;
    }
    race.driver->Drive(*manager);
  });
  std::vector<engine::ScriptedEvent> keys = race.driver ? race.driver->keyEvents() : std::vector<engine::ScriptedEvent>{};
  race.driver.reset();
  fs::remove_all(scratch);
  if (code != 0) return code;

  if (!race.shown || race.place != 1) {
    std::cerr << "record_race: " << (race.scene.empty() ? "no race started" : "the race of " + race.scene)
              << (race.finished ? " finished in place " + std::to_string(race.place) + " of " + std::to_string(race.cars)
                                : std::string(" did not finish"))
              << (race.shown ? "" : ", and no result window came up") << "; " << script << " is left as it was\n";
    return 1;
  }
  std::ofstream out(script);
  out << head << Comment(race, plan);
  for (const engine::ScriptedEvent& key : keys)
    out << key.frame << (key.kind == engine::ScriptedEvent::Kind::KeyDown ? " key-down " : " key-up ") << key.key << "\n";
  const long long shift = (keys.empty() ? 0 : keys.back().frame) - parts.lastKey;
  for (const std::string& line : parts.tail) out << Shifted(line, shift) << "\n";
  std::cout << "record_race: " << race.scene << " finished first of " << race.cars << " at frame " << race.finished << "; "
            << keys.size() << " key changes written to " << script << ", the last at frame "
            << (keys.empty() ? 0 : keys.back().frame) << "\n";
  return 0;
}
