#pragma once
// A test component that writes down the contacts and triggers its object hears.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

struct ContactLog : engine::Component {
  struct Entry {
    std::string what;   // "begin", "stay", "end", "trigger-begin", ...
    std::string other;  // the other collider's object
    engine::Vector2 relativeVelocity;
    std::vector<engine::ContactPoint2D> points;
  };
  std::vector<Entry> entries;

  void Add(const char* what, const engine::Collision2D& c) {
    entries.push_back({what, c.object().name(), c.relativeVelocity, {c.contacts.begin(), c.contacts.end()}});
  }
  void Add(const char* what, engine::Collider2D& other) { entries.push_back({what, other.object().name(), {}, {}}); }
  void OnContactBegin(const engine::Collision2D& c) override { Add("begin", c); }
  void OnContactStay(const engine::Collision2D& c) override { Add("stay", c); }
  void OnContactEnd(const engine::Collision2D& c) override { Add("end", c); }
  void OnTriggerBegin(engine::Collider2D& c) override { Add("trigger-begin", c); }
  void OnTriggerStay(engine::Collider2D& c) override { Add("trigger-stay", c); }
  void OnTriggerEnd(engine::Collider2D& c) override { Add("trigger-end", c); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  const Entry* First(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }
  /// The kinds in order, with runs of the same kind folded: "begin stay end".
  std::string Sequence() const {
    std::string out;
    std::string last;
    for (const auto& e : entries) {
      if (e.what == last) continue;
      last = e.what;
      out += (out.empty() ? "" : " ") + e.what;
    }
    return out;
  }
};
