/*
 * Turns the Escape key into a step back that depends on the game's state. On the map, in car
 * selection, in the garage and at the finish, a Check method first tries to close something that
 * lies open and returns true if the press is used up; only on false does the key load the previous
 * scene. In the menu the first press shows a notice and opens a short window in which a second
 * press quits. In a race the key pauses.
 */
#include "screens/windows/EscQuitGame.h"

#include "core/flow/GameManager.h"
#include "core/lang/LocalizationManagerGRX.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "garage/cars/CarSelectView.h"
#include "garage/fortune/Fortune.h"
#include "garage/shopwindow/ShopWindowView.h"
#include "garage/upgrades/UIShopView.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "map/rateus/RateUs.h"
#include "screens/hud/InterfaceModel.h"
#include "screens/windows/SettingsInspector.h"

namespace {

void Load(const char* scene) { GameManager::instance().LoadLevel(scene, true); }

}  // namespace

ENGINE_REGISTER_COMPONENT(EscQuitGame);

void EscQuitGame::OnFrame() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  switch (GameManager::instance().currentState) {
    case GameManager::gameState::MainPreloader:
      CheckMainPreloader();
      break;
    case GameManager::gameState::Menu:
      Escape();
      break;
    case GameManager::gameState::Levels:
      // One press does one thing: either a window closes or the scene changes, so a player with a
      // window open needs two presses to leave.
      if (!CheckLevels()) Load("Locations");
      break;
    case GameManager::gameState::CarSelect:
      if (!CheckCarSelect()) Load("Levels");
      break;
    case GameManager::gameState::Shop:
      // The tournament's garage is entered from the map, the others from car selection.
      if (!CheckShop()) Load(IsTournament(ProgressManager::levels().active_pack) ? "Levels" : "CarSelect");
      break;
    case GameManager::gameState::Finish:
      if (!CheckShopWindow()) Load("Levels");
      break;
    case GameManager::gameState::ToDoList:
      // Before the race the key starts the countdown, as the start button does.
      if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonStartClick();
      break;
    case GameManager::gameState::Race:
    case GameManager::gameState::StartCounting:
      // Time stands still under a tutorial step or a video: a pause and resume would let the race
      // run on under it.
      if (engine::Time::timeScale() <= 0) break;
      if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonPauseClick();
      break;
    default:  // None, Pause and PrevState do nothing
      break;
  }
}

void EscQuitGame::Escape() {
  // The flag is true only while the routine below runs, so a press after the window has passed
  // counts as a first one and shows the notice again.
  if (isEscape) {
    engine::Device::Current().Quit();
    return;
  }
  StartRoutine(escapeTrueForSeconds(kQuitWindow));
}

engine::Routine EscQuitGame::escapeTrueForSeconds(float delay) {
  // Set before the first wait, so that the very next press already finds it.
  isEscape = true;
  RateUs::ShowToastNotification(QuitNotice());
  // Counts in unscaled time, so the window also closes while the game's time stands still. The
  // current frame's time is taken off first: a delay of 2 with frames of 0.5 waits at 1.5, 1.0 and
  // 0.5 and ends at 0.
  for (delay -= engine::Time::unscaledDeltaTime(); delay > 0; delay -= engine::Time::unscaledDeltaTime())
    co_await engine::NextFrame{};
  isEscape = false;
}

bool EscQuitGame::CheckLevels() {
  // Settings come first: while they are open, the press goes to their own back button and nothing
  // below is looked at.
  if (auto* settings = engine::World::Current().FindObjectOfType<SettingsInspector>(true); settings && settings->isOpen()) {
    settings->OnBackBtnClick();  // from a sub-panel, back to the main panel
    return true;
  }
  if (CheckForture()) return true;
  GalleryCanvasViewWindows* windows = engine::World::Current().FindObjectOfType<GalleryCanvasViewWindows>();
  if (!windows) return false;
  if (CheckShopWindow()) return true;
  // Closes the first active panel in this order and stops, so panels open together take one press
  // each. The list holds pointers to the window's own references, which spares copying them.
  for (engine::Ref<engine::SceneObject>* panel :
       {&windows->fb_beatFriend, &windows->fb_ConnectionFailed, &windows->fb_ConnectionSuccess, &windows->NoCupsPanel,
        &windows->TurnireOpenedWindow, &windows->fbNewObj, &windows->fbNewObjConnected})
    if (*panel && (*panel)->activeSelf()) {
      (*panel)->SetActive(false);
      return true;
    }
  // Closed through the window's own method rather than by switching the object off, unlike the
  // panels above.
  if (windows->ToDoAnimator && windows->ToDoAnimator->object().activeSelf()) {
    windows->CloseToDoList();
    return true;
  }
  return false;
}

std::string EscQuitGame::QuitNotice() {
  const engine::Localization::Table& words = LocalizationManagerGRX::instance().currentlyLanguageDatabase();
  auto word = words.find(kQuitNotice);
  if (word != words.end()) return word->second;
  // A word missing from the current language is logged, and the key itself serves as the notice,
  // so the toast still has a text.
  LogMissingLocalizationKey(kQuitNotice);
  return kQuitNotice;
}

// The locked-car window is tried last, after the wheel and the shop window; each missing reference
// on the way to it counts as closed.
bool EscQuitGame::CheckCarSelect() {
  if (CheckForture() || CheckShopWindow()) return true;
  CarSelectView* view = engine::World::Current().FindObjectOfType<CarSelectView>();
  if (!view || !view->LockedWindow.Window || !view->LockedWindow.Window->activeSelf()) return false;
  view->LockedWindow.Window->SetActive(false);
  return true;
}

// The wheel and the shop window go before the tutorial, so a press that closes one of them leaves
// the tutorial and its saved flag alone.
bool EscQuitGame::CheckShop() {
  if (CheckForture() || CheckShopWindow()) return true;
  UIShopView* view = engine::World::Current().FindObjectOfType<UIShopView>();
  if (!view || !view->TutorialGO || !view->TutorialGO->activeInHierarchy()) return false;
  // The key ends the garage tutorial for good.
  ProgressManager::tutorial().p_tutorShop = 1;
  ProgressManager::SaveAll();
  view->TutorialGO->SetActive(false);
  return true;
}

// Shared by the map, car selection, garage and finish checks. A scene without the shop view gives
// false, which lets the caller go on to its next step.
bool EscQuitGame::CheckShopWindow() {
  ShopWindowView* view = engine::World::Current().FindObjectOfType<ShopWindowView>();
  if (!view || !view->MainPanel() || !view->MainPanel()->activeInHierarchy()) return false;
  view->HideMainPanel();
  return true;
}

bool EscQuitGame::CheckForture() {
  Fortune* fortune = engine::World::Current().FindObjectOfType<Fortune>();
  if (!fortune || !fortune->object().activeInHierarchy()) return false;
  // Goes through the close button, so the key does what a click on it does. An open wheel uses up
  // the press even when no button is set, and the scene does not change under it.
  if (fortune->btnClose) fortune->btnClose->Click();
  return true;
}
