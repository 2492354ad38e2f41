#include "screens/windows/NoVideoAvailable.h"

#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(NoVideoAvailable);

namespace {

// The open popup, made from its template by Show.
constinit SceneInstance<NoVideoAvailable> theWindow;

}  // namespace

NoVideoAvailable* NoVideoAvailable::window() {
  // A popup that is on its way out counts as closed.
  NoVideoAvailable* open = theWindow.get();
  return open && !open->object().destroying() ? open : nullptr;
}

void NoVideoAvailable::Show(std::function<void()> callback) {
  engine::Time::SetTimeScale(1);
  Callback = std::move(callback);
  if (window()) return;
  theWindow.Reset();
  if (engine::SceneObject* made = engine::World::Current().Instantiate("CanvasNoVideo"))
    if (NoVideoAvailable* popup = made->GetComponent<NoVideoAvailable>()) theWindow.Take(*popup);
}

void NoVideoAvailable::OnStart() { StartRoutine(Appear()); }

engine::Routine NoVideoAvailable::Appear() {
  co_await engine::NextFrame{};
  if (content) content->SetActive(true);
}

void NoVideoAvailable::Close() {
  // The popup lets go first, so that a callback that opens the popup again gets a new one.
  std::function<void()> callback;
  if (theWindow.Is(*this)) {
    callback = std::move(Callback);
    Callback = nullptr;
    theWindow.Release(*this);
  }
  world().Destroy(object());
  if (callback) callback();
}

void NoVideoAvailable::OnDestroy() {
  if (!theWindow.Is(*this)) return;
  theWindow.Release(*this);
  Callback = nullptr;
}

bool NoVideoAvailable::OnMessage(std::string_view message, const std::any&) {
  if (message != "Close") return false;
  Close();
  return true;
}
