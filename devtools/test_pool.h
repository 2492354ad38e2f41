#pragma once
// A panel of buttons over the game's effect pool: four columns that fire every effect, debris
// burst, dirt clod and spark shower of the pool at a point of the scene.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/pools/Pool.h"

class test_pool final : public engine::Component {
 public:
  /// Where the explosions appear.
  engine::Ref<engine::Transform> dynamicPoint;
  static constexpr float buttonWidth = 75;
  static constexpr float buttonHeigh = 35;
  /// The y of the next button.
  float offset1 = 10;

  template <class V>
  void Fields(V& v) {
    v("dynamicPoint", dynamicPoint);
  }

  int column() const { return _column; }
  /// A new column starts again at the top.
  void SetColumn(int value);

  void OnStart() override;
  void OnGui() override;

  /// Eight pieces of the kind fanned upwards from (1, 1).
  static void ObjectDestroy(Pool::Scraps kind);
  /// Fourteen sparks from the origin, until the pool runs out.
  static void OnCollision();

 private:
  /// A button of the current column, then the next one's place below it.
  bool Button(const char* caption, bool repeat = false);
  engine::Vector3 Point() const;

  int _column = 0;
};
