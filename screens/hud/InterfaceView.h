#pragma once
// The widget side of the race interface, on the race canvas "CanvasHUD": the display's labels and
// mission icons, the four control layouts, the 3-2-1-Go countdown, the time label of a timed
// mission and the short bonus messages the race raises ("Kill", "Flip", " Boss killed"). It holds
// no race logic: `InterfaceModel` fills it and calls it, and its own buttons forward there. The
// race windows it opens and closes belong to `CanvasWindows`.
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiText.h"

class InterfaceModel;
class ReviveControllerForUI;
class interfacesLocalizator;

class InterfaceView final : public engine::Component {
 public:
  /// How a bonus message is animated; the display shows both alike.
  enum class AnimStyle : int32_t { BonusMessageAnim = 0, BonusMessageAnim2 = 1 };

  /// The display's mission icons.
  struct RaceMissionImages {
    engine::Ref<engine::SceneObject> Coins;
    engine::Ref<engine::SceneObject> Flips;
    engine::Ref<engine::SceneObject> Kills;
    engine::Ref<engine::SceneObject> Place;
    engine::Ref<engine::SceneObject> Time;
    engine::Ref<engine::SceneObject> Ram;
    engine::Ref<engine::SceneObject> Obstacles;
    engine::Ref<engine::SceneObject> WinRaces;

    template <class V>
    void Fields(V& v) {
      v("Coins", Coins);
      v("Flips", Flips);
      v("Kills", Kills);
      v("Place", Place);
      v("Time", Time);
      v("Ram", Ram);
      v("Obstacles", Obstacles);
      v("WinRaces", WinRaces);
    }
  };

  // The label colours of the display.
  static constexpr engine::Color kGreen = engine::Color::FromBytes(0x6B, 0xF1, 0x5A);
  static constexpr engine::Color kRed = engine::Color::FromBytes(0xFF, 0x4B, 0x3A);
  static constexpr engine::Color kWhite = engine::Color::White();

  /// Length of one number of the countdown, the pause after it, and the final word.
  static constexpr float kCountStep = 0.8f;
  static constexpr float kCountGap = 0.05f;
  static constexpr float kGoTime = 1.2f;
  /// The speed zoom of the race camera once the car is released.
  static constexpr float kRaceZoomOnSpeed = 14;
  /// How long a bonus message stays, and how long it waits while another is on screen.
  static constexpr float kMessageTime = 1.1f;
  static constexpr float kMessageWait = 1;

  engine::Ref<interfacesLocalizator> localize;
  engine::Ref<ReviveControllerForUI> ReviveForUi;
  RaceMissionImages MissionProgressIcon;
  engine::Ref<engine::UiText> MissionProgressLabel;
  engine::Ref<engine::SceneObject> InterfacePanel;
  engine::Ref<engine::UiText> Coin;
  engine::Ref<engine::UiText> positionLable;
  engine::Ref<engine::UiText> timeLabel;
  engine::Ref<engine::SceneObject> StartCountPanel;
  /// The countdown's numbers in the order 3, 2, 1.
  std::vector<engine::Ref<engine::SceneObject>> CountSprite;
  engine::Ref<engine::UiText> GoSprite;
  engine::Ref<engine::SceneObject> LeftHandControlls;
  engine::Ref<engine::SceneObject> RightHandControlls;
  engine::Ref<engine::SceneObject> ExtraControlls;
  engine::Ref<engine::SceneObject> TiltControlls;
  engine::Ref<engine::Transform> massagesParent;
  /// Where the race puts the place label over each car.
  engine::Ref<engine::SceneObject> FORNUMBER;

  template <class V>
  void Fields(V& v) {
    v("localize", localize);
    v("ReviveForUi", ReviveForUi);
    v("MissionProgressIcon", MissionProgressIcon);
    v("MissionProgressLabel", MissionProgressLabel);
    v("InterfacePanel", InterfacePanel);
    v("Coin", Coin);
    v("positionLable", positionLable);
    v("timeLabel", timeLabel);
    v("StartCountPanel", StartCountPanel);
    v("CountSprite", CountSprite);
    v("GoSprite", GoSprite);
    v("LeftHandControlls", LeftHandControlls);
    v("RightHandControlls", RightHandControlls);
    v("ExtraControlls", ExtraControlls);
    v("TiltControlls", TiltControlls);
    v("massagesParent", massagesParent);
    v("FORNUMBER", FORNUMBER);
  }

  /// The controller, cached on first use.
  InterfaceModel* model();

  // ---- called by the controller
  void SetMissionIcon(SerializableClasses::LevelData::Mission mission);
  void CheckControlls();
  /// Shows one layout: tilt, else left-handed, else extra, else right-handed.
  void SetControlls(bool tilt, bool left, bool extra);
  /// The race windows' set-up for the pack and the mission kind.
  void InitWindows(int pack, int mission);
  /// The briefing's rocket booster after its video.
  void AddBoosterInSeconds(bool earned);
  void InitToDoList(bool isCup, bool isStar, const std::string& mission, int target);
  void HideToDoList();
  void ShowInterfaceBtns();
  void HideRaceInterface();
  void Pause();
  void Resume();
  void ShowResultView(bool first, bool missionWin, int firstPlaceCoins, int missionCoins, int collCoins,
                      int enemiesCoins, bool death);
  void AddCoinsForVideo(int countToAdd);
  /// The 3-2-1-Go countdown (3.75 s of game time); it ends by putting the game in Race.
  engine::Routine StartCounting();
  void SetMissionLabelText(const std::string& text);

  // ---- race events
  void SetCoin(int cost);
  void SetBonusMessage(const std::string& bonusText, AnimStyle style);

  // ---- the display's own buttons
  void Levels();
  void Restart();
  void OnBtnLeftClick();
  void OnBtnRightClick();
  /// "Pause" from the pause button; "Levels", "Restart", "Left", "Right" from the others.
  bool OnMessage(std::string_view message, const std::any& argument) override;

  static std::vector<engine::Transform*> find_child(engine::Transform& parent);
  engine::Transform* GetChildFromInrerface(const std::string& name);

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Routine waitLabel2(engine::Ref<engine::Transform> label, engine::Ref<engine::SceneObject> go,
                             engine::Ref<engine::UiText> text, std::string bonusText);
  engine::Routine WaitLabel(float time, engine::Ref<engine::SceneObject> go);

  engine::Ref<InterfaceModel> _model;
};

ENGINE_ENUM(InterfaceView::AnimStyle, BonusMessageAnim, BonusMessageAnim2);
