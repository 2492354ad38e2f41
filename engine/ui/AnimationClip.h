#pragma once
// Animation clips: keyframes of widget and object properties, content under
// content/animations/NAME.json:
//
//   { "length": 0.5,                       // seconds; the last key's time when left out
//     "wrapMode": "Once",                  // Once, Loop, PingPong or ClampForever
//     "curves": [
//       { "path": "", "property": "scale", "ease": "EaseOut",
//         "keys": [ { "time": 0, "value": [0.8, 0.8] }, { "time": 0.5, "value": [1, 1] } ] },
//       { "path": "Glow", "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] },
//       { "path": "Panel", "property": "active", "keys": [ { "time": 0.5, "value": false } ] } ],
//     "events": [ { "time": 0.5, "message": "OnShown" } ] }
//
// A curve's path names an object below the animated one ("" is the object itself). Properties:
// "position" (the anchored position of a widget, the local position otherwise), "scale",
// "rotation" (degrees), "alpha" (a canvas group's, else the graphics' colour alpha, else an older
// toolkit widget's), "color", "active", "fillAmount", "sizeDelta". Values are a number or a list
// of numbers (true or false for "active"); between keys the curve eases as it says (Linear by
// default; "active" always steps). Events send their message to the animated object when the
// time passes them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ContentFields.h"
#include "engine/core/Fields.h"
#include "engine/ui/Easing.h"

namespace engine {

class SceneObject;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

/// The value of one property: up to four numbers.
struct AnimatedValue {
  float v[4] = {0, 0, 0, 0};
  int count = 0;
  static AnimatedValue Lerp(const AnimatedValue& a, const AnimatedValue& b, float t);
};

class AnimationClip {
 public:
  enum class Property { Position, Scale, Rotation, Alpha, Color, Active, FillAmount, SizeDelta };

  struct Key {
    float time = 0;
    AnimatedValue value;
  };
  struct Curve {
    std::string path;
    Property property = Property::Position;
    Ease ease = Ease::Linear;
    std::vector<Key> keys;
    AnimatedValue Sample(float time) const;
  };
  struct ClipEvent {
    float time = 0;
    std::string message;
    std::string argument;
    template <class V>
    void Fields(V& v) {
      v("time", time);
      v("message", message);
      v("argument", argument);
    }
  };

  /// A clip of the content by name, loaded once; nullptr (and one error line) when it is missing
  /// or malformed.
  static std::shared_ptr<const AnimationClip> Load(const std::string& name);
  /// Reads a clip from JSON (errors are ContentErrors naming `file` and the place).
  static std::shared_ptr<AnimationClip> Parse(const Json& json, const std::string& name, const std::string& file);
  /// Forgets the loaded clips (the content changed; tests).
  static void ClearCache();

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  WrapMode wrapMode() const { return wrapMode_; }
  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<ClipEvent>& events() const { return events_; }

  /// The clip's time for a playing time, by its wrap mode.
  float WrapTime(float time) const;

 private:
  std::string name_;
  float length_ = 0;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<Curve> curves_;
  std::vector<ClipEvent> events_;
};

/// The sampled values of clips on an object tree, blended and then written.
class AnimationPose {
 public:
  /// Adds the clip's values at a clip time (already wrapped).
  void Sample(const AnimationClip& clip, float time);
  /// Adds the present values of the objects for every property the clip animates.
  void Capture(const AnimationClip& clip, SceneObject& root);
  /// Blends towards another pose: t = 0 keeps this one, 1 takes the other. A property only one
  /// pose has blends with its value in `base` (what it was when the blend began).
  void BlendTowards(const AnimationPose& other, float t, const AnimationPose& base);
  /// Writes the values to the objects below `root`.
  void Apply(SceneObject& root) const;
  bool empty() const { return values_.empty(); }

 private:
  using Slot = std::pair<std::string, AnimationClip::Property>;
  std::map<Slot, AnimatedValue> values_;
};

/// The alpha that animations and tweens fade on an object: an older-toolkit panel's, else a canvas
/// group's, else its graphics' colour alpha, else an older-toolkit widget's (1 when it has none).
float ObjectAlpha(const SceneObject& object);
void SetObjectAlpha(SceneObject& object, float alpha);

/// Sends the messages of the clip's events whose times lie in (from, to] (clip time, forwards).
void FireClipEvents(const AnimationClip& clip, float from, float to, SceneObject& target);

}  // namespace engine

ENGINE_ENUM(engine::WrapMode, Once, Loop, PingPong, ClampForever);
ENGINE_ENUM(engine::AnimationClip::Property, Position, Scale, Rotation, Alpha, Color, Active, FillAmount, SizeDelta);
