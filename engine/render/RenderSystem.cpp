#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/ComponentKinds.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteDraw.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() {
  for (const Listed& l : listed_) {
    if (!l.renderer || !l.ref.get()) continue;
    if (l.renderer->pass_ == this) l.renderer->pass_ = nullptr;
    if (Transform& t = l.renderer->transform(); t.poseListener() == this) t.SetPoseListener(nullptr);
  }
}

RenderSystem& RenderSystem::Of(World& world) { return world.GetOrAddSystem<RenderSystem>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::ListObject(SceneObject& object) {
  for (const auto& c : object.components()) {
    Component* component = c.get();
    auto* camera = ComponentKinds::Cast<Camera>(component);
    auto* renderer = camera ? nullptr : ComponentKinds::Cast<Renderer>(component);
    if (!camera && !renderer) continue;
    size_t slot = listed_.size();
    Listed& l = listed_.emplace_back();
    Seen& seen = seen_.emplace_back();
    l.ref = component;
    l.component = component;
    l.camera = camera;
    l.renderer = renderer;
    l.object = &object;
    seen.camera = camera != nullptr;
    ReadFlags(slot);
    if (!renderer) {
      cameraSlots_.push_back(slot);
      continue;
    }
    seen.from = renderer->boundsFrom_;
    seen.visible = renderer->visible_;
    if (drawing_ == Drawing::EveryFrame) renderer->PrefetchWhenListed(seen.enabled);
    // A renderer tells one pass of its changes; two passes over one world each ask every entry.
    if (renderer->pass_ && renderer->pass_ != this) renderer->pass_->askEveryEntry_ = askEveryEntry_ = true;
    renderer->pass_ = this;
    renderer->slot_ = slot;
    // Its transform tells of every pose change (a parent's too), so kept bounds can wait for it.
    if (seen.from != Renderer::BoundsFrom::Anything) object.transform().SetPoseListener(this, slot);
  }
}

void RenderSystem::KeepVisible() {
  if (slotsMoved_) return;  // kept already, or nothing seen since the list was made
  movedVisible_.clear();
  for (size_t slot : visibleSlots_) movedVisible_.push_back(listed_[slot].ref);
  slotsMoved_ = true;
}

void RenderSystem::List(World& world) {
  KeepVisible();
  // Renderers of the old list that the new one leaves out tell this pass nothing more.
  for (const Listed& l : listed_)
    if (l.renderer && l.ref.get() && l.renderer->pass_ == this) l.renderer->pass_ = nullptr;
  listed_.clear();
  seen_.clear();
  cameraSlots_.clear();
  freed_.clear();
  emptied_ = 0;
  world.ForEachObject([&](SceneObject& object) { ListObject(object); }, true);
  added_.clear();
  relist_ = false;
  listedWorld_ = &world;
  listedContents_ = world.contentsChanged();
  flagsKnown_ = false;
  slotsMoved_ = true;
}

void RenderSystem::Freed(const Renderer& renderer) {
  if (size_t slot = SlotOf(renderer); slot < listed_.size()) freed_.push_back(slot);
}

void RenderSystem::ListChanges(World& world) {
  // A freed renderer tells its place, and the cameras (few) are each asked. Their entries are
  // emptied where they stand, so that no other entry moves, until half the list is empty.
  bool enabledGone = false, camerasGone = false;
  auto drop = [&](size_t slot) {
    if (!listed_[slot].component) return;  // emptied already
    enabledGone = enabledGone || seen_[slot].enabled;
    camerasGone = camerasGone || seen_[slot].camera;
    // The object stays named, so that a run of one object's entries is not cut where one of its
    // renderers went (a pose change walks the run from the place its transform holds).
    const SceneObject* object = listed_[slot].object;
    listed_[slot] = Listed{};
    listed_[slot].object = object;
    seen_[slot] = Seen{};
    ++emptied_;
  };
  if (askEveryEntry_) {
    for (size_t i = 0; i < listed_.size(); ++i)
      if (!listed_[i].ref.get()) drop(i);
  } else {
    for (size_t slot : freed_) drop(slot);
    for (size_t slot : cameraSlots_)
      if (!listed_[slot].ref.get()) drop(slot);
  }
  freed_.clear();
  if (camerasGone) {
    std::erase_if(cameraSlots_, [&](size_t slot) { return !seen_[slot].camera; });
    flagsKnown_ = false;
  }
  if (enabledGone && flagsKnown_) std::erase_if(enabled_, [&](size_t slot) { return !seen_[slot].enabled; });
  if (emptied_ * 2 > listed_.size()) Compact();
  size_t first = listed_.size();
  for (const Ref<SceneObject>& ref : added_)
    if (SceneObject* object = ref.get(); object && !object->destroying()) ListObject(*object);
  added_.clear();
  // Entries added come after every other.
  for (size_t i = first; i < seen_.size() && flagsKnown_; ++i) {
    if (seen_[i].camera) flagsKnown_ = false;
    else if (seen_[i].enabled) enabled_.push_back(i);
  }
  listedContents_ = world.contentsChanged();
}

void RenderSystem::Compact() {
  KeepVisible();
  size_t to = 0;
  for (size_t i = 0; i < listed_.size(); ++i) {
    if (!listed_[i].component) continue;
    if (to != i) {
      listed_[to] = std::move(listed_[i]);
      seen_[to] = seen_[i];
      if (Renderer* r = listed_[to].renderer) {
        r->slot_ = to;
        if (seen_[to].from != Renderer::BoundsFrom::Anything) r->transform().SetPoseListener(this, to);
      }
    }
    ++to;
  }
  listed_.resize(to);
  seen_.resize(to);
  emptied_ = 0;
  cameraSlots_.clear();
  for (size_t i = 0; i < seen_.size(); ++i)
    if (seen_[i].camera) cameraSlots_.push_back(i);
  flagsKnown_ = false;
}

void RenderSystem::OnObjectAdded(SceneObject& object) { added_.emplace_back(&object); }

void RenderSystem::OnComponentAttached(Component& component) {
  if (relist_ || (!ComponentKinds::Cast<Camera>(&component) && !ComponentKinds::Cast<Renderer>(&component))) return;
  // On an object added since the last listing it is listed with its object.
  const SceneObject* object = &component.object();
  for (auto it = added_.rbegin(); it != added_.rend(); ++it)
    if (it->get() == object) return;
  relist_ = true;
}

size_t RenderSystem::SlotOf(const Renderer& renderer) const {
  size_t slot = renderer.slot_;
  return renderer.pass_ == this && slot < listed_.size() && listed_[slot].renderer == &renderer ? slot : listed_.size();
}

void RenderSystem::ForgetBounds(Renderer& renderer) {
  if (size_t slot = SlotOf(renderer); slot < listed_.size()) {
    seen_[slot].known = false;
    listed_[slot].rectKnown = false;
  }
}

void RenderSystem::PoseChanged(Transform& transform) {
  // The tag is the place of one of the object's renderers: its run of entries is forgotten.
  const SceneObject* object = &transform.object();
  size_t i = transform.poseListenerTag();
  if (i < listed_.size() && listed_[i].object == object) {
    while (i > 0 && listed_[i - 1].object == object) --i;
    for (; i < listed_.size() && listed_[i].object == object; ++i) seen_[i].known = false;
    return;
  }
  for (const auto& c : object->components())
    if (auto* renderer = ComponentKinds::Cast<Renderer>(c.get())) ForgetBounds(*renderer);
}

void RenderSystem::ForgetAll(Renderer::BoundsFrom from) {
  for (size_t i = 0; i < seen_.size(); ++i)
    if (seen_[i].from == from) {
      seen_[i].known = false;
      listed_[i].rectKnown = false;
    }
}

void RenderSystem::ReadFlags(size_t slot) {
  const Component& component = *listed_[slot].component;
  const SceneObject& object = component.object();
  Seen& seen = seen_[slot];
  seen.enabled = !object.destroying() && object.activeInHierarchy() && component.enabled() && !component.destroying();
  seen.layerBit = 1u << (object.layer() & 31);
}

void RenderSystem::OnFlagsChanged(SceneObject& object) {
  for (const auto& c : object.components()) {
    Component* component = c.get();
    if (auto* renderer = ComponentKinds::Cast<Renderer>(component)) {
      // One that comes or goes takes its place in the list of the enabled (in listed order).
      size_t slot = SlotOf(*renderer);
      if (slot == listed_.size()) {
        flagsKnown_ = false;
        continue;
      }
      bool was = seen_[slot].enabled;
      ReadFlags(slot);
      if (seen_[slot].enabled == was || !flagsKnown_) continue;
      auto at = std::lower_bound(enabled_.begin(), enabled_.end(), slot);
      if (seen_[slot].enabled) enabled_.insert(at, slot);
      else if (at != enabled_.end() && *at == slot) enabled_.erase(at);
    } else if (ComponentKinds::Cast<Camera>(component)) {
      flagsKnown_ = false;  // cameras are few: read again with the list
    }
  }
}

void RenderSystem::ListEnabled() {
  enabledCameras_.clear();
  enabled_.clear();
  for (size_t slot : cameraSlots_) ReadFlags(slot);
  for (size_t i = 0; i < seen_.size(); ++i) {
    const Seen& seen = seen_[i];
    if (!seen.enabled) continue;
    if (seen.camera) enabledCameras_.push_back(listed_[i].camera);
    else enabled_.push_back(i);
  }
  flagsKnown_ = true;
}

void RenderSystem::Gather(World& world, bool sorting) {
  // The cameras and renderers are listed as objects come and go (a search of every object only
  // when one comes to an object listed before); a renderer's flags are read as it is listed and
  // when its object tells of a change, so a frame reads none of them.
  if (listedWorld_ != &world || relist_) List(world);
  else if (listedContents_ != world.contentsChanged()) ListChanges(world);
  if (!flagsKnown_) ListEnabled();
  if (uint64_t changes = Mesh::changes(); changes != meshChanges_) {
    meshChanges_ = changes;
    ForgetAll(Renderer::BoundsFrom::Meshes);
  }
  spritesChecked_ = false;
  // By depth, in listed order at the same depth (an insertion sort: a few cameras, no storage asked).
  cameras_ = enabledCameras_;
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j) std::swap(cameras_[j], cameras_[j - 1]);
  renderers_.clear();
  if (!sorting) return;
  int index = 0;
  for (size_t slot : enabled_) {
    Renderer* renderer = listed_[slot].renderer;
    renderers_.push_back({renderer, SortingLayers::DrawIndexOf(renderer->sortingLayerName()), renderer->sortingOrder(),
                          renderer->material().renderQueue(), renderer->transform().position().z, index++, slot});
  }
}

namespace {

bool DrawsBefore(const auto& a, const auto& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.z != b.z) return a.z > b.z;  // farther from the camera first
  return a.index < b.index;
}

bool MayDraw(const Camera& camera, const Renderer& renderer) {
  uint32_t layerBit = 1u << (renderer.object().layer() & 31);
  if (!(camera.cullingMask() & layerBit)) return false;
  const Camera* target = renderer.targetCamera();
  return !target || target == &camera;
}

}  // namespace

void RenderSystem::Cull(const Camera& camera, bool nearby) {
  Rect view = camera.worldRect();
  Rect around{view.x - view.width, view.y - view.height, view.width * 3, view.height * 3};
  sorted_.clear();
  nearby_.clear();
  for (const Entry& e : renderers_) {
    if (e.renderer->screenSpace() || !MayDraw(camera, *e.renderer)) continue;
    Bounds bounds = e.renderer->bounds();
    if (bounds.Intersects2D(view)) {
      seen_[e.slot].frame = frame_;
      sorted_.push_back(e);
    } else if (nearby && bounds.Intersects2D(around)) {
      nearby_.push_back(e.renderer);
    }
  }
}

void RenderSystem::CheckSprites() {
  spritesChecked_ = true;
  if (unsigned generation = Sprites::generation(); generation != spriteGeneration_) {
    spriteGeneration_ = generation;
    ForgetAll(Renderer::BoundsFrom::Sprites);
  }
}

void RenderSystem::See() {
  // As Cull for each camera in turn, without the lists: a renderer once seen is not tested again,
  // and its bounds are asked at most once (nothing is drawn in between to move them). Those that
  // tell their changes keep their bounds here until one is told, and are asked only then, as
  // before only when some camera's mask holds their layer.
  views_.clear();
  masks_.clear();
  for (const Camera* camera : cameras_) {
    Rect r = camera->worldRect();
    views_.push_back({r, r.xMax(), r.yMax()});
    masks_.push_back(camera->cullingMask());
  }
  for (size_t slot : enabled_) {
    Seen& seen = seen_[slot];
    if (seen.from != Renderer::BoundsFrom::Anything) {
      for (size_t i = 0; i < views_.size(); ++i) {
        if (!(masks_[i] & seen.layerBit)) continue;
        // Asked where a sprite's bounds would ask it (it may scan the library): a new library
        // finds other sprites.
        if (seen.from == Renderer::BoundsFrom::Sprites && !spritesChecked_) CheckSprites();
        if (!seen.known) Bound(slot);
        // Bounds::Intersects2D, each side worked out once.
        const View& v = views_[i];
        if (seen.xMin <= v.xMax && v.rect.x <= seen.xMax && seen.yMin <= v.yMax && v.rect.y <= seen.yMax) {
          seen.frame = frame_;
          break;
        }
      }
      continue;
    }
    Renderer* r = listed_[slot].renderer;
    if (r->screenSpace()) {
      seen.frame = frame_;
      continue;
    }
    bool bounded = false;
    Bounds bounds;
    for (size_t i = 0; i < cameras_.size(); ++i) {
      if (!MayDraw(*cameras_[i], *r)) continue;
      if (!bounded) {
        bounds = r->bounds();
        bounded = true;
      }
      if (bounds.Intersects2D(views_[i].rect)) {
        seen.frame = frame_;
        break;
      }
    }
  }
}

void RenderSystem::Bound(size_t slot) {
  Seen& seen = seen_[slot];
  Listed& l = listed_[slot];
  Renderer* r = l.renderer;
  // A renderer that only moved keeps its rectangle: the world bounds come out as bounds() gives
  // them (RectBounds of the same rectangle and pose).
  if (!l.rectKnown) {
    l.rect = r->BoundsRect(l.lo, l.hi);
    l.rectKnown = true;
  }
  // Its object's transform read through the entry: the renderer itself is left untouched.
  Transform& t = l.object->transform();
  Bounds b = l.rect ? LocalRectBounds(t, l.lo, l.hi) : r->bounds();
  seen.xMin = b.center.x - b.extents.x;
  seen.xMax = b.center.x + b.extents.x;
  seen.yMin = b.center.y - b.extents.y;
  seen.yMax = b.center.y + b.extents.y;
  seen.known = true;
  t.ListenAgain();
}

void RenderSystem::DrawCamera(const Camera& camera, float dt) {
  Cull(camera, true);
  std::sort(sorted_.begin(), sorted_.end(), DrawsBefore<Entry, Entry>);
  // Pictures not loaded yet decode on the background threads while the first ones are drawn (the
  // drawing takes over any that no thread has begun); those just out of view get ready for when
  // they come in, rather than stalling the frame that first shows them.
  for (const Entry& e : sorted_) e.renderer->Prefetch();
  for (Renderer* r : nearby_) r->Prefetch();
  RenderContext context{*backend_, &camera, camera.TargetViewport(), camera.WorldToTargetPixels(), dt};
  backend_->PushClip(context.viewport);
  if (camera.clearFlags() == CameraClearFlags::SolidColor) backend_->Clear(camera.backgroundColor());
  for (const Entry& e : sorted_) DrawEntry(e, context);
  backend_->PopClip();
  drawn_ += static_cast<int>(sorted_.size());
  ++camerasDrawn_;
}

void RenderSystem::DrawEntry(const Entry& e, RenderContext& context) {
  if (listener_) listener_(*e.renderer, context.camera);
  e.renderer->Draw(context);
}

bool RenderSystem::DrawsOrLater(Component& owner, LaterWork later) {
  const World* world = World::CurrentOrNull();
  if (drawing_ == Drawing::EveryFrame || asked_ || (world && world->quitRequested())) return true;
  later_.emplace_back(&owner, later);
  return false;
}

void RenderSystem::OnDraw() {
  World* world = World::CurrentOrNull();
  if (!world) return;
  ++frame_;
  drawn_ = 0;
  camerasDrawn_ = 0;
  drawingFrame_ = drawing_ == Drawing::EveryFrame || asked_ || world->quitRequested();
  asked_ = false;
  if (drawingFrame_)
    for (const auto& [owner, later] : later_)
      if (Component* c = owner.get()) later(*c);
  later_.clear();
  Gather(*world, drawingFrame_);
  if (!drawingFrame_) {
    // Only what is seen: screen-space renderers always are.
    See();
    UpdateVisibility();
    return;
  }
  float dt = world->time().deltaTime;
  backend_->BeginFrame();
  toPresent_ = true;
  for (const Camera* camera : cameras_) DrawCamera(*camera, dt);

  sorted_.clear();
  for (const Entry& e : renderers_)
    if (e.renderer->screenSpace()) {
      seen_[e.slot].frame = frame_;
      sorted_.push_back(e);
    }
  std::sort(sorted_.begin(), sorted_.end(), DrawsBefore<Entry, Entry>);
  Rect screen{0, 0, static_cast<float>(backend_->width()), static_cast<float>(backend_->height())};
  RenderContext context{*backend_, nullptr, screen, Affine2{}, dt};
  for (const Entry& e : sorted_) DrawEntry(e, context);
  drawn_ += static_cast<int>(sorted_.size());
  UpdateVisibility();
}


void RenderSystem::UpdateVisibility() {
  // Hooks run after drawing, so whatever they change takes effect from the next frame.
  // While the renderers seen are those of the last frame, in the same order, the list stays
  // (compared by their places in the listing while no listed one moved).
  bool same = !slotsMoved_;
  size_t seenCount = 0;
  for (size_t slot : enabled_) {
    Seen& l = seen_[slot];
    bool seen = l.frame == frame_;
    if (seen) {
      same = same && seenCount < visibleSlots_.size() && visibleSlots_[seenCount] == slot;
      ++seenCount;
    }
    if (seen != l.visible) {
      l.visible = seen;
      Renderer* r = listed_[slot].renderer;
      r->visible_ = seen;
      changed_.emplace_back(r);
    }
  }
  same = same && seenCount == visibleSlots_.size();
  if (!same) {
    // Every renderer of the last list was seen again when it stays, so none of them went out.
    // While no place moved, every renderer listed is alive or its entry emptied (not visible).
    if (slotsMoved_) {
      for (const auto& ref : movedVisible_) {
        auto* r = static_cast<Renderer*>(ref.get());
        if (!r || !r->visible_) continue;
        size_t slot = SlotOf(*r);
        Seen* l = slot < seen_.size() ? &seen_[slot] : nullptr;
        if (l && l->frame == frame_) continue;
        r->visible_ = false;
        if (l) l->visible = false;
        changed_.emplace_back(r);
      }
      movedVisible_.clear();
    } else {
      for (size_t slot : visibleSlots_) {
        Seen& l = seen_[slot];
        if (!l.visible || l.frame == frame_) continue;
        l.visible = false;
        Renderer* r = listed_[slot].renderer;
        r->visible_ = false;
        changed_.emplace_back(r);
      }
    }
    visibleSlots_.clear();
    for (size_t slot : enabled_)
      if (seen_[slot].frame == frame_) visibleSlots_.push_back(slot);
    slotsMoved_ = false;
  }
  for (const Ref<Renderer>& ref : changed_) {
    Renderer* r = ref.get();
    if (!r) continue;
    bool visible = r->visible_;
    targets_.clear();
    for (const auto& c : r->object().components()) targets_.emplace_back(c.get());
    for (const auto& t : targets_) {
      Component* c = t.get();
      if (!c || c->destroying()) continue;
      if (visible) c->OnVisible();
      else c->OnInvisible();
    }
  }
  targets_.clear();
  changed_.clear();
}

void RenderSystem::OnEndFrame() {
  if (toPresent_) backend_->EndFrame();
  toPresent_ = false;
}

}  // namespace engine
