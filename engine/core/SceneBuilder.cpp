/*
 * Turns JSON content into live scene objects and copies existing object trees. Scenes and
 * templates both go through BuildObject, which makes an object or takes one from a template,
 * applies the keys and recurses into the children. Assignments put off in ctx.pending run after
 * the tree is built, when FileScope can find objects that come later in the file. Content errors
 * travel as ContentError up to ParseScene, BuildScene or BuildTemplate, which log them and report
 * failure by their result. Cloning has two rounds as well: CloneObject makes the objects and
 * components, then CloneTree copies the fields.
 */
#include "engine/core/SceneBuilder.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// The depth counts templates within templates, not children. It makes a template that names itself
// end in an error instead of recursing without end.
constexpr int kMaxTemplateDepth = 16;

// Parsed templates by file path; a template is read once per run.
std::map<std::string, Json>& TemplateCache() {
  static std::map<std::string, Json> cache;
  return cache;
}

// The parsed templates by name for the content root in hand, with the file name messages show:
// working a name's path and that file name out again took longer than building a small template
// (the pool's splashes, the race's labels). Only templates that were read are listed, so a name
// that failed is tried again; another root starts the list anew.
struct TemplateName {
  // Points into TemplateCache. Entries of a std::map do not move when others are added, so the
  // pointer holds until that cache is cleared.
  const Json* json;
  std::string file;
};
struct TemplateIndex {
  std::string root;
  std::unordered_map<std::string, TemplateName> byName;
};
TemplateIndex& TemplatesByName() {
  static TemplateIndex index;
  return index;
}

// The file's name as messages show it, from the content folder's parent. Lexical (content paths
// start with the root), since every template built asks for it.
std::string Relative(const std::filesystem::path& path) {
  // With the root at /game/content, the file /game/content/scenes/menu.json shows as
  // content/scenes/menu.json. Without a parent folder or a relative form, the full path is shown.
  std::filesystem::path base = Content::root().parent_path();
  if (base.empty()) return path.string();
  std::filesystem::path rel = path.lexically_relative(base);
  return rel.empty() ? path.string() : rel.string();
}

}  // namespace

Json SceneBuilder::ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    size_t offset = std::min<size_t>(e.byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < offset; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // Cuts the library's bracketed prefix. That prefix spells parse_error with an underscore, so
    // the search finds the readable part behind it.
    if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
    throw ContentError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": malformed JSON (" + what + ")");
  } catch (const Json::exception& e) {
    throw ContentError(file + ": not readable JSON (" + std::string(e.what()) + ")");
  }
}

void SceneBuilder::ClearTemplateCache() {
  // Both go together: the names point into the cache, and an index left behind would hold pointers
  // to freed JSON.
  TemplatesByName().byName.clear();
  TemplateCache().clear();
}

bool SceneBuilder::SceneExists(std::string_view name) { return Content::Exists("scenes", name, ".json"); }

std::optional<Json> SceneBuilder::ParseScene(const std::string& name) {
  auto path = Content::Path("scenes", name, ".json");
  if (!path) {
    Log::Error("scene \"" + name + "\": not a scene name");
    return std::nullopt;
  }
  auto text = Content::ReadFile(*path);
  if (!text) {
    Log::Error("scene \"" + name + "\": no file " + Relative(*path));
    return std::nullopt;
  }
  try {
    Json j = ParseJson(*text, Relative(*path));
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
      throw ContentError(Relative(*path) + ": expected an object with a list \"objects\"");
    // Carries the file name along to BuildScene, which uses it in messages and exempts this key
    // from its check for unknown keys.
    j["__file"] = Relative(*path);
    return j;
  } catch (const ContentError& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}

// Tries the most exact reading first. "Menu/Panel/Title" means a root named Menu and "Panel/Title"
// below it; if that root has no such child, the search goes on with the next root of the same
// name. After that the whole path is tried below each root, and a name without a slash is looked
// up among the objects in build order. Null means nothing matched.
SceneObject* SceneBuilder::FileScope::Resolve(const std::string& path) const {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->object();
  }
  // A path relative to a template's root, or a bare name anywhere in the file.
  for (SceneObject* root : roots)
    if (Transform* t = root->transform().Find(path)) return &t->object();
  if (slash == std::string::npos)
    for (SceneObject* o : all)
      if (o->name() == path) return o;
  return nullptr;
}

bool SceneBuilder::BuildScene(const Json& scene, int sceneId, std::vector<SceneObject*>& roots) {
  ReadContext ctx;
  ctx.file = scene.value("__file", std::string("scene"));
  FileScope scope;
  ctx.resolve = [&scope](const std::string& path) { return scope.Resolve(path); };
  try {
    for (auto it = scene.begin(); it != scene.end(); ++it)
      if (it.key() != "objects" && it.key() != "__file") ctx.Fail("unknown key \"" + it.key() + "\"");
    // Needs the key to be there, which ParseScene has checked: indexing a const JSON object with a
    // missing key is undefined.
    const Json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      ctx.place.push_back("objects[" + std::to_string(i) + "]");
      SceneObject* root = BuildObject(objects[i], nullptr, ctx, scope, 0);
      root->SetSceneId(sceneId);
      // Added only once the whole root is built, so the discard in the catch below sees finished
      // roots only.
      scope.roots.push_back(root);
      ctx.place.pop_back();
    }
    // Runs after the last root is built, so an object may refer to one further down in the file.
    for (auto& assign : ctx.pending) assign();
  } catch (const ContentError& e) {
    Log::Error(e.what());
    for (SceneObject* root : scope.roots) Discard(root);
    return false;
  }
  // The caller's list is written only on success; after an error it is as it was.
  roots = scope.roots;
  return true;
}

// The outer entry, which logs an error and gives null. BuildObject calls BuildTemplateTree
// directly instead, so that an error in a nested template reaches it and fails the build around
// it.
SceneObject* SceneBuilder::BuildTemplate(const std::string& name, Transform* parent) {
  try {
    return BuildTemplateTree(name, parent, 0);
  } catch (const ContentError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

SceneObject* SceneBuilder::BuildTemplateTree(const std::string& name, Transform* parent, int depth) {
  if (depth > kMaxTemplateDepth) throw ContentError("template \"" + name + "\": templates nest too deep");
  TemplateIndex& index = TemplatesByName();
  // A new content root clears only the names. The parsed files are kept under their full paths, so
  // going back to an earlier root finds them without reading again.
  if (index.root != Content::root().native()) {
    index.byName.clear();
    index.root = Content::root().native();
  }
  auto named = index.byName.find(name);
  if (named == index.byName.end()) {
    auto path = Content::Path("templates", name, ".json");
    if (!path) throw ContentError("template \"" + name + "\": not a template name");
    std::string key = path->string();
    auto& cache = TemplateCache();
    auto cached = cache.find(key);
    if (cached == cache.end()) {
      auto text = Content::ReadFile(*path);
      if (!text) throw ContentError("template \"" + name + "\": no file " + Relative(*path));
      // ParseJson runs before the entry is made, so a malformed file leaves nothing behind in the
      // cache and is read again at the next try.
      cached = cache.emplace(key, ParseJson(*text, Relative(*path))).first;
    }
    named = index.byName.emplace(name, TemplateName{&cached->second, Relative(*path)}).first;
  }
  const Json& json = *named->second.json;
  ReadContext ctx;
  ctx.file = named->second.file;
  // Each template gets a scope of its own, so its paths resolve among its own objects and not in
  // the file that uses it. ctx.resolve refers to this local, which is why the pending assignments
  // must run before the function returns.
  FileScope scope;
  ctx.resolve = [&scope](const std::string& p) { return scope.Resolve(p); };
  SceneObject* root = nullptr;
  try {
    root = BuildObject(json, parent, ctx, scope, depth);
    scope.roots.push_back(root);
    for (auto& assign : ctx.pending) assign();
  } catch (...) {
    if (root) Discard(root);
    throw;
  }
  return root;
}

SceneObject* SceneBuilder::BuildObject(const Json& j, Transform* parent, ReadContext& ctx, FileScope& scope,
                                       int depth) {
  if (!j.is_object()) ctx.Fail("expected an object");
  // Each level is a frame of this function and of those that wake and destroy the tree.
  if (nesting_ >= kMaxNesting) {
    // The place of the innermost object repeats "children[0]" once per level: the outermost
    // object's place and the depth say it once.
    ReadContext outermost = ctx;
    if (outermost.place.size() > 1) outermost.place.resize(1);
    outermost.Fail("objects nest " + std::to_string(nesting_ + 1) + " levels deep below this object, deeper than " +
                   std::to_string(kMaxNesting));
  }
  // Counts down on every way out, exceptions included. Otherwise each failed build would leave the
  // count raised and later builds would reach the limit too early.
  struct Level {
    int& n;
    explicit Level(int& count) : n(++count) {}
    ~Level() { --n; }
  } level(nesting_);
  static const char* kKeys[] = {"name",  "tag",  "layer", "active",     "template", "position",
                                "rotation", "scale", "rect", "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) ctx.Fail("unknown key \"" + it.key() + "\"");
  }
  SceneObject* object = nullptr;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) ctx.Fail("\"template\" must name a template");
    try {
      // The template comes back finished and already under the parent. The keys beside "template"
      // are then applied on top of it, so they override what the template set.
      object = BuildTemplateTree(t->get<std::string>(), parent, depth + 1);
    } catch (const ContentError& e) {
      // Raised again through the outer context, so the error also belongs to the place that uses
      // the template.
      ctx.Fail(e.what());
    }
  } else {
    std::string name = "Object";
    if (auto n = j.find("name"); n != j.end()) {
      if (!n->is_string()) ctx.Fail("\"name\" must be a text");
      name = n->get<std::string>();
    }
    object = &world_.AdoptObject(std::make_unique<SceneObject>(world_, name));
    if (auto r = j.find("rect"); r != j.end()) {
      const ComponentType* rect = ComponentRegistry::Find("RectTransform");
      if (!rect) ctx.Fail("\"rect\" needs the widget toolkit's RectTransform");
      auto made = rect->create();
      std::unique_ptr<Transform> transform(static_cast<Transform*>(made.release()));
      // Comes before SetParent, because the parent link is made on the transform and has to be
      // made on the one that stays.
      object->ReplaceTransform(std::move(transform));
    }
    if (parent) object->transform().SetParent(parent, false);
  }
  // Added before the children are built, so a parent comes before its children when a bare name is
  // looked up. Of a nested template only the root is listed here; its inner objects are in the
  // template's own scope.
  scope.all.push_back(object);
  try {
    // Matters for an object from a template, which still has the template's name at this point.
    if (auto n = j.find("name"); n != j.end() && n->is_string()) object->SetName(n->get<std::string>());
    if (auto t = j.find("tag"); t != j.end()) {
      if (!t->is_string()) ctx.Fail("\"tag\" must be a text");
      object->SetTag(t->get<std::string>());
    }
    if (auto l = j.find("layer"); l != j.end()) {
      if (l->is_number()) {
        auto layer = JsonInteger(*l, 0, Layers::kCount - 1);
        if (!layer) ctx.Fail("\"layer\" must be a layer name or a number from 0 to " + std::to_string(Layers::kCount - 1));
        object->SetLayer(static_cast<int>(*layer));
      } else if (l->is_string()) {
        int layer = Layers::NameToLayer(l->get<std::string>());
        if (layer < 0) ctx.Fail("no layer named \"" + l->get<std::string>() + "\"");
        object->SetLayer(layer);
      } else {
        ctx.Fail("\"layer\" must be a layer name");
      }
    }
    if (auto a = j.find("active"); a != j.end()) {
      if (!a->is_boolean()) ctx.Fail("\"active\" must be true or false");
      object->SetActive(a->get<bool>());
    }
    Transform& transform = object->transform();
    if (auto p = j.find("position"); p != j.end()) {
      ctx.place.emplace_back("position");
      // Starts from the present value, so whatever ReadValue leaves untouched keeps what the
      // template gave.
      Vector3 v = transform.localPosition();
      ReadValue(*p, v, ctx);
      transform.SetLocalPosition(v);
      ctx.place.pop_back();
    }
    if (auto r = j.find("rotation"); r != j.end()) {
      ctx.place.emplace_back("rotation");
      float v = 0;
      ReadValue(*r, v, ctx);
      transform.SetLocalRotation(v);
      ctx.place.pop_back();
    }
    if (auto s = j.find("scale"); s != j.end()) {
      ctx.place.emplace_back("scale");
      Vector3 v = transform.localScale();
      if (s->is_number()) {
        float all = 0;
        ReadValue(*s, all, ctx);
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        v = {all, all, all};
      } else {
        ReadValue(*s, v, ctx);
      }
      transform.SetLocalScale(v);
      ctx.place.pop_back();
    }
    if (auto r = j.find("rect"); r != j.end()) {
      // typeid on the reference gives the transform's actual class. For an object made here that
      // is the one put in above; for one from a template it depends on the template, hence the
      // check.
      const ComponentType* type = ComponentRegistry::Find(typeid(transform));
      if (!type || !type->isTransform || type->name != "RectTransform")
        ctx.Fail("\"rect\" on an object whose template has no rectangle transform");
      ctx.place.emplace_back("rect");
      type->read(transform, *r, ctx);
      ctx.place.pop_back();
    }
    if (auto c = j.find("components"); c != j.end()) ApplyComponents(*object, *c, ctx);
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) ctx.Fail("\"children\" must be a list");
      for (size_t i = 0; i < ch->size(); ++i) {
        ctx.place.push_back("children[" + std::to_string(i) + "]");
        // The depth is passed on unchanged, since a child is no further template level; nesting_
        // does count it. The result is not needed, as the child is already attached to this
        // transform.
        BuildObject((*ch)[i], &transform, ctx, scope, depth);
        ctx.place.pop_back();
      }
    }
  } catch (...) {
    if (!parent) Discard(object);
    throw;
  }
  return object;
}

void SceneBuilder::ApplyComponents(SceneObject& object, const Json& list, ReadContext& ctx) {
  if (!list.is_array()) ctx.Fail("\"components\" must be a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    ctx.place.push_back("components[" + std::to_string(i) + "]");
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      ctx.Fail("a component needs a \"type\"");
    std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    // The lines below use the type without another check, so Fail must not return.
    if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
    if (type->isTransform) ctx.Fail("a transform is given with \"position\" or \"rect\", not as a component");
    ctx.place.back() += "(" + typeName + ")";
    // On a template-made object, values go to the component it already has of that type.
    Component* target = nullptr;
    for (const auto& c : object.components())
      if (std::type_index(typeid(*c)) == type->type) {
        // The match is on the exact class, so a derived component does not count, and the first
        // one found is taken. A type listed twice therefore writes to the same component, the
        // later entry over the earlier.
        target = c.get();
        break;
      }
    if (!target) target = object.Attach(type->create(), type->hooks);
    type->read(*target, entry, ctx);
    if (auto e = entry.find("enabled"); e != entry.end()) {
      if (!e->is_boolean()) ctx.Fail("\"enabled\" must be true or false");
      target->SetEnabled(e->get<bool>());
    }
    ctx.place.pop_back();
  }
}

SceneObject* SceneBuilder::CloneTree(const SceneObject& original, Transform* parent) {
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> copies;
  SceneObject* root = CloneObject(original, parent, ctx, copies);
  // Copied only after the whole tree exists, when ctx.objects maps every cloned original to its
  // copy. A field in the first child that refers to the second can then be pointed at the second's
  // copy.
  for (auto& [from, to] : copies) {
    if (const ComponentType* type = ComponentRegistry::Find(typeid(*from))) type->copy(*from, *to, ctx);
  }
  return root;
}

SceneObject* SceneBuilder::CloneObject(const SceneObject& o, Transform* parent, CloneContext& ctx,
                                       std::vector<std::pair<const Component*, Component*>>& copies) {
  SceneObject& copy = world_.AdoptObject(std::make_unique<SceneObject>(world_, o.name()));
  ctx.objects[&o] = &copy;
  copy.SetTag(o.tag());
  copy.SetLayer(o.layer());
  copy.SetActive(o.activeSelf());
  // A new object starts with a plain Transform, so a derived one is replaced by its own registered
  // type first. Its further fields wait in copies for the second round; position, rotation and
  // scale are set directly below.
  if (typeid(o.transform()) != typeid(Transform)) {
    if (const ComponentType* type = ComponentRegistry::Find(typeid(o.transform()))) {
      auto made = type->create();
      copy.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
      copies.emplace_back(&o.transform(), &copy.transform());
    }
  }
  copy.transform().SetLocalPosition(o.transform().localPosition());
  copy.transform().SetLocalRotation(o.transform().localRotation());
  copy.transform().SetLocalScale(o.transform().localScale());
  if (parent) copy.transform().SetParent(parent, false);
  const auto& components = o.components();
  // Starts at 1 because the transform holds the first place and has been handled above.
  for (size_t i = 1; i < components.size(); ++i) {
    const Component* c = components[i].get();
    if (c->destroying()) continue;
    const ComponentType* type = ComponentRegistry::Find(typeid(*c));
    if (!type) {
      Log::Warning("Clone: \"" + o.name() + "\" has a component of an unregistered type; the copy goes without it");
      continue;
    }
    Component* made = copy.Attach(type->create(), type->hooks);
    made->SetEnabled(c->enabled());
    copies.emplace_back(c, made);
  }
  // Children being destroyed are left out like such components, so the copy holds only what is
  // staying.
  for (Transform* child : o.transform().children())
    if (!child->object().destroying()) CloneObject(child->object(), &copy.transform(), ctx, copies);
  return &copy;
}

void SceneBuilder::Discard(SceneObject* root) {
  // Accepts null and leaves a root that is already being destroyed alone, so a cleanup path may
  // call it without checking first.
  if (root && !root->destroying()) world_.DestroyImmediate(*root);
}

}  // namespace engine
