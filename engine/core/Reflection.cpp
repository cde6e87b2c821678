/*
 * Keeps the process-wide table of described types and uses their field and method descriptions to
 * move data between JSON and live objects. Insert fills the table; the lookups, Create and the
 * by-name VisitReferences read it. ReadFields and VisitReferences both walk the keys of a JSON
 * object and hand each value to the matching field's own function, extending a JSON pointer as
 * they go down. Bad content is reported through LoadContext and skipped, so one wrong value does
 * not stop the rest from loading. InvokeAuthoredBinding uses the same descriptions to call a
 * component's method by name.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// by_name owns the records and by_type points into them. Each record has its own allocation, so a
// TypeInfo pointer stays valid while more types are added.
struct Registry {
  std::map<std::string, std::unique_ptr<TypeInfo>> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
};
// Built on first use, so a registration that runs during static start-up finds a constructed table
// whatever the order of the source files.
Registry& Types() {
  static Registry registry;
  return registry;
}
}  // namespace

const std::string& Reflected::TypeName() const {
  static const std::string none;
  return type_info_ ? type_info_->name : none;
}

void LoadContext::Problem(const std::string& pointer, const std::string& message) {
  ++problems_;
  Log::Warning(file_ + " at " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

// Steps run in rounds: the list is moved out first, so a step may defer more work without
// disturbing the loop over the current batch. The outer loop ends once a round adds nothing.
void LoadContext::RunDeferred() {
  while (!deferred_.empty()) {
    auto steps = std::move(deferred_);
    deferred_.clear();
    for (auto& step : steps) step();
  }
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

std::string JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "an unknown value";
  }
}

// The JSON keys drive the walk, so a field that the content does not mention keeps the value it
// already had.
void ReadFields(void* object, const std::vector<FieldInfo>& fields, const Json& value, LoadContext& ctx,
                const std::string& pointer, const std::vector<std::string>& skip) {
  if (!value.is_object()) {
    ctx.Problem(pointer, "expected an object, got " + JsonTypeName(value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    // Keys such as "@type" and those in `skip` are passed over before the lookup, so they raise no
    // unknown-field warning.
    if (!key.empty() && key[0] == '@') continue;
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    const FieldInfo* field = nullptr;
    // There is no early exit: when a name is described twice, the later description is used.
    for (const auto& f : fields)
      if (f.name == key) field = &f;
    if (!field) {
      ctx.Problem(pointer + "/" + key, "unknown field \"" + key + "\"");
      continue;
    }
    // A codec that meets something odd reports it and leaves the field as it was.
    try {
      // With pointer "/items/0" and key "count", the codec reports its problems at
      // "/items/0/count".
      field->read(object, it.value(), ctx, pointer + "/" + key);
    } catch (const std::exception& e) {
      ctx.Problem(pointer + "/" + key, e.what());
    }
  }
}

void VisitReferences(const std::vector<FieldInfo>& fields, const Json& value, const std::string& pointer,
                     const ReferenceVisitor& visit) {
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '@') continue;
    // The last description of a name wins, as in ReadFields.
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == key) field = &f;
    // A field without a `refs` function is passed over.
    if (field && field->refs) field->refs(it.value(), pointer + "/" + key, visit);
  }
}

void VisitReferences(const std::string& type_name, const Json& value, const std::string& pointer,
                     const ReferenceVisitor& visit) {
  if (const TypeInfo* info = TypeRegistry::Find(type_name)) VisitReferences(info->fields, value, pointer, visit);
}

Json WriteFields(const void* object, const std::vector<FieldInfo>& fields) {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(object);
  return out;
}

// Inserting a known name again returns the same record with its fields and methods still in it, so
// pointers handed out earlier stay good.
TypeInfo& TypeRegistry::Insert(const std::string& name, std::type_index type) {
  Registry& r = Types();
  auto& slot = r.by_name[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = name;
  slot->type = type;
  r.by_type[type] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& r = Types();
  auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = Types();
  auto it = r.by_type.find(type);
  return it == r.by_type.end() ? nullptr : it->second;
}

std::shared_ptr<Reflected> TypeRegistry::Create(const std::string& name) {
  const TypeInfo* info = Find(name);
  if (!info || !info->create) return nullptr;
  return info->create();
}

// Sorted by type name, since the map is ordered.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : Types().by_name) out.push_back(info.get());
  return out;
}

bool InvokeAuthoredBinding(const AuthoredBinding& binding, const std::vector<MethodArgument>& event_args) {
  GameObject* target = binding.target.get();
  if (!target) {
    Log::Warning("Callback binding \"" + binding.method + "\" has no target");
    return false;
  }
  // The authored argument wins over the event's. With none authored, a slider event carrying 0.5
  // passes 0.5; with no event values either, the method gets the argument of kind None.
  const MethodArgument& arg = binding.argument.kind != MethodArgument::Kind::None || event_args.empty()
                                  ? binding.argument
                                  : event_args.front();
  for (const auto& c : target->components()) {
    if (!c || c->IsReleased()) continue;
    const TypeInfo* info = c->typeInfo();
    if (!info) continue;
    if (!binding.component.empty() && info->name != binding.component) continue;
    if (const MethodInfo* m = info->FindMethod(binding.method)) {
      // Only the first match in component order is called. Returning at once also keeps the loop
      // off a component list that the method may have changed.
      m->call(c.get(), arg);
      return true;
    }
  }
  Log::Warning("Callback binding: \"" + target->name() + "\" has no method \"" + binding.method + "\"");
  return false;
}

}  // namespace engine
