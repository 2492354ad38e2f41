#pragma once
// One prize sector of the wheel of fortune: coins, fuel, or a time-limited car discount.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Fortune;

class FortuneSector final : public engine::Component {
 public:
  enum class SectorType { Coins, Fuel, Discount };

  /// Not used.
  engine::Ref<Fortune> fortune;
  /// The first entry is the sector's highlight, shown while it is the last prize won.
  std::vector<engine::Ref<engine::SceneObject>> imageToActivate = std::vector<engine::Ref<engine::SceneObject>>(1);
  SectorType sectorType = SectorType::Coins;
  /// Coins or fuel won; on a discount sector, 20 marks the one that turns into coins.
  int amount = 0;

  template <class V>
  void Fields(V& v) {
    v("fortune", fortune);
    v("imageToActivate", imageToActivate);
    v("sectorType", sectorType);
    v("amount", amount);
  }
};

ENGINE_ENUM(FortuneSector::SectorType, Coins, Fuel, Discount);
