/*
 * Runs the widget pass of a world: it lays out the layers, sends touches to widgets as pointer
 * events, feeds the immediate-mode GUI and gathers the draw items. OnInput does layout, then
 * touches, then the GUI's frame; CollectDraw lays out again and walks the same sorted layers.
 * Raycasts walk those layers backwards, so what is drawn last is hit first. Each finger has an
 * entry in pointers_ from landing to lift, and Track moves it through enter, down, drag, up, click
 * and exit.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Gui.h"

namespace engine {
namespace {

/// The handlers of type H on one object that run now.
template <class H>
std::vector<Ref<Component>> HandlersOn(SceneObject& object) {
  // Collected as Refs before any call is made, because a handler may destroy or disable components
  // of the same object, and Execute checks each one again just before calling it.
  std::vector<Ref<Component>> out;
  if (!object.activeInHierarchy() || object.destroying()) return out;
  for (const auto& c : object.components())
    if (ComponentKinds::Cast<H>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) out.emplace_back(c.get());
  return out;
}

// Calls the handlers of type H on one object. The result tells whether there were any when the
// call began, even if an earlier handler then switched the later ones off.
template <class H, class F>
bool Execute(SceneObject* object, F&& call) {
  if (!object) return false;
  auto handlers = HandlersOn<H>(*object);
  for (auto& ref : handlers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*ComponentKinds::Cast<H>(c));
  return !handlers.empty();
}

/// The first object from `start` up its parent chain with a handler of type H.
template <class H>
SceneObject* HandlerFor(SceneObject* start) {
  // An object whose handlers are all disabled is passed over, and the search goes on to its
  // parent.
  for (SceneObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (!HandlersOn<H>(*o).empty()) return o;
  return nullptr;
}

std::vector<Ref<SceneObject>> Chain(SceneObject* start) {
  std::vector<Ref<SceneObject>> out;
  for (SceneObject* o = start; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    out.emplace_back(o);
  return out;
}

/// Moves the hover from the old object to a new one: exit for the part of the old chain that is
/// left, enter for the part of the new chain that is entered.
void MoveEnter(PointerEventData& p, SceneObject* target) {
  if (p.pointerEnter.get() == target) return;
  // Going from one button to its sibling sends exit to the first and enter to the second; the
  // panel holding both is in both chains and hears nothing.
  auto before = Chain(p.pointerEnter.get());
  auto after = Chain(target);
  auto contains = [](const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; });
  };
  // Set before the calls, so exit and enter handlers already see the new target in the event.
  p.pointerEnter = target;
  for (auto& r : before)
    if (r && !contains(after, r.get())) Execute<PointerExitHandler>(r.get(), [&](auto& h) { h.OnPointerExit(p); });
  for (auto& r : after)
    if (r && !contains(before, r.get())) Execute<PointerEnterHandler>(r.get(), [&](auto& h) { h.OnPointerEnter(p); });
}

/// The engine's input as the widgets see it.
class EngineInput final : public UiInputSource {
 public:
  std::vector<UiTouch> Touches() override {
    std::vector<UiTouch> out;
    for (const Touch& t : Input::touches()) {
      UiTouch u;
      u.id = t.fingerId;
      u.position = t.position;
      // Cast by number, so both phase enumerations must list their values in the same order.
      u.phase = static_cast<UiTouch::Phase>(static_cast<int>(t.phase));
      out.push_back(u);
    }
    return out;
  }
  std::string TypedText() override {
    std::string out;
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Relies on the letter codes being consecutive: for C the offset is 2, giving 'c', or 'C' with
    // shift. The digits below work the same way but ignore shift.
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
      if (Input::GetKeyDown(static_cast<KeyCode>(k)))
        out += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
      if (Input::GetKeyDown(static_cast<KeyCode>(k))) out += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
    if (Input::GetKeyDown(KeyCode::Space)) out += ' ';
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) out += '\n';
    return out;
  }
  int Backspaces() override { return Input::GetKeyDown(KeyCode::Backspace) ? 1 : 0; }
};

}  // namespace

UiSystem::UiSystem() : source_(std::make_shared<EngineInput>()), gui_(std::make_unique<GuiState>()) {}
UiSystem::~UiSystem() = default;

void UiSystem::SetInputSource(std::shared_ptr<UiInputSource> source) {
  // Passing null goes back to the engine's own input.
  source_ = source ? std::move(source) : std::make_shared<EngineInput>();
}

UiSystem& UiSystem::Of(World& world) {
  if (UiSystem* ui = world.GetSystem<UiSystem>()) return *ui;
  // Asked for before this system is added, because the default source reads the engine's input.
  InputSystem::Of(world);
  return world.AddSystem<UiSystem>();
}

Vector2 UiSystem::screenSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice reuses its layer, and AddLayer ignores one already listed, so the canvas
  // keeps its place among equals.
  auto& layer = canvasLayers_[&canvas];
  if (!layer) layer = std::make_unique<CanvasLayer>(canvas);
  AddLayer(*layer, canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  auto it = canvasLayers_.find(&canvas);
  if (it == canvasLayers_.end()) return;
  // layers_ holds a bare pointer to the layer, so that entry must go before the erase below
  // destroys the layer.
  RemoveLayer(*it->second);
  canvasLayers_.erase(it);
}

void UiSystem::AddLayer(UiLayer& layer, const Object& owner) {
  for (const auto& e : layers_)
    if (e.layer == &layer) return;
  // The owner's cell lets SortedLayers notice that the owner has died; the growing number settles
  // ties in favour of the layer added first.
  layers_.push_back({&layer, owner.cell(), nextOrder_++});
}

void UiSystem::RemoveLayer(const UiLayer& layer) {
  std::erase_if(layers_, [&](const Entry& e) { return e.layer == &layer; });
}

// Gives the layers in drawing order, back to front, after dropping those whose owner is gone.
std::vector<UiSystem::Entry> UiSystem::SortedLayers() {
  // This must come before the loop, because the cast there reads the layer itself.
  std::erase_if(layers_, [](const Entry& e) { return !e.cell->alive; });
  std::vector<Entry> out;
  for (const Entry& e : layers_) {
    auto* canvas = dynamic_cast<CanvasLayer*>(e.layer);
    // Skipped but not removed, so the canvas takes part again once it is valid.
    if (canvas && !canvas->valid()) continue;  // a canvas under another canvas draws with it
    out.push_back(e);
  }
  // Camera canvases first (they are part of the world's picture), then overlays; by order.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    // The overlay test outranks the rest: a camera canvas of depth 5 still comes before an overlay
    // of depth 0.
    if (a.layer->overlay() != b.layer->overlay()) return !a.layer->overlay();
    if (a.layer->cameraDepth() != b.layer->cameraDepth()) return a.layer->cameraDepth() < b.layer->cameraDepth();
    if (a.layer->layerOrder() != b.layer->layerOrder()) return a.layer->layerOrder() < b.layer->layerOrder();
    return a.order < b.order;
  });
  return out;
}

void UiSystem::UpdateLayout() {
  Vector2 screen = screenSize();
  for (const Entry& e : SortedLayers()) e.layer->UpdateLayout(screen);
}

// Lists what lies under a point, frontmost first.
std::vector<UiHit> UiSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<UiHit> out;
  auto layers = SortedLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    std::vector<UiHit> hits;
    it->layer->Raycast(screenPoint, hits);
    // Hits within a layer are turned round as well: a back layer giving a, b and a front layer
    // giving c, d yield d, c, b, a.
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

SceneObject* UiSystem::Raycast(Vector2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front().object;
}

const PointerEventData* UiSystem::Pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Takes one finger through one step. It may call itself to add a missing landing or lift, so that
// a press a widget has seen is closed by a lift or a cancel.
void UiSystem::Track(const UiTouch& touch) {
  using Phase = UiTouch::Phase;
  auto found = pointers_.find(touch.id);
  // A finger not tracked yet counts as landing whatever its phase, for example one first reported
  // as Moved.
  bool began = touch.phase == Phase::Began || found == pointers_.end();
  if (touch.phase == Phase::Began && found != pointers_.end()) {
    // A finger that lands again without having lifted: finish the old press first.
    Track({touch.id, found->second.position, Phase::Canceled});
    // The nested call erased the entry, so the old iterator must not be used again.
    found = pointers_.end();
  }
  if (began && (touch.phase == Phase::Ended || touch.phase == Phase::Canceled) && found == pointers_.end()) {
    // Never seen landing: a tap shorter than a frame lands and lifts here.
    Track({touch.id, touch.position, Phase::Began});
    // The finger is tracked now, so this second call takes the lift path below.
    Track(touch);
    return;
  }
  SceneObject* hit = nullptr;
  Vector3 world{};
  {
    auto hits = RaycastAll(touch.position);
    if (!hits.empty()) {
      hit = hits.front().object;
      world = hits.front().worldPosition;
    }
  }
  if (began) {
    PointerEventData& p = pointers_[touch.id];
    // Clears everything left from an earlier press before the new one is filled in.
    p = PointerEventData{};
    p.pointerId = touch.id;
    p.position = p.pressPosition = touch.position;
    p.eligibleForClick = true;
    p.hit = hit;
    p.worldPosition = world;
    // Enter goes out before down, so a widget knows the finger is over it by the time it handles
    // the press.
    MoveEnter(p, hit);
    SceneObject* press = HandlerFor<PointerDownHandler>(hit);
    Execute<PointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(p); });
    // A widget that handles clicks but not presses still becomes the press target; otherwise the
    // comparison at the lift could never match it.
    if (!press) press = HandlerFor<PointerClickHandler>(hit);
    p.pointerPress = press;
    p.rawPointerPress = hit;
    // This may be another object than the press target, such as a scroll view around a button.
    p.pointerDrag = HandlerFor<DragHandler>(hit);
    return;
  }
  PointerEventData& p = found->second;
  // Taken before the position is overwritten on the next line.
  p.delta = touch.position - p.position;
  p.position = touch.position;
  p.hit = hit;
  p.worldPosition = world;
  if (touch.phase == Phase::Moved || touch.phase == Phase::Stationary) {
    MoveEnter(p, hit);
    // Measured from where the finger landed, not from the last frame, so a slow drag adds up. Once
    // begun, the drag lasts until the lift even if the finger returns.
    if (p.pointerDrag && !p.dragging && (p.position - p.pressPosition).Length() >= dragThreshold) {
      p.dragging = true;
      Execute<BeginDragHandler>(p.pointerDrag.get(), [&](auto& h) { h.OnBeginDrag(p); });
      // A slider is both press and drag target, so it stays pressed while dragged. A button inside
      // a dragged list loses its press here.
      if (p.pointerPress.get() != p.pointerDrag.get()) {
        // The drag takes the touch: the pressed widget lets go and will not be clicked.
        Execute<PointerUpHandler>(p.pointerPress.get(), [&](auto& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
      }
    }
    // The frame that begins the drag gets this call too, with the movement of that frame.
    if (p.dragging && p.delta != Vector2{}) Execute<DragHandler>(p.pointerDrag.get(), [&](auto& h) { h.OnDrag(p); });
    return;
  }
  // The finger lifted (or the touch was taken away).
  Execute<PointerUpHandler>(p.pointerPress.get(), [&](auto& h) { h.OnPointerUp(p); });
  // The click needs the landing and the lift to lead to the same object. Landing on one button and
  // lifting on another gives up but no click, and a canceled touch gives no click either.
  SceneObject* clickTarget = HandlerFor<PointerClickHandler>(hit);
  if (touch.phase == Phase::Ended && p.eligibleForClick && p.pointerPress && p.pointerPress.get() == clickTarget)
    Execute<PointerClickHandler>(clickTarget, [&](auto& h) { h.OnPointerClick(p); });
  if (p.dragging) Execute<EndDragHandler>(p.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(p); });
  // p refers into pointers_, so the last exit calls go out before the entry is erased.
  MoveEnter(p, nullptr);
  pointers_.erase(touch.id);
}

void UiSystem::ProcessTouches(const std::vector<UiTouch>& touches) {
  for (const UiTouch& t : touches) Track(t);
  // A tracked finger that the input no longer reports was lost (focus change, a new scene).
  std::vector<int> lost;
  // Ids are gathered first because Track erases from pointers_, which would break this loop. With
  // fingers 0 and 1 tracked and 0 alone reported, finger 1 is canceled at its last position.
  for (const auto& [id, p] : pointers_) {
    bool seen = std::any_of(touches.begin(), touches.end(), [id = id](const UiTouch& t) { return t.id == id; });
    if (!seen) lost.push_back(id);
  }
  for (int id : lost)
    if (auto it = pointers_.find(id); it != pointers_.end()) Track({id, it->second.position, UiTouch::Phase::Canceled});
}

void UiSystem::OnInput() {
  // Layout comes first, so the raycasts test rectangles that match the current screen size.
  UpdateLayout();
  std::vector<UiTouch> touches;
  std::string typed;
  int backspaces = 0;
  if (source_) {
    touches = source_->Touches();
    typed = source_->TypedText();
    backspaces = source_->Backspaces();
  }
  ProcessTouches(touches);
  // The GUI follows the first finger, in pixels from the top left.
  const UiTouch* first = nullptr;
  // The lowest id wins, not the first in the list: ids 2 and 1 give finger 1.
  for (const UiTouch& t : touches)
    if (!first || t.id < first->id) first = &t;
  Vector2 screen = screenSize();
  // On a screen 1080 high, a touch at y = 1000 becomes 80. Without a touch the point is (0, 0),
  // and the flag passed below says that no finger is there.
  Vector2 pointer = first ? Vector2{first->position.x, screen.y - first->position.y} : Vector2{};
  bool pressed = first && first->phase == UiTouch::Phase::Began;
  bool released = first && (first->phase == UiTouch::Phase::Ended || first->phase == UiTouch::Phase::Canceled);
  gui_->BeginFrame(screen, first != nullptr, pointer, pressed, released, std::move(typed), backspaces);
}

UiDrawList UiSystem::CollectDraw() {
  // Widgets may have moved since OnInput, so the layout is brought up to date before the items are
  // gathered.
  UpdateLayout();
  UiDrawList list;
  for (const Entry& e : SortedLayers()) e.layer->CollectDraw(list);
  return list;
}

void UiSystem::OnDraw() {
  RenderSystem* render = World::Current().GetSystem<RenderSystem>();
  // The GUI gets no backend when there is no render system or it is not drawing at the moment.
  gui_->BeginPass(render && render->drawing() ? &render->backend() : nullptr);
}

}  // namespace engine
