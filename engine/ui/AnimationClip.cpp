/*
 * Turns JSON clips into curves and events, samples them at a time and writes the results to the
 * objects under a root. Parse checks the data strictly, and Load reaches it through one shared
 * cache. AnimationPose stands between clip and objects: it holds one value per path and property,
 * filled by Sample or Capture, mixed by BlendTowards and written by Apply. Curves hold their end
 * values outside their keys, so looping happens only if the caller passes the time through
 * WrapTime first.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/legacy/Widget.h"

namespace engine {
namespace {

using Property = AnimationClip::Property;

// The size limits the list a key may give, and is also the number of parts a single number fills,
// except for a colour.
struct PropertyName {
  const char* name;
  Property property;
  int size;  // numbers it takes at most
};
constexpr PropertyName kProperties[] = {
    {"position", Property::Position, 3}, {"scale", Property::Scale, 3},       {"rotation", Property::Rotation, 1},
    {"alpha", Property::Alpha, 1},       {"color", Property::Color, 4},       {"active", Property::Active, 1},
    {"fillAmount", Property::FillAmount, 1}, {"sizeDelta", Property::SizeDelta, 2},
};

// The cache is built on first use, so it does not depend on the order in which static objects of
// other files are set up.
ContentCache<AnimationClip>& Clips() {
  static ContentCache<AnimationClip> cache;
  return cache;
}

// The count records how many parts the key gave, and Write leaves the others alone: a position of
// [1, 2] has count 2 and keeps the object's z.
AnimatedValue ReadValue(const Json& j, const PropertyName& p, ReadContext& ctx) {
  AnimatedValue v;
  if (p.property == Property::Active) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    v.v[0] = j.get<bool>() ? 1.0f : 0.0f;
    v.count = 1;
  } else if (j.is_number()) {
    // A lone number for a colour stays at count 1, which is how Write knows to make a grey and
    // keep the alpha.
    float x = engine::ReadFloat(j, ctx);
    // One number for a vector property sets every part ("scale": 2 is 2 × 2 × 2).
    v.count = p.property == Property::Color ? 1 : p.size;
    for (int i = 0; i < v.count; ++i) v.v[i] = x;
  } else if (j.is_array()) {
    // The length is checked before the loop because the loop indexes the value's fixed parts by
    // it.
    if (j.empty() || static_cast<int>(j.size()) > p.size)
      ctx.Fail("expected 1 to " + std::to_string(p.size) + " numbers for \"" + p.name + "\"");
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) ctx.Fail("expected numbers");
      v.v[i] = engine::ReadFloat(j[i], ctx);
    }
    v.count = static_cast<int>(j.size());
  } else {
    ctx.Fail("expected a number or a list of numbers");
  }
  return v;
}

const Json& Member(const Json& j, const char* key, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) ctx.Fail(std::string("missing \"") + key + "\"");
  return *it;
}

// Unknown keys are refused, so a misspelt optional key such as "eases" is reported instead of
// silently leaving the default.
void CheckKeys(const Json& j, std::initializer_list<const char*> keys, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) ctx.Fail("unknown key \"" + it.key() + "\"");
  }
}

// An empty path means the root itself. A path that leads nowhere gives nullptr, and the pose
// methods skip that value.
SceneObject* Target(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().Find(path);
  return t ? &t->object() : nullptr;
}

// --- Reading and writing the properties of an object ---

AnimatedValue Read(SceneObject& o, Property p) {
  AnimatedValue v;
  auto set = [&v](std::initializer_list<float> values) {
    for (float x : values) v.v[v.count++] = x;
  };
  // An object without the needed component reads as a neutral value: white, a fill of 1 or a size
  // of 0. With a RectTransform, x and y of the position are the anchored ones while z stays the
  // local one.
  auto* rect = RectTransform::Of(&o.transform());
  auto* graphic = o.GetComponent<Graphic>();
  auto* widget = o.GetComponent<legacy::Widget>();
  switch (p) {
    case Property::Position:
      if (rect) set({rect->anchoredPosition().x, rect->anchoredPosition().y, rect->localPosition().z});
      else set({o.transform().localPosition().x, o.transform().localPosition().y, o.transform().localPosition().z});
      break;
    case Property::Scale: set({o.transform().localScale().x, o.transform().localScale().y, o.transform().localScale().z}); break;
    case Property::Rotation: set({o.transform().localRotation()}); break;
    case Property::Alpha: set({ObjectAlpha(o)}); break;
    case Property::Color: {
      Color c = graphic ? graphic->color : widget ? widget->color : Color::White();
      set({c.r, c.g, c.b, c.a});
      break;
    }
    case Property::Active: set({o.activeSelf() ? 1.0f : 0.0f}); break;
    case Property::FillAmount: {
      auto* image = o.GetComponent<UiImage>();
      set({image ? image->fillAmount : 1.0f});
      break;
    }
    case Property::SizeDelta:
      if (rect) set({rect->sizeDelta().x, rect->sizeDelta().y});
      else set({0, 0});
      break;
  }
  return v;
}

// Starts from the object's present value and lays the given parts over it, so a partial value
// changes only what it names: a scale of (1, 1, 1) with the list [2] becomes (2, 1, 1).
void Write(SceneObject& o, Property p, const AnimatedValue& value) {
  AnimatedValue v = Read(o, p);
  for (int i = 0; i < value.count && i < v.count; ++i) v.v[i] = value.v[i];
  if (p == Property::Color && value.count == 1) v.v[1] = v.v[2] = v.v[0];  // one number: a grey
  Transform& t = o.transform();
  auto* rect = RectTransform::Of(&t);
  switch (p) {
    case Property::Position:
      if (rect) {
        // Transform setters are called only on a difference, so a pose that stays the same can be
        // applied in every frame without setting them again.
        if (rect->anchoredPosition() != Vector2{v.v[0], v.v[1]}) rect->SetAnchoredPosition({v.v[0], v.v[1]});
        if (rect->localPosition().z != v.v[2]) rect->SetLocalPosition({rect->localPosition().xy(), v.v[2]});
      } else if (t.localPosition() != Vector3{v.v[0], v.v[1], v.v[2]}) {
        t.SetLocalPosition({v.v[0], v.v[1], v.v[2]});
      }
      break;
    case Property::Scale:
      if (t.localScale() != Vector3{v.v[0], v.v[1], v.v[2]}) t.SetLocalScale({v.v[0], v.v[1], v.v[2]});
      break;
    case Property::Rotation:
      if (t.localRotation() != v.v[0]) t.SetLocalRotation(v.v[0]);
      break;
    case Property::Alpha: SetObjectAlpha(o, v.v[0]); break;
    case Property::Color: {
      Color c{v.v[0], v.v[1], v.v[2], v.v[3]};
      // Every Graphic on the object gets the colour, although Read takes it from a single one.
      for (Graphic* g : o.GetComponents<Graphic>()) g->color = c;
      if (auto* widget = o.GetComponent<legacy::Widget>()) widget->color = c;
      break;
    }
    case Property::Active: {
      // A blend can leave a fraction between off (0) and on (1); the object switches at the half,
      // so 0.5 is already on.
      bool active = v.v[0] >= 0.5f;
      if (o.activeSelf() != active) o.SetActive(active);
      break;
    }
    case Property::FillAmount:
      if (auto* image = o.GetComponent<UiImage>()) image->SetFillAmount(v.v[0]);
      break;
    case Property::SizeDelta:
      if (rect && rect->sizeDelta() != Vector2{v.v[0], v.v[1]}) rect->SetSizeDelta({v.v[0], v.v[1]});
      break;
  }
}

}  // namespace

// The order of the tests must match SetObjectAlpha, or a captured alpha would come from one
// component and be written to another. An object with none of them counts as opaque.
float ObjectAlpha(const SceneObject& o) {
  if (const auto* panel = o.GetComponent<legacy::Panel>()) return panel->alpha;
  if (const auto* group = o.GetComponent<CanvasGroup>()) return group->alpha;
  if (const auto* graphic = o.GetComponent<Graphic>()) return graphic->color.a;
  if (const auto* widget = o.GetComponent<legacy::Widget>()) return widget->alpha();
  return 1;
}

// A panel or a group takes the alpha alone, leaving the object's own graphics unchanged; without
// either, all its graphics and widgets get it.
void SetObjectAlpha(SceneObject& o, float alpha) {
  if (auto* panel = o.GetComponent<legacy::Panel>()) {
    panel->alpha = alpha;
  } else if (auto* group = o.GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
  } else {
    for (Graphic* g : o.GetComponents<Graphic>()) g->color.a = alpha;
    for (legacy::Widget* w : o.GetComponents<legacy::Widget>()) w->SetAlpha(alpha);
  }
}

// The result has as many parts as b, and parts that a lacks are taken from b unblended: from [0]
// to [1, 2] at 0.25 gives [0.25, 2].
AnimatedValue AnimatedValue::Lerp(const AnimatedValue& a, const AnimatedValue& b, float t) {
  AnimatedValue out = b;
  for (int i = 0; i < b.count && i < a.count; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return out;
}

AnimatedValue AnimationClip::Curve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above guarantee a key on both sides of the time, so next is neither the first
  // key nor the end. The search needs keys in time order, which Parse enforces. With keys at 0, 1
  // and 3, a time of 1.5 lies between 1 and 3, at t = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1;
  // On and off have nothing between them, so the ease named by the curve is ignored here.
  Ease e = property == Property::Active ? Ease::Constant : ease;
  return AnimatedValue::Lerp(a.value, b.value, Evaluate(e, t));
}

float AnimationClip::WrapTime(float time) const {
  // A clip without length has only time 0, and the divisions below need a length above 0.
  if (length_ <= 0) return 0;
  switch (wrapMode_) {
    case WrapMode::Loop: {
      // fmod keeps the sign of the time, so backward play needs the shift: with length 2, -0.5
      // becomes 1.5.
      float t = std::fmod(time, length_);
      return t < 0 ? t + length_ : t;
    }
    case WrapMode::PingPong: {
      // One round is there and back, twice the length: with length 2, a time of 3 is on the way
      // back, at 1.
      float t = std::fmod(std::fabs(time), 2 * length_);
      return t > length_ ? 2 * length_ - t : t;
    }
    default: return Mathf::Clamp(time, 0, length_);
  }
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& json, const std::string& name, const std::string& file) {
  ReadContext ctx;
  ctx.file = file;
  CheckKeys(json, {"length", "wrapMode", "curves", "events"}, ctx);
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = name;
  float last = 0;
  if (auto c = json.find("curves"); c != json.end()) {
    if (!c->is_array()) ctx.Fail("\"curves\" must be a list");
    for (size_t i = 0; i < c->size(); ++i) {
      const Json& cj = (*c)[i];
      ctx.place = {"curves[" + std::to_string(i) + "]"};
      CheckKeys(cj, {"path", "property", "ease", "keys"}, ctx);
      Curve curve;
      if (auto p = cj.find("path"); p != cj.end()) {
        if (!p->is_string()) ctx.Fail("\"path\" must be a text");
        curve.path = p->get<std::string>();
      }
      const Json& prop = Member(cj, "property", ctx);
      const PropertyName* found = nullptr;
      for (const auto& p : kProperties)
        if (prop.is_string() && prop.get<std::string>() == p.name) found = &p;
      if (!found) ctx.Fail("no property " + prop.dump());
      curve.property = found->property;
      if (auto e = cj.find("ease"); e != cj.end()) {
        ctx.place.emplace_back("ease");
        engine::ReadValue(*e, curve.ease, ctx);
        ctx.place.pop_back();
      }
      const Json& keys = Member(cj, "keys", ctx);
      if (!keys.is_array() || keys.empty()) ctx.Fail("\"keys\" must be a list of at least one key");
      for (size_t k = 0; k < keys.size(); ++k) {
        // Drops the previous key's place and keeps the curve's.
        ctx.place.resize(1);
        ctx.place.push_back("keys[" + std::to_string(k) + "]");
        CheckKeys(keys[k], {"time", "value"}, ctx);
        Key key;
        const Json& t = Member(keys[k], "time", ctx);
        if (!t.is_number() || engine::ReadFloat(t, ctx) < 0) ctx.Fail("\"time\" must be a number from 0 up");
        key.time = engine::ReadFloat(t, ctx);
        // Equal times are allowed and make a jump: between other keys, the later of two keys at
        // 0.5 holds from 0.5 on.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) ctx.Fail("keys must come in time order");
        key.value = ReadValue(Member(keys[k], "value", ctx), *found, ctx);
        last = std::max(last, key.time);
        curve.keys.push_back(key);
      }
      clip->curves_.push_back(std::move(curve));
    }
  }
  ctx.place.clear();
  if (auto e = json.find("events"); e != json.end()) {
    if (!e->is_array()) ctx.Fail("\"events\" must be a list");
    for (size_t i = 0; i < e->size(); ++i) {
      ctx.place = {"events[" + std::to_string(i) + "]"};
      ClipEvent event;
      ReadFields((*e)[i], event, ctx);
      clip->events_.push_back(std::move(event));
    }
  }
  ctx.place.clear();
  // The latest key of all curves sets the length unless "length" is given. A longer one rests on
  // the last values: keys up to 0.5 with length 2 hold for 1.5. A shorter one cuts off the keys
  // after it.
  clip->length_ = last;
  if (auto l = json.find("length"); l != json.end()) {
    if (!l->is_number() || engine::ReadFloat(*l, ctx) < 0) ctx.Fail("\"length\" must be a number from 0 up");
    clip->length_ = engine::ReadFloat(*l, ctx);
  }
  if (auto w = json.find("wrapMode"); w != json.end()) {
    ctx.place = {"wrapMode"};
    engine::ReadValue(*w, clip->wrapMode_, ctx);
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& name) {
  return Clips().Get("animations", name, &AnimationClip::Parse);
}

// Clips still held through a shared pointer stay alive and unchanged; only the cache lets go of
// them.
void AnimationClip::ClearCache() { Clips().Clear(); }

// Earlier slots are overwritten or kept, never cleared, so sampling several clips into one pose
// adds them up, the later clip winning where both set a property.
void AnimationPose::Sample(const AnimationClip& clip, float time) {
  for (const auto& curve : clip.curves()) values_[{curve.path, curve.property}] = curve.Sample(time);
}

// Slots already filled are left alone, so a second capture keeps the values from before the
// animation began to change them.
void AnimationPose::Capture(const AnimationClip& clip, SceneObject& root) {
  for (const auto& curve : clip.curves()) {
    Slot slot{curve.path, curve.property};
    if (values_.count(slot)) continue;
    if (SceneObject* o = Target(root, curve.path)) values_[slot] = Read(*o, curve.property);
  }
}

// A slot that only one pose has blends with the base instead: an alpha of 1 here, absent from the
// other pose and 0.5 in the base, becomes 0.75 at t = 0.5. A slot missing from the base too keeps
// its value.
void AnimationPose::BlendTowards(const AnimationPose& other, float t, const AnimationPose& base) {
  auto from = [&base](const Slot& slot, const AnimatedValue& fallback) {
    auto it = base.values_.find(slot);
    return it != base.values_.end() ? it->second : fallback;
  };
  for (auto& [slot, value] : values_) {
    auto it = other.values_.find(slot);
    value = AnimatedValue::Lerp(value, it != other.values_.end() ? it->second : from(slot, value), t);
  }
  // Only slots still missing are added, so none of those handled above is blended twice.
  for (const auto& [slot, value] : other.values_)
    if (!values_.count(slot)) values_[slot] = AnimatedValue::Lerp(from(slot, value), value, t);
}

void AnimationPose::Apply(SceneObject& root) const {
  for (const auto& [slot, value] : values_)
    if (SceneObject* o = Target(root, slot.first)) Write(*o, slot.second, value);
}

// The range leaves out its start and includes its end, so adjoining frames do not fire an event
// twice: one at 0.5 fires for 0.4 to 0.5 and not for 0.5 to 0.6.
void FireClipEvents(const AnimationClip& clip, float from, float to, SceneObject& target) {
  for (const auto& e : clip.events())
    if (e.time > from && e.time <= to) {
      std::any argument = e.argument.empty() ? std::any() : std::any(e.argument);
      target.SendMessage(e.message, argument);
    }
}

}  // namespace engine
