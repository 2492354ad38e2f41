#pragma once
// A check scene of the coins-and-fuel window and the wheel of fortune, before the screens that
// open them exist: it opens either tab or the wheel through the same helpers the screens use, and
// logs every prize with the coins before and after. Its buttons send "OpenCoins", "OpenFuel",
// "OpenWheel" and "UseFuel" (one race's fuel, so the fuel tab shows its countdown).
//
//   gravelrush --headless --frames 700 --scene ShopCheck --data-dir /tmp/shop
//              --input tests/fixtures/input/fortune-spin.txt
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "screens/windows/ShopWindowOpener.h"

class Fortune;

class ShopCheck final : public engine::Component {
 public:
  /// Opened when the scene starts: "wheel", "coins", "fuel" or nothing.
  std::string open = "wheel";
  /// Seeds the wheel's draw, so that a run repeats; negative leaves it to the run's seed, and so
  /// does a run given its seed (--seed).
  int seed = -1;

  template <class V>
  void Fields(V& v) {
    v("open", open);
    v("seed", seed);
  }

  void OpenShop(bool isCoins);
  void OpenWheel();
  void UseFuel();

  void OnStart() override;
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  void OnPrize(int sectorNum);
  engine::Routine AwaitPayout(engine::Ref<Fortune> wheel);
  static std::string Wallet();

  std::unique_ptr<ShopWindowModel> shopWindowModel_;
  ShopWindowOpener shopWindow_;
  engine::Ref<Fortune> watched_;
};
