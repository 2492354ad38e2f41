/*
 * Builds a grid of opponents once at scene start, from names made of pack number and model. Each
 * car is made kinematic before its controller is set up, and a name that yields no car leaves a
 * gap in the grid.
 */
#include "devtools/OpponentsShowcase.h"

#include <string>

#include "cars/ai/Car2DAIController.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(OpponentsShowcase);

void OpponentsShowcase::OnStart() {
  const char* models[] = {"1", "2", "3", "B"};
  for (int pack = 1; pack <= 6; ++pack) {
    for (int row = 0; row < 4; ++row) {
      std::string name = "Car_Enemy_" + std::to_string(pack) + "_" + models[row];
      // With the default spacing, pack 3 in row 2 stands at x = -14 + 5.6 * 2 = -2.8 and y = 5.5 -
      // 3.1 * 2 = -0.7.
      engine::Vector3 at{left + columnSpacing * static_cast<float>(pack - 1), top - rowSpacing * static_cast<float>(row), 0};
      engine::SceneObject* car = world().Instantiate(name, at);
      if (!car) continue;
      for (auto* body : car->GetComponentsInChildren<engine::Rigidbody2D>(true)) body->SetIsKinematic(true);
      auto* ai = car->GetComponent<Car2DAIController>();
      if (!ai) continue;
      ai->Init();
      ai->HealthLabel();
      // The middle racer of each pack has taken a beating: a dented body and a shorter bar.
      if (row == 1) {
        ai->SetEnabled(true);
        ai->ChangeHealth(-ai->HealthModule.MaxValue * 0.45f);
        ai->SetEnabled(false);
      }
      ai->SkinerModule.Render.SetLayerDepth(car, 10 * (row + 1));
    }
  }
}
