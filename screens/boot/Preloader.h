#pragma once
// The loading screen of the scene "Preloader". The game manager leaves it for the requested scene
// after five seconds of game time; meanwhile it shows the large loading banner, the caption and car
// picture of the active pack, three dots one after another and, before a race, the level's number
// in the game-wide numbering (every "*" of the level label's text).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UiText.h"

class Preloader final : public engine::Component {
 public:
  /// Captions of packs 1 to 6.
  engine::Ref<engine::SceneObject> egyptText, pompeiText, antarcticaText, transilvaniaText, nemesisText, necropolisText;
  /// Its text holds "*" where the number goes.
  engine::Ref<engine::UiText> levelLabel;
  /// Plays when the screen starts.
  engine::Ref<engine::Animation> PackLabelAnim;
  /// One car picture per pack, index pack − 1.
  std::vector<engine::Ref<engine::SceneObject>> carsSprites;
  /// The three loading dots, hidden until their turn.
  std::vector<engine::Ref<engine::SceneObject>> dots;

  template <class V>
  void Fields(V& v) {
    v("egyptText", egyptText);
    v("pompeiText", pompeiText);
    v("antarcticaText", antarcticaText);
    v("transilvaniaText", transilvaniaText);
    v("nemesisText", nemesisText);
    v("necropolisText", necropolisText);
    v("levelLabel", levelLabel);
    v("carsSprites", carsSprites);
    v("PackLabelAnim", PackLabelAnim);
    v("dots", dots);
  }

  /// Shows the caption and car picture of `pack` (1 to 6) and hides the other captions.
  void SetPreloader(int pack);
  /// The pack caption's animation, then the dots, 0.3 s of game time apart.
  engine::Routine StartAnim();

  void OnStart() override;

 private:
  engine::Routine Run();
};
