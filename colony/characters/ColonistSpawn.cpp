// Where colonists come from and how they outlive a scene: creation from a kind, re-creation from
// the record at scene start, growth into another kind under the same id, and the save and load
// hooks. Part of Colonist (Colonist.h).
#include <algorithm>
#include <unordered_map>

#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/RandomPick.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/SceneNav.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

namespace {

// The names of the living colonists, in list order.
struct LivingColonistNames {
  std::vector<std::string> operator()() const {
    std::vector<std::string> names;
    for (const Colonist* c : Colonist::GetAll())
      if (!c->IsDead())
        if (std::shared_ptr<SaveColonistData> record = c->SData(); record && !record->name.empty())
          names.push_back(record->name);
    return names;
  }
};

// How many living colonists wear each name, kept while nothing changes but names given.
struct WornNames {
  std::unordered_map<std::string, int> count;
  bool valid = false;
  std::weak_ptr<SaveData> save;  // held weakly: a new world state made where a freed one was is not it
  int32_t version = -1;           // of the world state's colonist records
};

bool SameRecords(const WornNames& worn) {
  const std::shared_ptr<SaveData> save = SaveData::GetShared();
  return save == worn.save.lock() && (save ? save->colonists.version() : -1) == worn.version;
}

const std::unordered_map<std::string, int>& WornNamesOf(engine::World& world) {
  WornNames& worn = world.Resource<WornNames>();
  if (worn.valid && SameRecords(worn)) return worn.count;
  worn.count.clear();
  for (const std::string& name : LivingColonistNames{}()) ++worn.count[name];
  // Taken after the listing, which makes the records it reads.
  worn.save = SaveData::GetShared();
  worn.version = worn.save.lock() ? worn.save.lock()->colonists.version() : -1;
  worn.valid = true;
  return worn.count;
}

}  // namespace

void Colonist::ForgetWornNames() {
  if (engine::World* world = engine::World::CurrentOrNull())
    if (WornNames* worn = world->FindResource<WornNames>()) worn->valid = false;
}

void Colonist::NoteNameGiven(const std::string& name, bool own_record_made) {
  engine::World* world = engine::World::CurrentOrNull();
  WornNames* worn = world ? world->FindResource<WornNames>() : nullptr;
  if (!worn || !worn->valid || name.empty()) return;
  if (own_record_made) {
    // The colonist records changed by this colonist's new one only, nameless until now.
    if (const std::shared_ptr<SaveData> save = SaveData::GetShared(); save && save == worn->save.lock())
      worn->version = save->colonists.version();
  }
  if (!SameRecords(*worn)) {
    worn->valid = false;
    return;
  }
  ++worn->count[name];
}

std::string Colonist::WornName() const {
  SaveData* save = SaveData::Get();
  const std::string id = UID();
  if (!save || id.empty() || IsDead()) return "";
  // Looked up, not made: a colonist without a record wears no name.
  const std::shared_ptr<SaveColonistData>* record = save->colonists.Find(id);
  return record && *record ? (*record)->name : "";
}

QUARROW_COLONY_KIND(Colonist) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveColonistData>(
      "colonists", StartOrder::kColonists, [](SaveData& save) { return &save.colonists; },
      [](const std::string& uid, const std::shared_ptr<SaveColonistData>& record) -> engine::GameObject* {
        Colonist* colonist = Colonist::Spawn(uid, record);
        return colonist ? &colonist->gameObject() : nullptr;
      }));
  ColonyKinds::AddDefaultCreator<ColonistData>(
      [](const std::shared_ptr<CSData>& data, const glm::vec3& pos,
         const std::optional<glm::quat>& rot) -> engine::GameObject* {
        auto kind = std::static_pointer_cast<ColonistData>(data);
        Colonist* made = rot ? Colonist::Create(kind, pos, *rot) : Colonist::Create(kind, pos);
        return made ? &made->gameObject() : nullptr;
      });
  ColonyQueries::AddDefault([](ColonyQueries& q) {
    q.living_names = LivingColonistNames{};
    q.name_worn = [](const std::string& name) {
      engine::World* world = engine::World::CurrentOrNull();
      if (!world) return false;
      // A list of names put in place of the colonists' own is what is asked.
      if (!ColonyQueries::Of(*world).living_names.target<LivingColonistNames>()) {
        const std::vector<std::string> names = ColonyQueries::LivingNames();
        return std::find(names.begin(), names.end(), name) != names.end();
      }
      return WornNamesOf(*world).count(name) > 0;
    };
  });
}

namespace {

// The object made for a colonist of `kind` with `skin`: the skin's template, or the kind's.
engine::GameObject* MakeObject(const ColonistData& kind, const ColonistSkinData* skin, const glm::vec3& pos,
                               const std::optional<glm::quat>& rot) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  const engine::TemplateRef tmpl = kind.GetTemplate(skin);
  if (tmpl.empty()) {
    engine::Log::Warning("Colonist " + kind.id + " has no template to create");
    return nullptr;
  }
  if (rot) return world->Instantiate(tmpl, pos, *rot);
  // The template's own rotation, placed before its creation steps run.
  engine::GameObject* holder = world->CreateObject("Colonist holder");
  holder->SetActive(false);
  engine::GameObject* object = world->Instantiate(tmpl, holder);
  if (object) {
    object->transform().SetPosition(pos);
    object->SetParent(nullptr);
  }
  world->DestroyImmediate(holder);
  return object;
}

}  // namespace

// A template may lack the component or its id; both are added so every colonist has its record.
Colonist* Colonist::Prepare(engine::GameObject& object, const std::shared_ptr<ColonistData>& kind,
                            const std::shared_ptr<ColonistSkinData>& look, const std::string& id) {
  Colonist* colonist = object.GetComponent<Colonist>();
  if (!colonist) colonist = object.AddComponent<Colonist>();
  colonist->data = kind;
  colonist->skin = look;
  colonist->made_at_run_time_ = true;
  UniqueID* unique = object.GetComponent<UniqueID>();
  if (!unique) unique = object.AddComponent<UniqueID>();
  const std::string worn_before = colonist->WornName();
  unique->SetUID(id);
  colonist->uid.Reset(unique);
  if (colonist->WornName() != worn_before) ForgetWornNames();
  return colonist;
}

Colonist* Colonist::CreateWith(const std::shared_ptr<ColonistData>& kind,
                               const std::shared_ptr<ColonistSkinData>& look, const glm::vec3& pos,
                               const std::optional<glm::quat>& rot) {
  if (!kind) return nullptr;
  engine::GameObject* object = MakeObject(*kind, look.get(), pos, rot);
  if (!object) return nullptr;
  Colonist* colonist = Prepare(*object, kind, look, UniqueID::NewRuntimeID());
  if (SaveData* save = SaveData::Get()) {
    const std::string id = colonist->UID();
    const std::string scene = SceneNav::GetCurrentScene();
    std::shared_ptr<SaveCharacterData> body = save->GetCharacter(id);
    body->scene = scene;
    body->pos = Vector3Data(pos);
    body->rot = QuaternionData(object->transform().rotation());
    // Named before its record is made, so the names worn are still as they were counted.
    const std::string name = kind->GetRandomUniqueName(look.get());
    std::shared_ptr<SaveColonistData> record = save->GetColonist(id);
    record->id = kind->id;
    record->scene = scene;
    record->spawned = true;
    record->skin = ColonistData::GetSkinID(look.get());
    record->name = name;
    NoteNameGiven(record->name, true);
  }
  return colonist;
}

Colonist* Colonist::Create(const std::shared_ptr<ColonistData>& kind, const glm::vec3& pos) {
  return kind ? CreateWith(kind, kind->GetRandomSkin(), pos, std::nullopt) : nullptr;
}

Colonist* Colonist::Create(const std::shared_ptr<ColonistData>& kind, const glm::vec3& pos,
                           const glm::quat& rot) {
  return kind ? CreateWith(kind, kind->GetRandomSkin(), pos, rot) : nullptr;
}

Colonist* Colonist::Create(const std::shared_ptr<ColonistData>& kind,
                           const std::shared_ptr<ColonistSkinData>& look, const glm::vec3& pos,
                           const glm::quat& rot) {
  return CreateWith(kind, look, pos, rot);
}

Colonist* Colonist::Create(const std::shared_ptr<CraftGroupData>& group, const glm::vec3& pos,
                           const glm::quat& rot) {
  auto kind = std::dynamic_pointer_cast<ColonistData>(CraftGroupData::ResolveRandom(group));
  return kind ? Create(kind, pos, rot) : nullptr;
}

Colonist* Colonist::Spawn(const std::string& id, const std::shared_ptr<SaveColonistData>& record) {
  SaveData* save = SaveData::Get();
  if (!save || !record || id.empty()) return nullptr;
  // A colonist that died is gone for good, whatever an older save left in its record.
  if (save->IsObjectRemoved(id)) return nullptr;
  std::shared_ptr<ColonistData> kind = ColonistData::Get(record->id);
  if (!kind || record->scene != SceneNav::GetCurrentScene()) return nullptr;
  // An unknown look falls back to the kind's own object; such a colonist does not grow.
  std::shared_ptr<ColonistSkinData> look =
      record->skin.empty() ? nullptr : ColonistSkinData::Get(record->skin);
  std::shared_ptr<SaveCharacterData> body = save->GetCharacter(id);
  engine::GameObject* object = MakeObject(*kind, look.get(), body->pos.ToVector(), body->rot.ToRotation());
  return object ? Prepare(*object, kind, look, id) : nullptr;
}

// ---- growth

void Colonist::UpdateGrowth() {
  if (!data || !skin || data->grow_to.empty() || skin->grow_to.empty()) return;
  std::shared_ptr<SaveColonistData> record = SData();
  const TheGame* game = TheGame::Get();
  if (!record || !game) return;
  record->growth += game->GetGameTimeSpeed() * engine::Time::deltaTime();
  if (record->growth > data->grow_time) Grow();
}

void Colonist::Grow() {
  std::shared_ptr<ColonistData> kind = PickRandom(data->grow_to);
  std::shared_ptr<ColonistSkinData> look = PickRandom(skin->grow_to);
  std::shared_ptr<SaveColonistData> record = SData();
  const std::string id = UID();
  if (!kind || !record || id.empty()) return;
  engine::GameObject* object = MakeObject(*kind, look.get(), transform().position(), transform().rotation());
  if (!object) return;
  StopWork();
  growing_ = true;
  // The id belongs to the grown colonist from now on: this object gives it up without
  // unregistering the new one.
  if (UniqueID* own = uid.get()) own->uid.clear();
  ForgetWornNames();
  Prepare(*object, kind, look, id);
  record->growth = 0;
  record->id = kind->id;
  record->skin = ColonistData::GetSkinID(look.get());
  record->spawned = true;
  gameObject().SetActive(false);
  gameObject().world().Destroy(&gameObject());
}

// ---- save and load

void Colonist::AfterNew() {
  std::shared_ptr<SaveColonistData> record = SData();
  if (!record || !record->name.empty()) return;
  if (record->id.empty() && data) record->id = data->id;
  record->skin = ColonistData::GetSkinID(skin.get());
  record->name = data ? data->GetRandomUniqueName(skin.get()) : (skin ? skin->GetRandomUniqueName() : "");
  NoteNameGiven(record->name);
  record->scene = SceneNav::GetCurrentScene();
}

void Colonist::BeforeSave(const std::string&) {
  std::shared_ptr<SaveColonistData> record = SData();
  const Character* body = character.get();
  if (!record || !body || stand_in_ || growing_) return;
  record->tpos = Vector3Data(body->GetMoveTargetPos());
  record->orders.clear();
  auto keep = [&record](const CharacterOrder& order) {
    SaveCharacterOrder saved;
    saved.action = order.action ? order.action->id : "";
    saved.target = order.target ? order.target->UID() : "";
    saved.tpos = Vector3Data(order.pos);
    saved.auto_ = order.automatic;
    record->orders.push_back(std::move(saved));
  };
  if (body->GetOrder()) keep(*body->GetOrder());
  for (const CharacterOrder& order : body->GetActionQueue()) keep(order);
}

void Colonist::AfterLoad() {
  SaveData* save = SaveData::Get();
  const std::string id = UID();
  if (!save || id.empty() || !save->HasColonist(id)) return;
  std::shared_ptr<SaveColonistData> record = save->GetColonist(id);
  if (!made_at_run_time_ && record->spawned) {
    // The author's colonist grew up in an earlier run: its grown self was re-created from the
    // record, which is that one's now. This one goes without touching it.
    stand_in_ = true;
    if (UniqueID* own = uid.get()) own->uid.clear();
    gameObject().SetActive(false);
    gameObject().world().Destroy(&gameObject());
    return;
  }
  if (record->scene != SceneNav::GetCurrentScene()) return;
  if (!record->work.empty()) {
    if (std::shared_ptr<WorkBasic> work = WorkBasic::Get(record->work)) {
      StartWork(work, work->FindBestTarget(transform().position()));
      return;
    }
    engine::Log::Warning("Colonist " + id + " was saved at work " + record->work +
                         ", which no longer exists");
  }
  if (!record->orders.empty()) {
    const std::vector<SaveCharacterOrder> orders = record->orders;
    // Each order comes back as whose it was: a work's or a follow-up's stays the colony's, so the
    // colonist can still be given work and rest. No StopWork here: it would cancel the automatic
    // orders restored before a player's one.
    if (Character* body = character.get())
      for (const SaveCharacterOrder& order : orders)
        body->OrderNext(ActionBasic::Get(order.action), Interactable::Get(order.target), order.auto_);
    if (std::shared_ptr<SaveColonistData> still = SData()) still->orders.clear();
    return;
  }
  Character* body = character.get();
  if (body && body->IsIdle() && glm::distance(record->tpos.ToVector(), transform().position()) > 0.5f)
    body->MoveTo(record->tpos.ToVector());
}

}  // namespace Quarrow
