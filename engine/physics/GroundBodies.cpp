/*
 * Spreads trigger fixtures over static bodies by count: Take picks a body, Made must then report
 * what was added, and Destroy counts down and offers the body again.
 */
#include "engine/physics/GroundBodies.h"

namespace engine {

GroundBodies::GroundBodies(b2World& world) : world_(world) {
  b2BodyDef def;
  solid_ = world_.CreateBody(&def);
}

b2Body& GroundBodies::Take(bool trigger) {
  if (!trigger) return *solid_;
  // Full bodies are unlisted only here; one holding 31 still takes a whole collider, so counts can
  // pass 32.
  while (!withRoom_.empty() && triggers_[withRoom_.back()].fixtures >= kTriggersEach) {
    triggers_[withRoom_.back()].listed = false;
    withRoom_.pop_back();
  }
  if (withRoom_.empty()) {
    b2BodyDef def;
    b2Body* body = world_.CreateBody(&def);
    indexOf_[body] = triggers_.size();
    withRoom_.push_back(triggers_.size());
    triggers_.push_back({body, 0, true});
  }
  return *triggers_[withRoom_.back()].body;
}

void GroundBodies::Made(const b2Body& body, size_t count) {
  if (auto it = indexOf_.find(&body); it != indexOf_.end()) triggers_[it->second].fixtures += count;
}

void GroundBodies::Destroy(b2Fixture& fixture) {
  // Read first, since DestroyFixture frees the fixture.
  b2Body* body = fixture.GetBody();
  body->DestroyFixture(&fixture);
  if (body == solid_ || body->GetType() != b2_staticBody) return;
  auto it = indexOf_.find(body);
  if (it == indexOf_.end()) return;
  TriggerBody& t = triggers_[it->second];
  if (t.fixtures > 0) --t.fixtures;
  // The flag prevents double listing; a body unlisted at 32 returns at 31.
  if (!t.listed && t.fixtures < kTriggersEach) {
    t.listed = true;
    withRoom_.push_back(it->second);
  }
}

}  // namespace engine
