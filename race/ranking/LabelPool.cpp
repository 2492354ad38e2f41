/*
 * Prepares a list of message labels with their components already looked up, so that borrowing one
 * is a scan for an inactive entry. Init has to run before GetLabelObject can find anything.
 */
#include "race/ranking/LabelPool.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(LabelPool);

NamedInstance<LabelPool> LabelPool::p_instance{"LabelPool"};

LabelPool& LabelPool::instance() {
  // Read before get(), which makes the pool when there is none; afterwards a new pool could not be
  // told from an old one.
  bool made = !p_instance.live();
  LabelPool& pool = p_instance.get();
  if (made && !pool.poolObject) pool.CreatePool(pool.object());
  return pool;
}

void LabelPool::OnDestroy() {
  // A pool that is not the registered one must not clear the registration of the one that is.
  if (p_instance.live() == this) p_instance.Reset();
}

engine::SceneObject* LabelPool::Init(int count) {
  LabelPool& pool = instance();
  pool.Add("BonusMessage", kCopies);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* copy = pool.GetObject("BonusMessage");
    if (!copy) break;
    // GetObject hands out the first inactive copy, so each must be active before the next request
    // or the same one would come back. The loop below frees them all together.
    copy->SetActive(true);
    pool.labelList.push_back({&copy->transform(), copy->GetComponentInChildren<engine::Animation>(true),
                              copy->GetComponentInChildren<engine::UiText>(true)});
  }
  for (LabelObject& entry : pool.labelList)
    if (entry.transform) entry.transform->object().SetActive(false);
  return &pool.object();
}

// The entry stays free until the caller activates its object; until then a second call returns the
// same one. The pointer leads into labelList and does not outlast a later Init that makes the list
// grow.
LabelPool::LabelObject* LabelPool::GetLabelObject() {
  for (LabelObject& entry : instance().labelList)
    if (entry.transform && !entry.transform->object().activeSelf()) return &entry;
  engine::Log::Info("No free labels!!!");
  return nullptr;
}
