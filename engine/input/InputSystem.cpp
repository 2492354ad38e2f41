/*
 * Turns queued events into the input state that a frame reads. OnInput clears the one-frame flags,
 * adds scripted and then window events to queued_, and runs Apply over the events carried from the
 * previous frame followed by the queued ones; FinishFrame then sets the touch phases and moves the
 * smoothed axes. Apply puts an event off into carried_ when it would undo a press or release of
 * the same frame, so that readers get to see both edges. The left mouse button also acts as touch
 * 0, while SDL fingers are numbered from 1.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Axis smoothing, in units a second: how fast an axis follows a held key, and falls back to 0.
constexpr float kAxisSensitivity = 3;
constexpr float kAxisGravity = 3;

// Letters, digits and function keys are mapped by offset, which needs KeyCode to keep A to Z,
// Alpha0 to Alpha9 and F1 to F12 in unbroken order: SDLK_c is 2 past SDLK_a and gives KeyCode::C.
// Keys without a counterpart become None, which Apply ignores.
KeyCode FromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

// SDL counts the middle button before the right one, hence the explicit mapping. Extra buttons
// give -1, which Apply drops with its range check.
int MouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Takes one step of a smoothed axis. At dt = 0.02 a step is 3 * 0.02 = 0.06, so a held key brings
// 0 to 1 in about a third of a second; from 0.9 with raw -1 the value first drops to 0 and ends
// the frame at -0.06.
float MoveAxis(float current, float raw, float dt) {
  if (raw != 0) {
    if (current * raw < 0) current = 0;  // a reversal starts from the middle
    return Mathf::MoveTowards(current, raw, kAxisSensitivity * dt);
  }
  return Mathf::MoveTowards(current, 0, kAxisGravity * dt);
}

}  // namespace

InputSystem::InputSystem() = default;

InputSystem& InputSystem::Of(World& world) { return world.GetOrAddSystem<InputSystem>(); }

KeyCode InputSystem::KeyFromName(std::string_view name) {
  static const std::map<std::string_view, KeyCode> kNames = {
      {"space", KeyCode::Space},         {"left-shift", KeyCode::LeftShift},   {"right-shift", KeyCode::RightShift},
      {"left", KeyCode::LeftArrow},      {"right", KeyCode::RightArrow},       {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},      {"escape", KeyCode::Escape},          {"return", KeyCode::Return},
      {"enter", KeyCode::KeypadEnter},   {"tab", KeyCode::Tab},                {"backspace", KeyCode::Backspace},
      {"left-ctrl", KeyCode::LeftControl}, {"right-ctrl", KeyCode::RightControl}};
  if (auto it = kNames.find(name); it != kNames.end()) return it->second;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    // A character that is not a digit pushes n far below 1 and a later digit cannot bring it back:
    // "f12" gives 12, "fx1" gives -100 * 10 + 1 = -999 and so None.
    for (char c : name.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -100;
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return KeyCode::None;
}

void InputSystem::TouchDown(int id, Vector2 p) { queued_.push_back({Event::Kind::TouchDown, id, p}); }
void InputSystem::TouchMove(int id, Vector2 p) { queued_.push_back({Event::Kind::TouchMove, id, p}); }
void InputSystem::TouchUp(int id, Vector2 p) { queued_.push_back({Event::Kind::TouchUp, id, p}); }
// Both events are queued together; Apply holds the up back because the touch began in that same
// frame.
void InputSystem::Tap(Vector2 p, int id) {
  TouchDown(id, p);
  TouchUp(id, p);
}
void InputSystem::KeyDown(KeyCode key) { queued_.push_back({Event::Kind::KeyDown, 0, {}, key}); }
void InputSystem::KeyUp(KeyCode key) { queued_.push_back({Event::Kind::KeyUp, 0, {}, key}); }
void InputSystem::PressKey(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}
void InputSystem::SetAcceleration(Vector3 g) { queued_.push_back({Event::Kind::Tilt, 0, {}, KeyCode::None, g}); }

Vector2 InputSystem::FromTopLeft(Vector2 p) const { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

void InputSystem::Queue(const ScriptedEvent& e) {
  Vector2 p = FromTopLeft({e.x, e.y});
  using K = ScriptedEvent::Kind;
  switch (e.kind) {
    case K::Tap: Tap(p, 0); break;
    case K::TouchDown: TouchDown(e.id, p); break;
    case K::TouchMove: TouchMove(e.id, p); break;
    case K::TouchUp: TouchUp(e.id, p); break;
    case K::KeyDown: KeyDown(KeyFromName(e.key)); break;
    case K::KeyUp: KeyUp(KeyFromName(e.key)); break;
    case K::Back: PressKey(KeyCode::Escape); break;
    case K::Tilt: {
      // A script sets only the x tilt. y and z come from the newest tilt still queued, else from
      // the current acceleration: after a queued (0, -1, 0), a scripted 0.3 gives (0.3, -1, 0).
      Vector3 g = acceleration_;
      for (auto it = queued_.rbegin(); it != queued_.rend(); ++it)
        if (it->kind == Event::Kind::Tilt) {
          g = it->vector;
          break;
        }
      g.x = e.x;
      SetAcceleration(g);
      break;
    }
  }
}

// Clears what lasts one frame; held keys, held buttons and the mouse position stay. Touches that
// ended or were cancelled were kept through the previous frame so that they could be read, and go
// now.
void InputSystem::StartFrame() {
  down_.fill(false);
  up_.fill(false);
  downThisFrame_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  std::erase_if(touches_, [](const TouchState& t) { return t.ending || t.cancel; });
  for (auto& t : touches_) {
    t.began = t.moved = false;
    t.touch.deltaPosition = {};
  }
}

// Applies one event to the state, or appends it to later when it has to wait a frame. Events that
// change nothing, such as a second down or an up for something not held, are ignored. Mouse and
// release events call Apply again with the touch and key events they imply, so the same waiting
// rules hold for those.
void InputSystem::Apply(const Event& e, std::vector<Event>& later) {
  using K = Event::Kind;
  // Finds the live touch with that id. One that ended or was cancelled this frame does not count,
  // which is why TouchDown looks for it separately.
  auto find = [&](int id) -> TouchState* {
    for (auto& t : touches_)
      if (t.touch.fingerId == id && !t.ending && !t.cancel) return &t;
    return nullptr;
  };
  World* world = World::CurrentOrNull();
  switch (e.kind) {
    case K::TouchDown: {
      if (find(e.id)) return;  // already down
      bool endedNow = std::any_of(touches_.begin(), touches_.end(), [&](const TouchState& t) { return t.touch.fingerId == e.id; });
      if (endedNow) {
        later.push_back(e);  // lifted this frame: it touches again in the next
        return;
      }
      // With multi-touch off a further finger is dropped, not put off: its later moves and its up
      // find no touch and do nothing.
      if (!multiTouch_ && !touches_.empty()) return;
      TouchState t;
      t.touch = {e.id, e.position, {}, e.position, TouchPhase::Began, 1};
      t.began = true;
      touches_.push_back(t);
      return;
    }
    case K::TouchMove: {
      TouchState* t = find(e.id);
      if (!t || e.position == t->touch.position) return;
      // Several moves in one frame add up: x from 10 to 14 and then to 19 gives a delta of 9.
      t->touch.deltaPosition += e.position - t->touch.position;
      t->touch.position = e.position;
      t->moved = true;
      return;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      TouchState* t = find(e.id);
      if (!t) return;
      if (t->began) {
        later.push_back(e);  // down for this whole frame, up in the next
        return;
      }
      // An up can bring a last movement, which counts in the delta of the frame that reports
      // Ended.
      if (e.kind == K::TouchUp && e.position != t->touch.position) {
        t->touch.deltaPosition += e.position - t->touch.position;
        t->touch.position = e.position;
      }
      (e.kind == K::TouchUp ? t->ending : t->cancel) = true;
      return;
    }
    case K::KeyDown: {
      size_t k = Index(e.key);
      if (e.key == KeyCode::None || held_[k]) return;
      // A press after a release in the same frame waits, as does a release after a press below, so
      // down_ and up_ are never both set for one key.
      if (up_[k]) {
        later.push_back(e);
        return;
      }
      held_[k] = down_[k] = downThisFrame_[k] = true;
      return;
    }
    case K::KeyUp: {
      size_t k = Index(e.key);
      if (e.key == KeyCode::None || !held_[k]) return;
      if (downThisFrame_[k]) {
        later.push_back(e);
        return;
      }
      held_[k] = false;
      up_[k] = true;
      return;
    }
    case K::MouseMove:
      mouse_ = {e.position.x, e.position.y, 0};
      // Touch 0 follows the mouse only while the left button is held, so hovering makes no touch.
      if (mouseHeld_[0]) Apply({K::TouchMove, 0, e.position}, later);
      return;
    case K::MouseDown:
    case K::MouseUp: {
      int b = e.id;
      if (b < 0 || b > 2) return;
      mouse_ = {e.position.x, e.position.y, 0};
      bool down = e.kind == K::MouseDown;
      if (mouseHeld_[b] == down) return;
      // The same rule as for keys: if the button's opposite edge already happened this frame, the
      // event moves to the next.
      if (down ? mouseUp_[b] : mouseDown_[b]) {
        later.push_back(e);
        return;
      }
      mouseHeld_[b] = down;
      (down ? mouseDown_[b] : mouseUp_[b]) = true;
      // The flag is set on the ups that ReleaseAll makes. There touch 0 gets its own cancel, and a
      // TouchUp could report it as Ended instead.
      if (b == 0 && !e.flag) Apply({down ? K::TouchDown : K::TouchUp, 0, e.position}, later);
      return;
    }
    case K::ReleaseAll:
      // Whatever was held when the window lost focus is let go, so nothing sticks.
      for (auto& t : touches_)
        if (!t.ending && !t.cancel) Apply({K::TouchCancel, t.touch.fingerId, t.touch.position}, later);
      // Keys and buttons pressed in this very frame stay held until the next one, because their
      // ups are carried like any other.
      for (size_t k = 0; k < kKeys; ++k)
        if (held_[k]) Apply({K::KeyUp, 0, {}, static_cast<KeyCode>(k)}, later);
      for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) Apply({K::MouseUp, b, {mouse_.x, mouse_.y}, KeyCode::None, {}, true}, later);
      return;
    case K::Tilt: acceleration_ = e.vector; return;
    case K::Focus:
      // The release runs before the broadcast, so components told of the lost focus find the keys
      // already up, except those pressed this frame.
      if (!e.flag) Apply({K::ReleaseAll}, later);
      if (world) world->BroadcastAppFocus(e.flag);
      return;
    case K::Pause:
      if (world) world->BroadcastAppPause(e.flag);
      return;
    case K::Quit:
      if (world) world->Quit();
      return;
  }
}

// Drains the SDL event queue into queued_, translating keys, buttons and positions. It does
// nothing while SDL's video part is not running.
void InputSystem::ReadWindowEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  using K = Event::Kind;
  float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
  // Gives an SDL finger the lowest free id from 1 up: fingers A and B get 1 and 2, and once A
  // lifts, a new finger C gets 1 again. With add false the finger is lifting, so its id is
  // returned and freed, or -1 comes back for an unknown finger. The map is static and so shared by
  // every input system in the process.
  auto fingers = [&](SDL_FingerID finger, bool add) -> int {
    static std::map<SDL_FingerID, int> ids;
    if (auto it = ids.find(finger); it != ids.end()) {
      int id = it->second;
      if (!add) ids.erase(it);
      return id;
    }
    if (!add) return -1;
    std::set<int> used;
    for (auto& [_, id] : ids) used.insert(id);
    int id = 1;  // 0 is the mouse
    while (used.count(id)) ++id;
    ids[finger] = id;
    return id;
  };
  SDL_Event e;
  std::vector<Event> events;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: events.push_back({K::Quit}); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.push_back({K::Focus, 0, {}, KeyCode::None, {}, true});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.push_back({K::Focus, 0, {}, KeyCode::None, {}, false});
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) events.push_back({K::Pause, 0, {}, KeyCode::None, {}, true});
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) events.push_back({K::Pause, 0, {}, KeyCode::None, {}, false});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A key repeat is not a new press. After ReleaseAll it would press a key that was just let
        // go.
        if (e.key.repeat) break;
        events.push_back({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, {}, FromSdl(e.key.keysym.sym)});
        break;
      case SDL_MOUSEMOTION:
        // SDL can also make mouse events out of touches. The finger events report those already,
        // so they are skipped here.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        events.push_back({K::MouseMove, 0, {static_cast<float>(e.motion.x), h - e.motion.y}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        events.push_back({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, MouseButton(e.button.button),
                          {static_cast<float>(e.button.x), h - e.button.y}});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int id = fingers(e.tfinger.fingerId, e.type != SDL_FINGERUP);
        if (id < 0) break;
        K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
        // Finger positions are fractions of the window: with h = 720, a y of 0.25 from the top
        // becomes 720 - 180 = 540 from the bottom.
        events.push_back({kind, id, {e.tfinger.x * w, h - e.tfinger.y * h}});
        break;
      }
      default: break;
    }
  }
  queued_.insert(queued_.end(), events.begin(), events.end());
}

void InputSystem::OnInput() {
  StartFrame();
  World* world = World::CurrentOrNull();
  if (script_ && world)
    for (const auto& e : script_->EventsForFrame(world->time().frameCount)) Queue(e);
  if (readWindow_) ReadWindowEvents();
  // Carried events go first to keep the order of arrival. Both lists are emptied before the loop:
  // Apply refills carried_ for the next frame, and input queued by a focus or pause callback waits
  // in queued_ until then.
  std::vector<Event> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (const Event& e : events) Apply(e, carried_);
  FinishFrame();
}

void InputSystem::FinishFrame() {
  visibleTouches_.clear();
  for (auto& t : touches_) {
    // The first condition that holds wins. A touch that began and moved in the same frame reads
    // Began, though its deltaPosition is not zero.
    t.touch.phase = t.cancel ? TouchPhase::Canceled
                    : t.ending ? TouchPhase::Ended
                    : t.began  ? TouchPhase::Began
                    : t.moved  ? TouchPhase::Moved
                               : TouchPhase::Stationary;
    visibleTouches_.push_back(t.touch);
    if (!multiTouch_) break;
  }
  World* world = World::CurrentOrNull();
  // Unscaled time keeps the axis speed independent of the game's time scale.
  float dt = world ? world->time().unscaledDeltaTime : 0;
  horizontal_ = MoveAxis(horizontal_, axis("Horizontal", true), dt);
  vertical_ = MoveAxis(vertical_, axis("Vertical", true), dt);
}

bool InputSystem::anyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool InputSystem::anyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
         std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float InputSystem::axis(std::string_view name, bool raw) const {
  auto pair = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    // Opposite keys cancel out: left arrow and D give 1 - 1 = 0. Two keys of the same side still
    // count as 1.
    return static_cast<float>((key(pos1) || key(pos2)) - (key(neg1) || key(neg2)));
  };
  if (name == "Horizontal") return raw ? pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D) : horizontal_;
  if (name == "Vertical") return raw ? pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W) : vertical_;
  // Static, so an unknown name is logged once per process and not again every frame.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) Log::Error("input axis \"" + std::string(name) + "\" is not set up");
  return 0;
}

}  // namespace engine
