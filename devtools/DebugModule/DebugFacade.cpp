/*
 * Runs the debug panel: one component, made on demand and kept across scenes, that draws a button
 * bar while pIsDebug is set. OnShow and OnHide switch that flag, and the first OnShow also
 * attaches the log handler. Log messages gather in the buffer s, which is copied to the console
 * when one exists. In a build that is not a development one, Init makes nothing and isDebug is
 * false.
 */
#include "devtools/DebugModule/DebugFacade.h"

#include "devtools/DebugModule/DebugConsole.h"
#include "devtools/DebugModule/DebugSettings.h"
#include "devtools/DebugModule/HUDFPS.h"
#include "devtools/DebugModule/LogHandler.h"
#include "devtools/DebugModule/SwipeHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace Quorva::DebugModule {

ENGINE_REGISTER_COMPONENT(DebugFacade);

namespace {

engine::Ref<DebugFacade> p_instance;

#ifdef NDEBUG
bool development = false;
#else
bool development = true;
#endif

// The reference may still lead to a component whose destruction has begun. Such a one counts as
// gone, so instance() makes a new panel instead of handing it out.
DebugFacade* Live() {
  DebugFacade* live = p_instance.get();
  return live && !live->destroying() && !live->object().destroying() ? live : nullptr;
}

}  // namespace

bool DebugFacade::developmentBuild() { return development; }
void DebugFacade::SetDevelopmentBuild(bool value) { development = value; }

DebugFacade& DebugFacade::instance() {
  if (DebugFacade* live = Live()) return *live;
  engine::World& world = engine::World::Current();
  engine::SceneObject& object = world.CreateObject("_debug panel");
  world.DontDestroyOnLoad(object);
  DebugFacade* made = object.AddComponent<DebugFacade>();
  // Set even though OnCreate may have done so: OnCreate leaves the reference alone if it still
  // holds an older panel, such as one being destroyed.
  p_instance = made;
  return *made;
}

bool DebugFacade::Init() {
  if (!development) return false;
  instance();
  return Live() != nullptr;
}

bool DebugFacade::isDebug() {
  if (!development) return false;
  // Asks Live() rather than instance(), so a mere query never creates the panel.
  DebugFacade* live = Live();
  return live && live->pIsDebug;
}

std::function<void()>& DebugFacade::CustomAction() { return instance().customAction; }
void DebugFacade::SetCustomAction(std::function<void()> action) { instance().customAction = std::move(action); }

void DebugFacade::OnCreate() {
  if (!p_instance) p_instance = this;
  swipe = object().AddComponent<SwipeHandler>();
  swipe->SetTouchCount(DebugSettings::instance().touchesToSwipe);
  swipe->onShow.Add(this, &DebugFacade::OnShowPanelEvent);
  swipe->onHide.Add(this, &DebugFacade::OnHidePanelEvent);
}

void DebugFacade::OnDestroy() {
  // Cleared only by the panel it refers to, so an old panel that goes late does not wipe out its
  // successor.
  if (p_instance.get() == this) p_instance.Reset();
}

void DebugFacade::OnShow() {
  pIsDebug = true;
  // The handler is added once, so reopening the panel does not subscribe twice. Messages from
  // before the first opening do not reach s.
  if (!isFirstOpen) {
    isFirstOpen = true;
    OnFirstOpen();
  }
}

void DebugFacade::OnHide() {
  pIsDebug = false;
  // Closing the panel frees a console that was toggled off; one still visible stays. The next
  // OnConsole then makes a new one.
  if (console && !console->object().activeSelf()) {
    world().Destroy(console->object());
    console.Reset();
  }
}

void DebugFacade::OnFirstOpen() {
  logHandler = object().AddComponent<Logs::LogHandler>();
  logHandler->OnAssert.Add(this, &DebugFacade::OnReceiveLog);
  logHandler->OnError.Add(this, &DebugFacade::OnReceiveLog);
  logHandler->OnException.Add(this, &DebugFacade::OnReceiveLog);
  logHandler->OnLog.Add(this, &DebugFacade::OnReceiveLog);
  logHandler->OnWarning.Add(this, &DebugFacade::OnReceiveLog);
}

void DebugFacade::OnFPS() {
  const bool wasOn = showFPS;
  showFPS = !showFPS;
  if (wasOn) {
    if (auto* window = GetComponent<FPS::HUDFPS>()) world().Destroy(*window);
  } else {
    object().AddComponent<FPS::HUDFPS>();
  }
}

void DebugFacade::OnConsole() {
  if (!console) {
    engine::SceneObject* made = world().Instantiate("ConsolePrefab");
    Console::DebugConsole* found = made ? made->GetComponentInChildren<Console::DebugConsole>(true) : nullptr;
    if (!found) {
      // An instance without the component is removed at once, or each further press would leave
      // another in the scene.
      if (made) world().Destroy(*made);
      engine::Log::Error("ConsolePrefab has no DebugConsole");
      return;
    }
    console = found;
  } else {
    console->Toggle();
  }
  // Both paths end here, so a new or toggled console shows the whole buffer rather than its old
  // text.
  console->ClearText();
  console->AddText(s);
}

void DebugFacade::OnCustom() {
  if (customAction) customAction();
}

void DebugFacade::OnReceiveLog(const Logs::LogRecord& log) {
  counletter += static_cast<int>(log.message.size());
  // Only message lengths are counted, not the type names. At 4900, a message of 200 gives 5100, so
  // the buffer is emptied and the count returns to 0; that message is then added as the first of
  // the new buffer, uncounted.
  if (counletter > 5000) {
    s.clear();
    counletter = 0;
  }
  s += "\n";
  s += Logs::LogTypeName(log.type);
  s += ": ";
  s += log.message;
  if (console) {
    console->ClearText();
    console->AddText(s);
  }
}

void DebugFacade::OnGui() {
  if (!pIsDebug) return;
  const float W = static_cast<float>(engine::Screen::width()) * 0.5f;
  const float H = static_cast<float>(engine::Screen::height()) * 0.075f;
  // The bar is half the screen wide and starts a quarter in, which centres it: on 1920 by 1080 it
  // is 960 by 81, at x 480.
  const engine::Rect box{W * 0.5f, 0, W, H};
  engine::Gui::Box(box);
  // The skin's button style is shared on purpose: buttons drawn after the bar take its sizes.
  engine::GuiStyle& style = engine::Gui::skin().button;
  // Three buttons fit side by side: at a bar width of 960 each is 312 wide, 936 together.
  style.fixedWidth = W * 0.325f;
  style.fixedHeight = H * 0.8f;
  style.fontSize = static_cast<int>(W * 0.05f);
  engine::Gui::BeginArea(box);
  engine::Gui::BeginHorizontal({W, 0});
  if (engine::Gui::LayoutButton("FPS")) OnFPS();
  if (engine::Gui::LayoutButton("CONSOLE")) OnConsole();
  if (engine::Gui::LayoutButton("CUSTOM")) OnCustom();
  engine::Gui::EndHorizontal();
  engine::Gui::EndArea();
}

}  // namespace Quorva::DebugModule
