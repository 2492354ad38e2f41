#pragma once
// The question whether a progress found in the cloud should replace the local one: a popup made
// from the template "CanvasCloudProgress" that shows the found progress's level and coins, and
// survives scene loads until the player answers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

class CloudGameSave final : public engine::Component {
 public:
  /// The popup in the loaded scenes, or nullptr.
  static CloudGameSave* instance();
  /// Opens the popup for a found progress of this level number and coins.
  static void ShowWithText(int level, int coins);

  /// Yes: the found progress replaces the local one, then the popup goes.
  void OnConfirmYesClick();
  /// No: the popup goes.
  void OnConfirmNoClick();
  /// Marks the question as asked and closes.
  void OnNoClick();
  void CloseWindow();

  engine::Ref<engine::SceneObject> goPanel1;
  engine::Ref<engine::UiText> txtLevel;
  engine::Ref<engine::UiText> txtCoins;
  engine::Ref<engine::Button> yes;
  engine::Ref<engine::Button> no;

  std::string levelNum;
  /// The popup's own object (the template's copy).
  engine::Ref<engine::SceneObject> Temp;
  int Temp_level = 0;
  int Temp_coins = 0;

  template <class V>
  void Fields(V& v) {
    v("goPanel1", goPanel1);
    v("txtLevel", txtLevel);
    v("txtCoins", txtCoins);
    v("yes", yes);
    v("no", no);
  }

 private:
  engine::Routine Open();

};
