#pragma once
// The bonus-message labels of a race: a fixed set of prepared "BonusMessage" labels that the
// interface borrows for its floating messages. A label is free while its object is inactive.
#include <vector>

#include "core/SingleInstance.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UiText.h"
#include "race/pools/PoolBase.h"

class LabelPool : public PoolBase {
 public:
  struct LabelObject {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::UiText> label;
  };

  static constexpr int kCopies = 40;

  /// The pool, made on a new object "LabelPool" when there is none.
  static LabelPool& instance();
  /// Prepares `count` labels and returns the pool's object.
  static engine::SceneObject* Init(int count);
  /// The first free label, or nullptr (and "No free labels!!!" in the log).
  static LabelObject* GetLabelObject();

  std::vector<LabelObject> labelList;

  void OnDestroy() override;

 private:
  static NamedInstance<LabelPool> p_instance;
};
