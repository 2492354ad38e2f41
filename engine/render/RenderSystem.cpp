#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/ComponentKinds.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SortingLayers.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Of(World& world) { return world.GetOrAddSystem<RenderSystem>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::ListObject(SceneObject& object) {
  for (const auto& c : object.components()) {
    Component* component = c.get();
    if (auto* camera = ComponentKinds::Cast<Camera>(component)) {
      listed_.push_back({component, component, camera, nullptr});
    } else if (auto* renderer = ComponentKinds::Cast<Renderer>(component)) {
      listed_.push_back({component, component, nullptr, renderer});
    }
  }
}

void RenderSystem::List(World& world) {
  listed_.clear();
  world.ForEachObject([&](SceneObject& object) { ListObject(object); }, true);
  added_.clear();
  relist_ = false;
  listedWorld_ = &world;
  listedContents_ = world.contentsChanged();
}

void RenderSystem::ListChanges(World& world) {
  std::erase_if(listed_, [](const Listed& l) { return !l.ref.get(); });
  for (const Ref<SceneObject>& ref : added_)
    if (SceneObject* object = ref.get(); object && !object->destroying()) ListObject(*object);
  added_.clear();
  listedContents_ = world.contentsChanged();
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

void RenderSystem::Gather(World& world, bool sorting) {
  // The cameras and renderers are listed as objects come and go (a search of every object only
  // when one comes to an object listed before); a frame reads the flags of those listed, not every
  // component of every object.
  if (listedWorld_ != &world || relist_) List(world);
  else if (listedContents_ != world.contentsChanged()) ListChanges(world);
  cameras_.clear();
  renderers_.clear();
  int index = 0;
  for (const Listed& l : listed_) {
    const SceneObject& object = l.component->object();
    if (object.destroying() || !object.activeInHierarchy()) continue;
    if (!l.component->enabled() || l.component->destroying()) continue;
    if (l.camera) {
      cameras_.push_back(l.camera);
    } else if (sorting) {
      Renderer* renderer = l.renderer;
      renderers_.push_back({renderer, SortingLayers::DrawIndexOf(renderer->sortingLayerName()), renderer->sortingOrder(),
                            renderer->material().renderQueue(), object.transform().position().z, index++});
    } else {
      renderers_.push_back({l.renderer, 0, 0, 0, 0, index++});
    }
  }
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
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
      e.renderer->seenFrame_ = frame_;
      sorted_.push_back(e);
    } else if (nearby && bounds.Intersects2D(around)) {
      nearby_.push_back(e.renderer);
    }
  }
}

void RenderSystem::See() {
  // As Cull for each camera in turn, without the lists: a renderer once seen is not tested again,
  // and its bounds are asked at most once (nothing is drawn in between to move them).
  views_.clear();
  for (const Camera* camera : cameras_) views_.push_back(camera->worldRect());
  for (const Entry& e : renderers_) {
    Renderer* r = e.renderer;
    if (r->screenSpace()) {
      r->seenFrame_ = frame_;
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
      if (bounds.Intersects2D(views_[i])) {
        r->seenFrame_ = frame_;
        break;
      }
    }
  }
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
      e.renderer->seenFrame_ = frame_;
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
  // While the renderers seen are those of the last frame, in the same order, the list stays.
  bool same = true;
  size_t seenCount = 0;
  for (const Entry& e : renderers_) {
    Renderer* r = e.renderer;
    bool seen = r->seenFrame_ == frame_;
    if (seen) {
      same = same && seenCount < visible_.size() && visible_[seenCount].get() == r;
      ++seenCount;
    }
    if (seen != r->visible_) {
      r->visible_ = seen;
      changed_.emplace_back(r);
    }
  }
  same = same && seenCount == visible_.size();
  if (!same) {
    // Every renderer of the last list was seen again when it stays, so none of them went out.
    for (const auto& ref : visible_) {
      Renderer* r = ref.get();
      if (r && r->visible_ && r->seenFrame_ != frame_) {
        r->visible_ = false;
        changed_.emplace_back(r);
      }
    }
    nowVisible_.clear();
    for (const Entry& e : renderers_)
      if (e.renderer->seenFrame_ == frame_) nowVisible_.emplace_back(e.renderer);
    visible_.swap(nowVisible_);
    nowVisible_.clear();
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
