/*
 * Gives unique ids to the objects of a scene file that have a UniqueID component, directly or
 * through their template. The file version parses the text and hands the tree to the tree version,
 * where Collect walks objects and children into slots, UniqueID::GenerateAllIds settles the ids,
 * and the changed ones are written back into the tree. The file is rewritten through ReadableJson
 * only when at least one id changed. The command line reaches this through a tool registered at
 * static initialization.
 */
#include "colony/core/SceneUidTool.h"

#include <cstdio>
#include <vector>

#include "colony/core/ColonyTools.h"
#include "colony/core/UniqueID.h"
#include "engine/content/Content.h"
#include "engine/core/JsonLimits.h"
#include "engine/platform/Files.h"

namespace Quarrow {
namespace {

constexpr const char* kUniqueID = "UniqueID";
constexpr int kMaxDepth = 48;  // as the scene builder: a template that contains itself ends here

bool IsUniqueIDEntry(const engine::Json& c) {
  return c.is_object() && c.contains("@type") && c["@type"].is_string() && c["@type"].get<std::string>() == kUniqueID;
}

// Returns a pointer into the entry itself, so the caller can write the uid through it; the first
// UniqueID in the list counts.
engine::Json* OwnUniqueID(engine::Json& entry) {
  if (!entry.contains("components") || !entry["components"].is_array()) return nullptr;
  for (engine::Json& c : entry["components"])
    if (IsUniqueIDEntry(c)) return &c;
  return nullptr;
}

std::string StringMember(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The UniqueID a template's root carries (through templates of templates), or nullptr.
const engine::Json* TemplateUniqueID(const engine::Json& entry, int depth) {
  if (depth > kMaxDepth || !entry.contains("template") || !entry["template"].is_string()) return nullptr;
  const engine::Json* tmpl = engine::Content::Template(entry["template"].get<std::string>());
  if (!tmpl || !tmpl->is_object()) return nullptr;
  if (tmpl->contains("components") && (*tmpl)["components"].is_array())
    for (const engine::Json& c : (*tmpl)["components"])
      if (IsUniqueIDEntry(c)) return &c;
  // The nearest template with a UniqueID wins; the template it is based on is looked at only when
  // it has none itself.
  return TemplateUniqueID(*tmpl, depth + 1);
}

// An object's effective prefix and uid, with pointers into the scene tree through which a new id
// is written back.
struct Slot {
  engine::Json* entry;      // the object entry
  engine::Json* component;  // its UniqueID entry; nullptr: inherited from the template, none here yet
  std::string prefix;
  std::string uid;
};

// A parent's slot comes before those of its children, so slots follow the file's order. Only
// children written in the scene are walked; those inside a template are not.
void Collect(engine::Json& entry, std::vector<Slot>& slots, int depth) {
  if (!entry.is_object() || depth > kMaxDepth) return;
  engine::Json* own = OwnUniqueID(entry);
  const engine::Json* inherited = TemplateUniqueID(entry, 0);
  if (own || inherited) {
    Slot s{&entry, own, "", ""};
    // The instance's own values override the template's.
    if (inherited) {
      s.prefix = StringMember(*inherited, "uid_prefix");
      s.uid = StringMember(*inherited, "uid");
    }
    if (own) {
      // Presence decides, not content: over a template uid of "a1", an own uid of "" gives "",
      // while a missing one keeps "a1".
      if (own->contains("uid_prefix")) s.prefix = StringMember(*own, "uid_prefix");
      if (own->contains("uid")) s.uid = StringMember(*own, "uid");
    }
    slots.push_back(s);
  }
  if (entry.contains("children") && entry["children"].is_array())
    for (engine::Json& child : entry["children"]) Collect(child, slots, depth + 1);
}

bool IsPlain(const engine::Json& v) { return !v.is_object() && !v.is_array(); }

// Appends to out without indenting its own first line, since the caller has already written what
// comes before it; indent is the column of the closing bracket.
void Write(const engine::Json& v, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent), ' ');
  const std::string inner(static_cast<size_t>(indent + 2), ' ');
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out += inner + engine::Json(it.key()).dump() + ": ";
      Write(it.value(), indent + 2, out);
    }
    out += "\n" + pad + "}";
  } else if (v.is_array()) {
    if (v.empty()) {
      out += "[]";
      return;
    }
    bool plain = true;
    for (const auto& e : v) plain = plain && IsPlain(e);
    if (plain) {
      out += "[";
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",\n";
      out += inner;
      Write(v[i], indent + 2, out);
    }
    out += "\n" + pad + "]";
  } else {
    out += v.dump();
  }
}

int RunGenerateUids(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: quarrow tools generate-uids SCENE_FILE\n");
    return 2;
  }
  SceneUidResult r = GenerateSceneUids(args[0]);
  if (!r.ok) {
    std::fprintf(stderr, "generate-uids: %s\n", r.error.c_str());
    return 1;
  }
  std::printf("generate-uids: %s: %d objects with a UniqueID, %d new ids\n", args[0].c_str(), r.objects, r.generated);
  return 0;
}

const bool registered = RegisterColonyTool({"generate-uids", "generate-uids SCENE_FILE", RunGenerateUids});

}  // namespace

std::string ReadableJson(const engine::Json& value) {
  std::string out;
  Write(value, 0, out);
  out += "\n";
  return out;
}

SceneUidResult GenerateSceneUids(engine::Json& scene) {
  SceneUidResult r;
  engine::Json* objects = nullptr;
  // A bare array of objects is accepted as well as a scene object holding one.
  if (scene.is_object() && scene.contains("objects")) objects = &scene["objects"];
  else if (scene.is_array()) objects = &scene;
  if (!objects || !objects->is_array()) {
    r.error = "not a scene file (it needs an \"objects\" array)";
    return r;
  }
  std::vector<Slot> slots;
  for (engine::Json& entry : *objects) Collect(entry, slots, 0);

  // Both lists run parallel to slots, so index i means the same object in all three.
  std::vector<std::string> prefixes, ids;
  for (const Slot& s : slots) {
    prefixes.push_back(s.prefix);
    ids.push_back(s.uid);
  }
  UniqueID::GenerateAllIds(prefixes, ids);

  for (size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    if (ids[i] == s.uid) continue;  // already unique, whether its own or the template's
    ++r.generated;
    // The id was inherited, so the new one goes into a UniqueID entry added to this object, and
    // the template is left as it is. The added entry holds just the type and uid, so the prefix
    // still comes from the template.
    if (!s.component) {
      engine::Json& list = (*s.entry)["components"];
      if (!list.is_array()) list = engine::Json::array();
      list.push_back(engine::Json{{"@type", kUniqueID}});
      s.component = &list.back();
    }
    (*s.component)["uid"] = ids[i];
  }
  r.objects = static_cast<int>(slots.size());
  r.ok = true;
  return r;
}

SceneUidResult GenerateSceneUids(const std::string& scene_file) {
  SceneUidResult r;
  auto text = engine::ReadFile(scene_file);
  if (!text) {
    r.error = "cannot read " + scene_file;
    return r;
  }
  engine::Json scene;
  std::string parse_error;
  if (!engine::ParseJsonLimited(*text, scene, parse_error)) {
    r.error = scene_file + ": " + parse_error;
    return r;
  }
  r = GenerateSceneUids(scene);
  if (!r.ok) {
    r.error = scene_file + " is " + r.error;
    return r;
  }
  if (r.generated == 0) return r;  // nothing to change: the file stays as it is
  if (!engine::WriteFileAtomic(scene_file, ReadableJson(scene))) {
    // The tree version has already set ok, so a failed write has to take it back.
    r.ok = false;
    r.error = "cannot write " + scene_file + ": " + engine::LastFileError();
  }
  return r;
}

}  // namespace Quarrow
