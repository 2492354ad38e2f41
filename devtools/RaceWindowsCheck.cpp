/*
 * Selects a level, loads the track beside the check scene, waits, then puts the game manager and
 * the race windows into the chosen state. OnStart does the selection and the loading, and the Open
 * routine does the rest.
 */
#include "devtools/RaceWindowsCheck.h"

#include "core/flow/GameManager.h"
#include "core/progress/LevelBooster.h"
#include "core/progress/ProgressManager.h"
#include "core/tables/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "screens/racewindows/CanvasWindows.h"

ENGINE_REGISTER_COMPONENT(RaceWindowsCheck);

void RaceWindowsCheck::OnStart() {
  auto& levels = ProgressManager::levels();
  // The stored numbers are one byte wide, so pack and level must stay within 0 to 255: 300 would
  // be stored as 44, while Open goes on using 300.
  levels.active_pack = static_cast<uint8_t>(pack);
  levels.active_level = static_cast<uint8_t>(level);
  world().LoadScene("TestTrack", engine::LoadSceneMode::Additive);
  StartRoutine(Open());
}

engine::Routine RaceWindowsCheck::Open() {
  co_await engine::WaitFrames{settleFrames};
  // A level without a table entry falls back to a default LevelData, so the window still opens.
  const LevelData entry = FindLevelEntry(pack, level).value_or(LevelData{});
  CanvasWindows& windows = CanvasWindows::instance();
  windows.Init(pack, static_cast<int>(entry.mission));
  GameManager& manager = GameManager::instance();
  // Logged before the choice below: any other text in open still gets this line, but no window.
  engine::Log::Info("RaceWindowsCheck: the " + open + " window of pack " + std::to_string(pack) + " level " +
                    std::to_string(level));
  if (open == "booster") {
    LevelBooster::LevelLose(pack, level);
    manager.OnStateChange(GameManager::gameState::ToDoList);
    windows.ShowToDo(false, false, "", static_cast<int>(entry.target));
  } else if (open == "pause") {
    // The pictures are the pre-race step's; the pause window shows them.
    windows.SetLocationImage();
    windows.SetMissionImage();
    manager.OnStateChange(GameManager::gameState::Pause);
    windows.ShowPause();
  } else if (open == "result") {
    manager.OnStateChange(GameManager::gameState::Finish);
    // With the default pack 2 and level 4, the third argument is 60 * 2 + 9 * 4 * 2 = 192.
    windows.ShowResutl(true, true, 60 * pack + 9 * level * pack, static_cast<int>(entry.reward), 42, 36, false);
  }
}
