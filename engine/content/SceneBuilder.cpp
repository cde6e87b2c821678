/*
 * Turns JSON object entries into trees of game objects, for whole scenes and for single templates.
 * Each entry either makes a new object or first builds the template it names, and then its own
 * keys are applied on top, recursing into children. References between objects are resolved only
 * after the tree of their file is built, through a resolver set on that file's load context. Built
 * objects stay in the building state until FinishBuild is called on their root. A bad entry or key
 * is reported and skipped while its neighbours still load.
 */
#include "engine/content/SceneBuilder.h"

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// The top entry has depth 0 and the test is "greater than", so depths 0 to 48 are built and 49 is
// refused.
constexpr int kMaxDepth = 48;  // also stops a template that contains itself

// Keep in step with the branches of ApplyObjectKeys: a key listed here without a branch there is
// silently ignored, as "template" is, since BuildObject handles it.
const std::vector<std::string> kObjectKeys = {"name",  "tag",   "layer",      "active",   "static",  "position",
                                              "rotation", "scale", "components", "children", "template"};

bool IsObjectKey(const std::string& key) {
  for (const auto& k : kObjectKeys)
    if (k == key) return true;
  // Keys starting with '@' are accepted and have no effect on the object. The empty test guards
  // key[0].
  return !key.empty() && key[0] == '@';
}

}  // namespace

void SceneBuilder::FinishBuild(GameObject& root) {
  ++root.world_.findable_version_;
  // An explicit stack visits the whole tree without recursion.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->building_ = false;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

std::vector<GameObject*> SceneBuilder::BuildScene(World& world, const Json& scene, const std::string& file) {
  std::vector<GameObject*> roots;
  LoadContext ctx(file);
  const Json* objects = nullptr;
  // A scene may be an object with an "objects" array or just the bare array.
  if (scene.is_object() && scene.contains("objects")) objects = &scene["objects"];
  else if (scene.is_array()) objects = &scene;
  if (!objects || !objects->is_array()) {
    ctx.Problem("/objects", "a scene needs an \"objects\" array");
    return roots;
  }
  if (scene.is_object())
    for (auto it = scene.begin(); it != scene.end(); ++it)
      if (it.key() != "objects" && it.key() != "scene" && it.key()[0] != '@')
        ctx.Problem("/" + it.key(), "unknown scene key \"" + it.key() + "\"");
  // Captures `roots` by reference because it is still empty here. "Camp/Fire/Pot" looks for a root
  // named "Camp", then for "Fire/Pot" below it. With duplicate names, the first unreleased root
  // decides, even if the child is not under it.
  ctx.SetObjectResolver([&roots](const std::string& path) -> GameObject* {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots)
      if (r->name() == first && !r->IsReleased())
        return slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
    return nullptr;
  });
  for (size_t i = 0; i < objects->size(); ++i)
    if (GameObject* o = BuildObject(world, (*objects)[i], nullptr, ctx, "/objects/" + std::to_string(i), 0))
      roots.push_back(o);
  // Runs after all roots exist, so an object may refer to one written later in the file.
  ctx.RunDeferred();
  return roots;
}

void SceneBuilder::VisitReferences(const Json& entry, const std::string& pointer, const ReferenceVisitor& visit) {
  struct Walk {
    const ReferenceVisitor& visit;
    void Entry(const Json& e, const std::string& p, int depth) const {
      // Bad or too deep entries are passed over quietly here; BuildObject is what reports them.
      if (!e.is_object() || depth > kMaxDepth) return;
      // Only the template's name is reported; the template itself is not opened, so its own
      // references are not visited.
      if (auto t = e.find("template"); t != e.end() && t->is_string() && !t->get<std::string>().empty())
        visit({"template", t->get<std::string>(), p + "/template"});
      if (auto c = e.find("components"); c != e.end() && c->is_array())
        for (size_t i = 0; i < c->size(); ++i)
          if ((*c)[i].is_object() && (*c)[i].contains("@type") && (*c)[i]["@type"].is_string())
            engine::VisitReferences((*c)[i]["@type"].get<std::string>(), (*c)[i],
                                    p + "/components/" + std::to_string(i), visit);
      if (auto c = e.find("children"); c != e.end() && c->is_array())
        for (size_t i = 0; i < c->size(); ++i) Entry((*c)[i], p + "/children/" + std::to_string(i), depth + 1);
    }
  };
  Walk{visit}.Entry(entry, pointer, 0);
}

GameObject* SceneBuilder::BuildTemplate(World& world, const std::string& name, GameObject* parent) {
  const Json* json = Content::Template(name);
  // Content::Template has already logged the failure.
  if (!json) return nullptr;
  if (!json->is_object()) {
    Log::Error("templates/" + name + ".json: a template is one object entry");
    return nullptr;
  }
  LoadContext ctx("templates/" + name + ".json");
  GameObject* root = nullptr;
  // `root` is still null here and is captured by reference, so the resolver sees the finished
  // object once the deferred work runs. Paths start at the template's root: "." is the root
  // itself, and "./Lid" and "Lid" are the same child.
  ctx.SetObjectResolver([&root](const std::string& path) -> GameObject* {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    return root->FindChild(path.rfind("./", 0) == 0 ? path.substr(2) : path);
  });
  root = BuildObject(world, *json, parent, ctx, "", 0);
  ctx.RunDeferred();
  return root;
}

// Returns null, after reporting a problem, when the entry cannot be built; callers carry on with
// the next entry.
GameObject* SceneBuilder::BuildObject(World& world, const Json& entry, GameObject* parent, LoadContext& ctx,
                                      const std::string& pointer, int depth) {
  if (!entry.is_object()) {
    ctx.Problem(pointer, "an object entry must be a JSON object");
    return nullptr;
  }
  if (depth > kMaxDepth) {
    ctx.Problem(pointer, "objects nested too deep (a template that contains itself?)");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (entry.contains("template")) {
    const Json& t = entry["template"];
    if (!t.is_string()) {
      ctx.Problem(pointer + "/template", "expected a template name");
      return nullptr;
    }
    const std::string name = t.get<std::string>();
    const Json* tmpl = Content::Template(name);
    if (!tmpl || !tmpl->is_object()) {
      ctx.Problem(pointer + "/template", "no template \"" + name + "\"");
      return nullptr;
    }
    // The template gets its own context, so its references resolve inside this instance and its
    // problems name the template's file.
    LoadContext inner("templates/" + name + ".json");
    GameObject* root = nullptr;
    inner.SetObjectResolver([&root](const std::string& path) -> GameObject* {
      if (!root) return nullptr;
      if (path.empty() || path == ".") return root;
      return root->FindChild(path.rfind("./", 0) == 0 ? path.substr(2) : path);
    });
    // Passing depth + 1 makes a template that contains itself run into the depth limit instead of
    // recursing forever.
    root = BuildObject(world, *tmpl, parent, inner, "", depth + 1);
    // The template's references are settled before the instance's keys are applied, so children
    // the instance adds cannot be picked up by them.
    inner.RunDeferred();
    if (!root) return nullptr;
    object = root;
  } else {
    // A "name" that is not a string falls back to "GameObject" here and is reported by
    // ApplyObjectKeys.
    object = world.NewObject(entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>()
                                                                                 : "GameObject",
                             parent);
    // Needed only for new objects: a template instance already got the flag when its root was made
    // by the inner call.
    object->building_ = true;
  }
  ApplyObjectKeys(*object, entry, ctx, pointer, depth);
  return object;
}

// For a template instance the object already carries the template's values, and only the keys
// present in the entry change them.
void SceneBuilder::ApplyObjectKeys(GameObject& object, const Json& entry, LoadContext& ctx, const std::string& pointer,
                                   int depth) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    const std::string p = pointer + "/" + key;
    if (!IsObjectKey(key)) {
      ctx.Problem(p, "unknown object key \"" + key + "\"");
    } else if (key == "name") {
      if (v.is_string()) object.SetName(v.get<std::string>());
      else ctx.Problem(p, "expected a string");
    } else if (key == "tag") {
      if (v.is_string()) object.SetTag(v.get<std::string>());
      else ctx.Problem(p, "expected a string");
    } else if (key == "layer") {
      // The range is tested on the 64-bit value before it is narrowed to int, so a huge number
      // cannot wrap into a valid layer.
      if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < kLayerCount) {
        object.SetLayer(v.get<int>());
      } else if (v.is_string() && NameToLayer(v.get<std::string>()) >= 0) {
        object.SetLayer(NameToLayer(v.get<std::string>()));
      } else {
        ctx.Problem(p, "expected a layer number 0..31 or a layer name");
      }
    } else if (key == "active") {
      // Sets the flag directly, because the object is still being built.
      if (v.is_boolean()) object.active_self_ = v.get<bool>();
      else ctx.Problem(p, "expected a bool");
    } else if (key == "static") {
      if (v.is_boolean()) object.SetStatic(v.get<bool>());
      else ctx.Problem(p, "expected a bool");
    } else if (key == "position") {
      // Starts from the current value, which on an instance is the template's.
      glm::vec3 position = object.transform().localPosition();
      FieldCodec<glm::vec3>::Read(position, v, ctx, p);
      object.transform().SetLocalPosition(position);
    } else if (key == "rotation") {
      glm::quat rotation = object.transform().localRotation();
      FieldCodec<glm::quat>::Read(rotation, v, ctx, p);
      object.transform().SetLocalRotation(rotation);
    } else if (key == "scale") {
      glm::vec3 scale = object.transform().localScale();
      FieldCodec<glm::vec3>::Read(scale, v, ctx, p);
      object.transform().SetLocalScale(scale);
    } else if (key == "components") {
      if (!v.is_array()) {
        ctx.Problem(p, "expected an array of components");
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        const Json& c = v[i];
        const std::string cp = p + "/" + std::to_string(i);
        if (!c.is_object() || !c.contains("@type") || !c["@type"].is_string()) {
          ctx.Problem(cp, "a component needs \"@type\"");
          continue;
        }
        const std::string type = c["@type"].get<std::string>();
        // Stays null when a new component has to be made.
        Component* target = nullptr;
        // On a template instance, fields of a component the template already has are merged.
        if (entry.contains("template"))
          for (auto& existing : object.components_)
            if (existing->TypeName() == type) {
              // The first component of the type wins. On an instance, two entries of one type
              // therefore both go into the same component, while in a plain entry they make two.
              target = existing.get();
              break;
            }
        if (!target) {
          // The cast gives null both for unknown names and for registered types that are not
          // components.
          auto made = std::dynamic_pointer_cast<Component>(TypeRegistry::Create(type));
          if (!made) {
            ctx.Problem(cp + "/@type", "unknown component type \"" + type + "\"");
            continue;
          }
          // `made` keeps ownership until Attach takes it over; `target` only borrows.
          target = made.get();
          // Filled before it is attached: its creation step must see the authored values.
          ReadFields(target, target->typeInfo()->fields, c, ctx, cp);
          object.Attach(std::move(made));
          continue;
        }
        ReadFields(target, target->typeInfo()->fields, c, ctx, cp);
      }
    } else if (key == "children") {
      if (!v.is_array()) {
        ctx.Problem(p, "expected an array of objects");
        continue;
      }
      // Children are appended, never matched by name: an instance listing "Lid" gets a second
      // "Lid" beside the template's own.
      for (size_t i = 0; i < v.size(); ++i) BuildObject(object.world(), v[i], &object, ctx, p + "/" + std::to_string(i), depth + 1);
    }
  }
}

}  // namespace engine
