#pragma once
// The running game: every scene object, the frame loop, scenes, timed routines and the platform
// systems. One world is current at a time (the game has one; each test makes its own).
//
// One frame (Step):
//   1. systems' BeginFrame; first-frame steps of components waiting for one (in the order they
//      were enabled)
//   2. fixed steps due by now: OnFixedUpdate of every component, then the systems' FixedStep
//   3. OnUpdate, ordered by ExecutionOrder() then creation order
//   4. timed routines
//   5. OnLateUpdate, same order; then the systems' Render
//   6. end of frame: objects destroyed this frame (or whose delay ran out) get their disable and
//      removal steps and their handles read empty; memory of everything removed is freed; then a
//      requested scene change happens.
// Each step walks the frame's order as it stood when the step began: a component added meanwhile
// waits for its first frame, one removed meanwhile is skipped.
//
// Structural changes made from inside the engine's own walks (docs/ARCHITECTURE.md):
//   - a scene load never happens inside a walk: LoadSceneNow asked for inside a frame loads at the
//     frame's end, inside a step or handler outside a frame when the outermost one returns;
//   - what is made under, or added to, an object whose removal steps have begun gets no steps and
//     is released with it; such an object cannot change parent;
//   - a removed object's memory stays until the end of a frame, so a walk holding it reads it as
//     removed rather than freed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/EngineWalk.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class SceneLoadOperation {
 public:
  const std::string& scene() const { return scene_; }
  // 0 to 0.9 while loading, 0.9 while held, 1 once active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allow_scene_activation = true;

 private:
  friend class World;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  int frames_ = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; a world becomes current when made and stops being so when destroyed.
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // ---- objects
  // An empty active object, created at once. Under a destroyed parent it is destroyed with it.
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // From an object template, at its authored place or at `position`/`rotation`, under `parent`.
  // The creation and enable steps of an active template run before this returns (none under a
  // parent whose removal has begun: the instance goes with that parent).
  // nullptr (with an error) for an unknown template.
  GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent = nullptr);
  // At `position` with the template's own rotation, placed before the creation steps run.
  GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, GameObject* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const std::string& template_name, const glm::vec3& position,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
  // Marks the object (and its children) for removal at the end of this frame, or after `delay`
  // seconds of scaled time.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Runs the removal steps now, also inside a frame; handles read empty at once. Called from
  // inside the object's own removal it leaves the removal already under way to finish.
  void DestroyImmediate(GameObject* object);
  // Keeps a root object (the root of `object`) alive across scene loads.
  void KeepAcrossLoads(GameObject* object);

  // All live objects in creation order (destroyed-but-not-yet-removed included).
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* Find(const std::string& name) const;  // first active object with that name
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // A miss is remembered until a component could have become findable, so asking every frame
  // (or once for each of many objects) for a kind the scene lacks costs one walk, not one each.
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    auto& misses = find_misses_[include_inactive ? 1 : 0];
    const auto missed = misses.find(std::type_index(typeid(T)));
    if (missed != misses.end() && missed->second == findable_version_) return nullptr;
    for (const auto& c : components_)
      if (Findable(*c, include_inactive))
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    misses[std::type_index(typeid(T))] = findable_version_;
    return nullptr;
  }
  // In creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (Findable(*c, include_inactive))
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  // ---- moves
  // Hands over the objects whose world placement may have changed since the last call (a local
  // value set, a parent changed, the static flag changed; each object under such an object too),
  // each once, and starts a new round of the list (Transform.h). Objects whose memory was freed
  // meanwhile are left out; removed ones whose memory stays are not. The physics system takes it
  // before each step and query, so it is the list's one reader.
  void TakeMoved(std::vector<GameObject*>& into);

  // ---- scenes (content/scenes/<name>.json)
  bool SceneExists(const std::string& name) const;
  const std::string& activeSceneName() const { return active_scene_; }
  // Of LoadScene, LoadSceneAsync and LoadSceneNow the last request wins, whatever its kind: a
  // later one replaces one still waiting (a replaced operation never becomes done).
  // At the end of this frame.
  void LoadScene(const std::string& name);
  // Prepares over the next frames; activates at the end of the frame in which it is ready and
  // allow_scene_activation is true.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads at once (start-up and tools); inside a frame, at its end; inside a lifecycle step or a
  // handler outside a frame, when the outermost of them returns. False (with an error) when the
  // scene does not exist or cannot be read, and nothing is requested.
  bool LoadSceneNow(const std::string& name);
  // After every creation and enable step of a new scene, before its first-frame steps.
  CallbackList<const std::string&> onSceneLoaded;

  // ---- frame
  void Step(float unscaled_dt);
  void RunFrames(int frames, float dt);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // Headless runs record instead of opening things (links) and never touch a display.
  bool headless() const { return headless_; }
  void SetHeadless(bool h) { headless_ = h; }
  // Set by the application when the player closes the window or a tool asks to stop.
  void RequestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

  // ---- systems
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    AddSystemImpl(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // Systems are made by factories registered from the engine's own files, so a fresh world has
  // physics, navigation and so on without the caller naming them.
  using SystemFactory = std::function<std::unique_ptr<WorldSystem>(World&)>;
  static bool RegisterSystemFactory(SystemFactory factory);

  // ---- routines (through Component::StartRoutine)
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  size_t routineCount() const;
  // The component whose routine is running right now (nested routines take its owner).
  Component* CurrentRoutineOwner() const { return routine_owner_; }
  // Runs `handle` at once under `owner`; the flag turns true when it finishes or is stopped.
  std::shared_ptr<bool> AdoptRoutine(Component& owner, Routine::Handle handle);

  // ---- resources: the running game's own services and tables, one of each type per world, so a
  // new world starts from a clean slate. Made on first use, from `T(World&)` when T has that
  // constructor, else `T()`; destroyed with the world, after every object's removal steps.
  template <class T>
  T& Resource() {
    auto& slot = resources_[std::type_index(typeid(T))];
    if (!slot) {
      if constexpr (std::is_constructible_v<T, World&>)
        slot = std::make_shared<T>(*this);
      else
        slot = std::make_shared<T>();
    }
    return *static_cast<T*>(slot.get());
  }
  // The resource when it was made already, else nullptr.
  template <class T>
  T* FindResource() const {
    auto it = resources_.find(std::type_index(typeid(T)));
    return it == resources_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // ---- the values of `PerWorld` statics (engine/core/PerWorld.h), one per static, made by `make`
  // on first use; freed after the resources, so every removal step and resource still reads them.
  void* StaticSlot(const void* key, std::shared_ptr<void> (*make)());
  // Tells this world from an earlier one that lived at the same address.
  uint64_t serial() const { return serial_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;
  friend class EngineWalk;
  friend class Transform;

  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    std::weak_ptr<const Referable> owner_alive;
    Routine::Handle handle;
    std::shared_ptr<bool> finished;
    bool stopped = false;
    bool running = false;
  };
  struct DelayedDestroy {
    std::weak_ptr<const Referable> target;
    Referable* raw;
    bool is_object;
    double at_time;
  };
  struct SceneRequest {
    std::string scene;
    std::shared_ptr<SceneLoadOperation> op;  // for LoadSceneAsync
    bool now = false;                        // a LoadSceneNow held back by a walk
  };

  static bool Findable(const Component& c, bool include_inactive);
  GameObject* NewObject(const std::string& name, GameObject* parent);
  void RegisterComponent(const std::shared_ptr<Component>& c);
  void CreateAndEnable(GameObject& object);  // for an object that became active
  void RunCreation(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DisableTree(GameObject& object);
  void QueueStart(Component& c);
  void MarkDestroyed(GameObject& object);
  void RefreshDestroyMarks(GameObject& object);  // after a change of parent
  void RemoveComponentNow(Component& c);
  void RemoveObjectNow(GameObject& object);
  // Every root (but kept ones, when `keep_kept`), including roots their removal steps make.
  void RemoveRoots(bool keep_kept, bool disable_all_first);
  void ProcessDestroys();
  // Drops released entries from the lists; frees their memory too when `free_memory`.
  void Compact(bool free_memory);
  void EndWalk();
  void RunRoutines();
  // Resumes entry `index` if it is due (or at once when `force`); finishes it when it is done.
  void ResumeRoutine(size_t index, bool force);
  void FinishRoutine(RoutineEntry& entry);
  void ProcessSceneRequests();
  // Held LoadSceneNow requests, one after another, until no step asks for another.
  void RunHeldLoads();
  bool DoLoadScene(const std::string& name, std::optional<Json> json = std::nullopt);
  void AddSystemImpl(std::unique_ptr<WorldSystem> system);
  bool OrderDirty() const { return order_removed_ || !order_added_.empty(); }
  void RefreshOrder();
  template <void (Component::*Hook)()>
  void RunFrameStep(const std::vector<Component*>& order);

  TimeState time_;
  bool headless_ = true;
  bool quit_requested_ = false;
  double fixed_accumulator_ = 0;
  uint64_t next_creation_index_ = 1;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  // The frame's order, one list per step, of the components whose type has that step.
  std::vector<Component*> fixed_order_, update_order_, late_order_;
  std::vector<Component*> order_added_;  // registered since the lists were last brought up to date
  bool order_removed_ = false;
  bool released_since_compact_ = false;
  std::vector<Component*> start_queue_;
  std::vector<GameObject*> destroy_queue_;
  std::vector<Component*> component_destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<std::shared_ptr<Referable>> graveyard_;  // released, freed at the end of a frame
  std::vector<GameObject*> moved_;  // TakeMoved's list, of round moved_round_
  uint64_t moved_round_ = 1;
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_id_ = 1;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::string active_scene_;
  std::optional<SceneRequest> scene_request_;
  int walk_depth_ = 0;
  bool running_loads_ = false;
  bool tearing_down_ = false;
  bool in_frame_ = false;
  Component* routine_owner_ = nullptr;
  World* previous_current_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> resources_;
  std::unordered_map<const void*, std::shared_ptr<void>> statics_;
  uint64_t serial_ = 0;
  // Moves on whenever a component may have become findable: registered, its object finished
  // building, or its object became active.
  uint64_t findable_version_ = 1;
  mutable std::unordered_map<std::type_index, uint64_t> find_misses_[2];
};

}  // namespace engine
