/*
 * Drives a comic by one counter, `currentFrame`: OnStart and the Next button both call Step, which
 * shows a frame, hides the previous one, and once the frames run out starts the delayed load of
 * the race.
 */
#include "screens/tutorial/ComixView.h"

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/ui/Animator.h"

ENGINE_REGISTER_COMPONENT(ComixView);

void ComixView::OnStart() {
  Audio::PlayBackgroundMusic("music_interface");
  Step();
}

void ComixView::OnBtnNextClick() { Step(); }

void ComixView::OnBtnPushAudio() { Audio::PlayAsync("btn_push"); }

// With 3 images, steps 0 to 2 show frames, step 3 starts LoadNext and hides frame 2, and later
// steps only raise the counter, so the load starts once. An empty list loads at once from OnStart.
void ComixView::Step() {
  const int count = static_cast<int>(images.size());
  if (currentFrame <= count) {
    if (currentFrame < count) {
      if (auto& frame = images[static_cast<size_t>(currentFrame)]) frame->SetActive(true);
    } else {
      StartRoutine(LoadNext());
    }
    if (currentFrame > 0) HideFrame(currentFrame - 1);
  }
  ++currentFrame;
}

engine::Routine ComixView::LoadNext() {
  co_await engine::WaitSeconds{WaitTime};
  if (!Audio::IsSoundPlaying("car_gas")) Audio::Play("car_gas");
  ProgressManager::Levels& levels = ProgressManager::levels();
  // TutorialInterface::isTutorial checks for this pack and level, so both are set before the load.
  levels.active_pack = 1;
  levels.active_level = 1;
  GameManager& manager = GameManager::instance();
  manager.SetPreloaderSceneName("Preloader");
  manager.LoadLevel("1_1", true);
}

bool ComixView::OnMessage(std::string_view message, const std::any&) {
  if (message == "OnBtnNextClick") OnBtnNextClick();
  else if (message == "OnBtnPushAudio") OnBtnPushAudio();
  else return false;
  return true;
}

void ComixView::HideFrame(int index) {
  if (auto& frame = images[static_cast<size_t>(index)])
    if (auto* animator = frame->GetComponent<engine::Animator>()) animator->SetTrigger("Hide");
}
