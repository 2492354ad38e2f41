#pragma once
// The events of widgets (a button's click, a toggle's or slider's change): an engine::Event whose
// listeners run in the order they were added, plus the calls that content wires up.
//
// Content wires a widget to the game by naming an object of the same file and a message, which
// is sent to that object's components (Component::OnMessage) when the event is raised:
//
//   { "type": "Button", "onClick": [ { "target": "Canvas/Comix", "message": "OnBtnNextClick" } ] }
//
// The message's argument is the call's "argument" text when one is given, else the widget's own
// value (a toggle's bool, a slider's float), else nothing. Content calls run before the listeners
// that code added, and RemoveAllListeners leaves them alone.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct WidgetCall {
  Ref<SceneObject> target;
  std::string message;
  std::string argument;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("message", message);
    v("argument", argument);
  }
};

/// Sends each call's message to its target; `value` is the argument when a call gives none.
void RunWidgetCalls(const std::vector<WidgetCall>& calls, const std::any& value);

template <class... Args>
class WidgetEvent : public Event<Args...> {
 public:
  using typename Event<Args...>::Handler;
  using typename Event<Args...>::Id;

  Id AddListener(Handler handler) { return this->Add(std::move(handler)); }
  void RemoveListener(Id id) { this->Remove(id); }
  void RemoveAllListeners() { this->Clear(); }
  void Invoke(Args... args) const { this->Raise(args...); }
};

}  // namespace engine
