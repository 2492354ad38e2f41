/*
 * Draws the race interface by switching scene objects on and off and writing label text, and
 * passes the rest on: window calls go to CanvasWindows, button presses to the InterfaceModel
 * looked up on first use. Widget references are tested before use, so a canvas without one skips
 * just that part of the display. Two things run over time as routines. The start countdown ends by
 * moving the game into its Race state, and a bonus message goes from SetBonusMessage through
 * waitLabel2 to WaitLabel, which switches it off again.
 */
#include "screens/hud/InterfaceView.h"

#include <cmath>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/lang/interfacesLocalizator.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "race/RaceManager.h"
#include "race/camera/CarFollow.h"
#include "race/ranking/LabelPool.h"
#include "screens/hud/InterfaceModel.h"
#include "screens/hud/ReviveControllerForUI.h"
#include "screens/racewindows/CanvasWindows.h"

ENGINE_REGISTER_COMPONENT(InterfaceView);

namespace {

using Mission = SerializableClasses::LevelData::Mission;

// An unset reference is skipped, so callers can pass an optional widget without a check of their
// own.
void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// A failed lookup is not remembered: the search is repeated on the next call until a controller is
// found, so callers have to test the result for null.
InterfaceModel* InterfaceView::model() {
  if (!_model) _model = InterfaceModel::instance();
  return _model.get();
}

// When the localizer has no word, the label keeps the text it was given in the scene.
void InterfaceView::OnStart() {
  if (GoSprite && localize)
    if (auto word = localize->GetWord(localize->Go123)) GoSprite->SetText(*word);
}

void InterfaceView::OnFrame() {
  RaceManager* race = RaceManager::instance();
  if (!race || !timeLabel || race->levelData.mission != Mission::Time) return;
  // The cast cuts toward zero: with a limit of 60 and 0.5 s elapsed the label reads 59, and it
  // stays at 0 until a full second past the limit.
  timeLabel->SetText(std::to_string(static_cast<int>(race->totalTime - race->timeElapsed)));
}

// ---------------------------------------------------------------- the display

void InterfaceView::SetMissionIcon(Mission mission) {
  auto& i = MissionProgressIcon;
  // These icons are all switched off first, so a later call with another mission cannot leave two
  // showing; Demolisher then leaves none of them on.
  for (auto* icon : {&i.Coins, &i.Flips, &i.Obstacles, &i.Kills, &i.Place, &i.Ram, &i.Time}) Show(*icon, false);
  switch (mission) {
    case Mission::Coins: Show(i.Coins, true); break;
    case Mission::Kills:
    case Mission::KillBoss: Show(i.Kills, true); break;
    case Mission::Flips: Show(i.Flips, true); break;
    case Mission::Time: Show(i.Time, true); break;
    case Mission::Place: Show(i.Place, true); break;
    case Mission::Ram: Show(i.Ram, true); break;
    case Mission::Obstacles: Show(i.Obstacles, true); break;
    case Mission::Demolisher: break;
  }
}

void InterfaceView::CheckControlls() {
  const auto& s = ProgressManager::settings();
  SetControlls(s.isTilt, s.isLeftHanded, s.isExtraControlls);
}

void InterfaceView::SetControlls(bool tilt, bool left, bool extra) {
  // Hiding all four first keeps the earlier layout from staying on screen when the settings
  // change.
  for (auto* layout : {&LeftHandControlls, &RightHandControlls, &ExtraControlls, &TiltControlls}) Show(*layout, false);
  Show(tilt ? TiltControlls : left ? LeftHandControlls : extra ? ExtraControlls : RightHandControlls, true);
}

void InterfaceView::SetMissionLabelText(const std::string& text) {
  if (MissionProgressLabel) MissionProgressLabel->SetText(text);
}

void InterfaceView::SetCoin(int cost) {
  // During a challenge this label carries the challenge's progress, which a coin event would
  // otherwise overwrite.
  if (ProgressManager::settings().chalengesStart || !Coin) return;
  Coin->SetText(std::to_string(cost));
}

void InterfaceView::ShowInterfaceBtns() { Show(InterfacePanel, true); }

void InterfaceView::HideRaceInterface() { Show(InterfacePanel, false); }

// ---------------------------------------------------------------- the race windows

void InterfaceView::InitWindows(int pack, int mission) { CanvasWindows::instance().Init(pack, mission); }

void InterfaceView::InitToDoList(bool isCup, bool isStar, const std::string& mission, int target) {
  CanvasWindows::instance().ShowToDo(isCup, isStar, mission, target);
}

void InterfaceView::HideToDoList() { CanvasWindows::instance().HideWindows(); }

// Pause and Resume swap the display only; the game state is not changed here, so the caller has to
// do that.
void InterfaceView::Pause() {
  HideRaceInterface();
  CanvasWindows::instance().ShowPause();
}

void InterfaceView::Resume() {
  ShowInterfaceBtns();
  CanvasWindows::instance().HideWindows();
}

void InterfaceView::ShowResultView(bool first, bool missionWin, int firstPlaceCoins, int missionCoins, int collCoins,
                                   int enemiesCoins, bool death) {
  HideRaceInterface();
  CanvasWindows::instance().ShowResutl(first, missionWin, firstPlaceCoins, missionCoins, collCoins, enemiesCoins,
                                       death);
}

void InterfaceView::AddCoinsForVideo(int countToAdd) { CanvasWindows::instance().AddCoinsForVideo(countToAdd); }

void InterfaceView::AddBoosterInSeconds(bool earned) { CanvasWindows::instance().AddBoosterInSeconds(earned); }

// ---------------------------------------------------------------- the countdown

engine::Routine InterfaceView::StartCounting() {
  // Three turns of 0.8 + 0.05 s take 2.55 s, and the 1.2 s of the final word bring the sum to 3.75
  // s.
  Show(StartCountPanel, true);
  engine::Animation* pulse = StartCountPanel ? StartCountPanel->GetComponent<engine::Animation>() : nullptr;
  for (int count = 3; count > 0;) {
    for (const auto& number : CountSprite) Show(number, false);
    // The index 3 - count maps 3, 2, 1 to entries 0, 1, 2. With a shorter list the missing number
    // is not drawn, but its sound and timing stay.
    if (static_cast<size_t>(3 - count) < CountSprite.size()) Show(CountSprite[3 - count], true);
    if (pulse) pulse->Play();
    Audio::PlayAsync("game_start");
    co_await engine::WaitSeconds{kCountStep};
    count -= 1;
    co_await engine::WaitSeconds{kCountGap};
  }
  // There is no wait between showing the final word and hiding the numbers, so both changes land
  // in the same frame.
  if (GoSprite) GoSprite->object().SetActive(true);
  for (const auto& number : CountSprite) Show(number, false);
  Audio::PlayAsync("game_start2");
  co_await engine::WaitSeconds{kGoTime};
  if (GoSprite) GoSprite->object().SetActive(false);
  Show(StartCountPanel, false);
  // The state changes only after the panel is gone. If the routine is stopped before this line,
  // the countdown never puts the game in Race.
  GameManager::instance().OnStateChange(GameManager::gameState::Race);
  if (CarFollow* follow = CarFollow::instance()) follow->zoom.ZoomOnSpeed = kRaceZoomOnSpeed;
  engine::Log::Info("Race: countdown over, go");
}

// ---------------------------------------------------------------- bonus messages

void InterfaceView::SetBonusMessage(const std::string& bonusText, AnimStyle) {
  // Without a pooled label the message is dropped, not queued. The style argument is ignored.
  LabelPool::LabelObject* label = LabelPool::GetLabelObject();
  if (!label || !label->transform) return;
  // The holder is the text's own transform when the label has one, otherwise the label's. The
  // position is zeroed after the new parent is set, because it is relative to that parent.
  engine::Transform* holder = label->label ? &label->label->transform() : label->transform.get();
  if (massagesParent) holder->SetParent(massagesParent.get());
  holder->SetLocalPosition({0, 0, 0});
  // The label is taken at once, blank until its turn: a free label is an inactive one, and a
  // message waiting its turn must not lend its label to the next.
  if (label->label) label->label->SetText("");
  label->transform->object().SetActive(true);
  StartRoutine(waitLabel2(label->transform, &holder->object(), label->label, bonusText));
}

// Waits at most once, for kMessageWait, when another message is active, and then shows its own
// even if the other is still there. The text is taken by value because the caller's string may be
// gone by the time the wait ends.
engine::Routine InterfaceView::waitLabel2(engine::Ref<engine::Transform> label, engine::Ref<engine::SceneObject> go,
                                          engine::Ref<engine::UiText> text, std::string bonusText) {
  engine::Transform* parent = massagesParent.get();
  if (parent) {
    if (auto* rect = parent->object().GetComponentInChildren<engine::RectTransform>(true)) parent = rect;
    bool busy = false;
    // This message's own label and holder do not count as busy: SetBonusMessage has already
    // activated the label, so otherwise a message could end up waiting for itself.
    for (engine::Transform* child : find_child(*parent))
      busy = busy || (child->object().activeSelf() && child != label.get() && child != &go->transform());
    if (busy) co_await engine::WaitSeconds{kMessageWait};
  }
  // The label may have been destroyed during the wait, so its reference is tested again before
  // use.
  if (!label) co_return;
  label->object().SetActive(true);
  if (text) text->SetText(bonusText);
  Audio::PlayAsync("game_shutter");
  if (auto* animation = label->object().GetComponentInChildren<engine::Animation>()) animation->Play();
  StartRoutine(WaitLabel(kMessageTime, go));
}

// Counts the time down by each frame's delta, so the object goes off on the first frame at or past
// the limit. It may vanish meanwhile, hence the test before hiding it.
engine::Routine InterfaceView::WaitLabel(float time, engine::Ref<engine::SceneObject> go) {
  while (time > 0) {
    co_await engine::NextFrame{};
    time -= engine::Time::deltaTime();
  }
  if (go) go->SetActive(false);
}

// ---------------------------------------------------------------- buttons and lookups

void InterfaceView::Levels() {
  if (InterfaceModel* m = model()) m->OnButtonLevelsClick();
}

void InterfaceView::Restart() {
  if (InterfaceModel* m = model()) m->OnButtonRestartClick();
}

void InterfaceView::OnBtnLeftClick() {
  if (InterfaceModel* m = model()) m->OnClickButtonCommonLeft();
}

void InterfaceView::OnBtnRightClick() {
  if (InterfaceModel* m = model()) m->OnClickButtonCommonRight();
}

// The result says whether the name was one of the five known here. A known name counts as handled
// even when there is no controller to act on it.
bool InterfaceView::OnMessage(std::string_view message, const std::any&) {
  InterfaceModel* m = model();
  if (message == "Pause") {
    if (m) m->OnButtonPauseClick();
  } else if (message == "Levels") {
    Levels();
  } else if (message == "Restart") {
    Restart();
  } else if (message == "Left") {
    OnBtnLeftClick();
  } else if (message == "Right") {
    OnBtnRightClick();
  } else {
    return false;
  }
  return true;
}

// Lists direct children only, as a snapshot of non-owning pointers; it goes stale once a child is
// removed.
std::vector<engine::Transform*> InterfaceView::find_child(engine::Transform& parent) {
  std::vector<engine::Transform*> children;
  for (size_t i = 0; i < parent.childCount(); ++i) children.push_back(parent.GetChild(i));
  return children;
}

// The first direct child with exactly this name wins, and deeper descendants are not searched.
// Each child looked at is logged, up to the match.
engine::Transform* InterfaceView::GetChildFromInrerface(const std::string& name) {
  for (engine::Transform* child : find_child(transform())) {
    engine::Log::Info("******* " + child->object().name() + "__" + name);
    if (child->object().name() == name) return child;
  }
  return nullptr;
}
