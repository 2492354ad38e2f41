/*
 * Feeds scene objects into the base race controller and draws a plain text interface over it.
 * OnStart hands over the transforms, the start button begins the race, and from then on each frame
 * runs the base logic before nudging the opponents. The overrides for finish and loss let the base
 * act first, then log.
 */
#include "devtools/RaceManagerExample.h"

#include "devtools/Car2DControllerExample.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(RaceManagerExample);

void RaceManagerExample::OnStart() {
  std::vector<engine::Transform*> enemies;
  // Empty slots are dropped here, while a car or finish that is not set goes to Init as null.
  for (const auto& enemy : obj_enemies)
    if (enemy) enemies.push_back(&enemy->transform());
  Init(obj_Car ? &obj_Car->transform() : nullptr, obj_Finish ? &obj_Finish->transform() : nullptr, enemies);
}

void RaceManagerExample::OnFrame() {
  RaceManagerBase::OnFrame();
  if (!isStarted) return;
  for (const auto& enemy : obj_enemies) {
    if (!enemy) continue;
    engine::Vector3 position = enemy->transform().position();
    // The push is per frame and not scaled by time: at 60 frames a second it adds up to between
    // 0.06 and 3 units a second.
    position.x += GameRandom::Range(0.001f, 0.05f);
    enemy->transform().SetPosition(position);
  }
}

std::string RaceManagerExample::TimeText(float seconds) {
  // The fraction is cut off, not rounded: 125.9 becomes 125, shown as "2:05".
  const int whole = static_cast<int>(seconds);
  const int s = whole % 60;
  return std::to_string(whole / 60) + ":" + engine::Text::FormatPadded(s, 2);
}

void RaceManagerExample::OnGui() {
  using engine::Gui;
  // Testing isStarted first means the button is not even drawn once the race runs, which leaves
  // its place to the time label.
  if (!isStarted && Gui::Button({10, 10, 100, 75}, "Start Race")) StartRace();
  Gui::Label({10, 10, 100, 50}, TimeText(timeElapsed));
  if (Gui::Button({350, 10, 100, 75}, "Restart"))
    engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
  Gui::Label({150, 10, 150, 75}, "position \t\t " + std::to_string(position) + "\nreal cars \t\t " +
                                     std::to_string(static_cast<int>(carTransforms.size()) - 1) + "\nstart cars \t\t " +
                                     std::to_string(totalCars));
}

void RaceManagerExample::OnPositionChanged() {
  engine::Log::Info(std::to_string(position) + "/" + std::to_string(static_cast<int>(carTransforms.size()) - 1) + "/" +
                    std::to_string(totalCars));
}

void RaceManagerExample::OnFinish() {
  RaceManagerBase::OnFinish();
  engine::Log::Info("OnFinish");
}

void RaceManagerExample::OnLose() {
  RaceManagerBase::OnLose();
  engine::Log::Info("OnLose");
}
