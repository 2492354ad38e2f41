/*
 * Each hook appends its label and the hook's name to one list, so a test can compare the order of
 * calls across objects. Entries stay until Clear is called.
 */
#pragma once
// A test component that records its hooks into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

struct Journal {
  // A function-local static gives every including file the same list, built on first use.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void Add(std::string s) { lines().push_back(std::move(s)); }
  static void Clear() { lines().clear(); }
};

class Probe : public engine::Component {
 public:
  std::string label;
  int value = 0;
  std::vector<int> values;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> peer;

  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("value", value);
    v("values", values);
    v("target", target);
    v("peer", peer);
  }

  // The label is read when the hook runs; while it is still empty the entry is just ".create".
  void OnCreate() override { Journal::Add(label + ".create"); }
  void OnEnable() override { Journal::Add(label + ".enable"); }
  void OnStart() override { Journal::Add(label + ".start"); }
  void OnDisable() override { Journal::Add(label + ".disable"); }
  void OnDestroy() override { Journal::Add(label + ".destroy"); }
  void OnSceneLoaded(const std::string& scene) override { Journal::Add(label + ".loaded:" + scene); }
};
