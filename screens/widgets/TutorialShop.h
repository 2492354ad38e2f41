#pragma once
// The one-time tutorial of the older garage screen: on a first visit with enough coins it raises
// the upgrade panel over a dark overlay, and after one tap on that panel it points to the race
// button and shows the fuel. Its flag is the one the garage view's own tutorial uses, so the
// shop tutorial shows once across all screens. No scene carries it now.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/WidgetEvent.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/legacy/TapTrigger.h"
#include "engine/ui/legacy/Widget.h"

class TutorialShop final : public engine::Component {
 public:
  /// The fewest coins with which the tutorial shows.
  static constexpr int kMinCoins = 100;

  engine::Ref<engine::SceneObject> transperent;
  engine::Ref<engine::SceneObject> textUpgrade, textRace, textEnergy;
  engine::Ref<engine::SceneObject> showPanel;
  engine::Ref<engine::SceneObject> raceButton;
  engine::Ref<engine::legacy::Label> coins;
  engine::Ref<engine::legacy::Label> fuelObject;
  engine::Ref<engine::Animation> fuelAnimObject;
  std::vector<engine::Ref<engine::legacy::Widget>> allWidgets;

  template <class V>
  void Fields(V& v) {
    v("transperent", transperent);
    v("textUpgrade", textUpgrade);
    v("textRace", textRace);
    v("textEnergy", textEnergy);
    v("showPanel", showPanel);
    v("raceButton", raceButton);
    v("coins", coins);
    v("fuelObject", fuelObject);
    v("fuelAnimObject", fuelAnimObject);
  }

  void ShowTutorial();
  void HideTutorial();
  void OnStartThroughTutorial();

  void OnStart() override;
  void OnDestroy() override;

 private:
  void RaiseWidgets(int by);

  engine::Ref<engine::legacy::TapTrigger> buttonTrigger;
  engine::WidgetEvent<>::Id hideDelegate = 0;
};
