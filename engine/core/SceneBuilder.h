#pragma once
// Builds scene objects from content: scenes (content/scenes/NAME.json: {"objects": [...]}) and
// templates (content/templates/NAME.json: one object), and copies live objects.
//
// An object:
//   { "name": "Button", "tag": "Untagged", "layer": "Default", "active": true,
//     "template": "OtherTemplate",            // start from a template, then apply what follows
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//     "rect": { ... },                         // a rectangle transform (widgets) with its fields
//     "components": [ { "type": "Button", "field": value, ... } ],
//     "children": [ ... ] }
// A reference field names another object of the same file by path ("Canvas/Panel/Ok") or by name.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ContentFields.h"
#include "engine/core/World.h"

namespace engine {

class SceneBuilder {
 public:
  explicit SceneBuilder(World& world) : world_(world) {}

  static bool SceneExists(std::string_view name);
  /// The scene file parsed; nothing (and an error in the log) when it is missing or malformed.
  std::optional<Json> ParseScene(const std::string& name);
  /// Builds the parsed scene's objects into a scene; false (error logged, objects removed) on failure.
  bool BuildScene(const Json& scene, int sceneId, std::vector<SceneObject*>& roots);
  /// Builds a template's tree (not yet awake); nullptr with an error in the log on failure.
  SceneObject* BuildTemplate(const std::string& name, Transform* parent);
  /// Copies a live tree (not yet awake).
  SceneObject* CloneTree(const SceneObject& original, Transform* parent);

  /// Forgets the templates read so far, so the next build reads their files again.
  static void ClearTemplateCache();
  /// How deep objects may sit inside one another, templates included.
  static constexpr int kMaxNesting = 128;
  /// Reads JSON text, turning parse errors into ContentErrors with line and column (and any other
  /// error of the JSON reader, such as a number too large for a double, into a ContentError).
  static Json ParseJson(const std::string& text, const std::string& file);

 private:
  struct FileScope {
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> all;
    SceneObject* Resolve(const std::string& path) const;
  };

  SceneObject* BuildObject(const Json& j, Transform* parent, ReadContext& ctx, FileScope& scope, int depth);
  SceneObject* BuildTemplateTree(const std::string& name, Transform* parent, int depth);
  void ApplyComponents(SceneObject& object, const Json& list, ReadContext& ctx);
  SceneObject* CloneObject(const SceneObject& o, Transform* parent, CloneContext& ctx,
                           std::vector<std::pair<const Component*, Component*>>& copies);
  void Discard(SceneObject* root);

  World& world_;
  int nesting_ = 0;  // objects being built, one inside the other (templates included)
};

}  // namespace engine
