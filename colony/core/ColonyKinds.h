#pragma once
// How a colony kind plugs in without touching a central file. From its own .cpp, at static
// initialisation (see QUARROW_COLONY_KIND below), a kind adds:
//   - start steps: what the colony's scene start does for it, by name, phase and order — above all
//     the re-creation of its world-state records (`Respawn`), or a visit of every record (`VisitAll`);
//   - a creator: how `CSObject::Create` makes a scene object from a definition of its type.
// Those defaults are process-wide and never change after start-up. Every World works on its own
// copy (`ColonyKinds::Of`), so a test replaces or adds an entry for its world alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/state/SaveData.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Quarrow {

class CSData;

// Puts a re-created object under the group object (out of line, so this header needs no GameObject).
void ParentUnder(engine::GameObject& object, engine::GameObject* parent);

// When a start step runs: on TheGame's first frame (before its first update), or in AfterStart at
// the beginning of that first update, once every object of the scene has subscribed.
enum class StartPhase { FirstFrame, AfterStart };

// The colony's scene start, in the order the game is built to: the kinds keep these slots. The gaps
// leave room for a kind that has to run between two of them.
namespace StartOrder {
// First frame.
inline constexpr int kBuildPanel = 100;
inline constexpr int kBuildings = 200;
inline constexpr int kCharacters = 300;
inline constexpr int kColonists = 400;
inline constexpr int kNPCs = 500;
inline constexpr int kSpawnedObjects = 600;
inline constexpr int kZones = 700;
inline constexpr int kItems = 800;
inline constexpr int kRestoreCharacters = 900;
// After start, following the log line that names the scene.
inline constexpr int kCarriedGoods = 100;
}  // namespace StartOrder

// What a start step gets: the world state, the object that groups re-created objects
// ("SaveFileSpawns"), and the active scene.
struct StartContext {
  engine::World& world;
  SaveData& save;
  engine::GameObject* spawns;
  const std::string& scene;
};

struct StartStep {
  std::string name;
  StartPhase phase = StartPhase::FirstFrame;
  int order = 0;
  std::string only_in_scene;  // empty: every colony scene
  // Set for re-creation steps: one per record type.
  std::optional<std::type_index> respawns;
  std::function<void(StartContext&)> run;
};

class ColonyKinds {
 public:
  // (unique id, record) -> the re-created object, or nullptr when the kind or the scene does not
  // match or its content no longer exists.
  template <class Record>
  using SpawnFn = std::function<engine::GameObject*(const std::string& uid, const std::shared_ptr<Record>& record)>;
  template <class Record>
  using VisitFn = std::function<void(const std::string& uid, Record& record)>;
  // Where a kind's records live in the world state.
  template <class Record>
  using RecordsOf = std::function<RecordMap<Record>*(SaveData&)>;
  // A definition resolved to one kind -> the new object, or nullptr.
  using CreateFn = std::function<engine::GameObject*(const std::shared_ptr<CSData>& data, const glm::vec3& pos,
                                                     const std::optional<glm::quat>& rot)>;

  // ---- building steps
  // Calls `spawn` for every record of the map marked spawned, in the dictionary's own order, and
  // puts what it returns under "SaveFileSpawns". The entries are copied first: a spawn may add
  // records of its own.
  template <class Record>
  static StartStep Respawn(std::string name, int order, RecordsOf<Record> records, SpawnFn<Record> spawn);
  // Calls `visit` for every record of the map, spawned or not, in the dictionary's own order.
  template <class Record>
  static StartStep VisitAll(std::string name, StartPhase phase, int order, RecordsOf<Record> records,
                            VisitFn<Record> visit);
  // Any other step.
  static StartStep Step(std::string name, StartPhase phase, int order, std::function<void(StartContext&)> run);

  // ---- process-wide defaults (from static initialisers only)
  // False, with an error, for a second step of that name or a second re-creation of one record type.
  static bool AddDefault(StartStep step);
  // The creator for definitions of type `Definition` (and its subclasses that have none of their own).
  template <class Definition>
  static bool AddDefaultCreator(CreateFn create) {
    return AddDefaultCreatorImpl(
        {std::type_index(typeid(Definition)), IsExactly<Definition>,
         [](const CSData& data) { return dynamic_cast<const Definition*>(&data) != nullptr; }, std::move(create)});
  }

  // ---- one world's tables
  static ColonyKinds& Of(engine::World& world);
  ColonyKinds();  // a copy of the defaults

  // Replaces the step of the same name, or adds it.
  void SetStep(StartStep step);
  bool RemoveStep(const std::string& name);
  template <class Definition>
  void SetCreator(CreateFn create) {
    SetCreatorImpl({std::type_index(typeid(Definition)), IsExactly<Definition>,
                    [](const CSData& data) { return dynamic_cast<const Definition*>(&data) != nullptr; },
                    std::move(create)});
  }

  // The steps of `phase` that apply in `scene`, by order (then by name, so the order is the same
  // in every build). Copies: a step may change the tables while they run.
  std::vector<StartStep> Steps(StartPhase phase, const std::string& scene) const;
  // The object made for a definition: the creator registered for its exact type, else the first
  // whose type it derives from; nullptr when no kind makes it.
  engine::GameObject* Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos,
                             const std::optional<glm::quat>& rot) const;

 private:
  // Made where the definition's class is known: the content lies above this folder.
  template <class Definition>
  static bool IsExactly(const CSData& data) {
    return typeid(data) == typeid(Definition);
  }
  struct Creator {
    std::type_index type;
    std::function<bool(const CSData&)> is_exact;
    std::function<bool(const CSData&)> matches;
    CreateFn create;
  };
  static bool AddDefaultCreatorImpl(Creator creator);
  void SetCreatorImpl(Creator creator);

  std::vector<StartStep> steps_;
  std::vector<Creator> creators_;
};

template <class Record>
StartStep ColonyKinds::Respawn(std::string name, int order, RecordsOf<Record> records, SpawnFn<Record> spawn) {
  StartStep step = Step(std::move(name), StartPhase::FirstFrame, order,
                        [records = std::move(records), spawn = std::move(spawn)](StartContext& context) {
                          RecordMap<Record>* map = records(context.save);
                          if (!map || !spawn) return;
                          std::vector<std::pair<std::string, std::shared_ptr<Record>>> entries;
                          for (const auto& [uid, record] : *map)
                            if (record && record->spawned) entries.emplace_back(uid, record);
                          for (const auto& [uid, record] : entries)
                            if (engine::GameObject* object = spawn(uid, record)) ParentUnder(*object, context.spawns);
                        });
  step.respawns = std::type_index(typeid(Record));
  return step;
}

template <class Record>
StartStep ColonyKinds::VisitAll(std::string name, StartPhase phase, int order, RecordsOf<Record> records,
                                VisitFn<Record> visit) {
  return Step(std::move(name), phase, order,
              [records = std::move(records), visit = std::move(visit)](StartContext& context) {
                RecordMap<Record>* map = records(context.save);
                if (!map || !visit) return;
                std::vector<std::pair<std::string, std::shared_ptr<Record>>> entries;
                for (const auto& [uid, record] : *map)
                  if (record) entries.emplace_back(uid, record);
                for (const auto& [uid, record] : entries) visit(uid, *record);
              });
}

}  // namespace Quarrow

// Runs `body` once at static initialisation, from the kind's own .cpp:
//   QUARROW_COLONY_KIND(Item) { ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveItemData>(...)); }
#define QUARROW_COLONY_KIND(Name)                                             \
  static void QuarrowColonyKind_##Name();                                    \
  [[maybe_unused]] static const bool quarrow_colony_kind_##Name##_added = [] { \
    QuarrowColonyKind_##Name();                                              \
    return true;                                                             \
  }();                                                                       \
  static void QuarrowColonyKind_##Name()
