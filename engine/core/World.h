#pragma once
// The running game: every scene object, the frame loop, scenes, timed routines and the platform
// systems. One world is current at a time (the game has one; each test makes its own).
//
// One frame (Step):
//   1. systems' BeginFrame; first-frame steps of components waiting for one (in creation order)
//   2. fixed steps due by now: OnFixedUpdate of every component, then the systems' FixedStep
//   3. OnUpdate, ordered by ExecutionOrder() then creation order
//   4. timed routines
//   5. OnLateUpdate, same order; then the systems' Render
//   6. end of frame: objects destroyed this frame (or whose delay ran out) get their disable and
//      removal steps and their handles read empty; then a requested scene change happens.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackList.h"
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
  bool allowSceneActivation = true;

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
  // An empty active object, created at once.
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // From an object template, at its authored place or at `position`/`rotation`, under `parent`.
  // The creation and enable steps of an active template run before this returns.
  // nullptr (with an error) for an unknown template.
  GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const std::string& template_name, const glm::vec3& position,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
  // Marks the object (and its children) for removal at the end of this frame, or after `delay`
  // seconds of scaled time.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Runs the removal steps now (world generation needs it); handles read empty at once.
  void DestroyImmediate(GameObject* object);
  // Keeps a root object (the root of `object`) alive across scene loads.
  void KeepAcrossLoads(GameObject* object);

  // All live objects in creation order (destroyed-but-not-yet-removed included).
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* Find(const std::string& name) const;  // first active object with that name
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (const auto& c : components_)
      if (Findable(*c, include_inactive))
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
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

  // ---- scenes (content/scenes/<name>.json)
  bool SceneExists(const std::string& name) const;
  const std::string& activeSceneName() const { return active_scene_; }
  // At the end of this frame; the last request of a frame wins.
  void LoadScene(const std::string& name);
  // Prepares over the next frames; activates at the end of the frame in which it is ready and
  // allowSceneActivation is true.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads at once (start-up and tools). False when the scene does not exist.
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

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;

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
  void RemoveComponentNow(Component& c);
  void RemoveObjectNow(GameObject& object);
  void ProcessDestroys();
  void Compact();
  void RunRoutines();
  // Resumes entry `index` if it is due (or at once when `force`); finishes it when it is done.
  void ResumeRoutine(size_t index, bool force);
  void FinishRoutine(RoutineEntry& entry);
  void ProcessSceneRequests();
  void DoLoadScene(const std::string& name);
  void AddSystemImpl(std::unique_ptr<WorldSystem> system);
  void SortUpdateOrder();

  TimeState time_;
  bool headless_ = true;
  bool quit_requested_ = false;
  double fixed_accumulator_ = 0;
  uint64_t next_creation_index_ = 1;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  std::vector<Component*> update_order_;
  bool update_order_dirty_ = false;
  std::vector<Component*> start_queue_;
  std::vector<GameObject*> destroy_queue_;
  std::vector<Component*> component_destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<std::shared_ptr<Referable>> graveyard_;  // released now, freed at the end of the frame
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_id_ = 1;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::string active_scene_;
  std::string requested_scene_;
  std::vector<std::shared_ptr<SceneLoadOperation>> async_loads_;
  bool in_frame_ = false;
  Component* routine_owner_ = nullptr;
  World* previous_current_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> resources_;
};

}  // namespace engine
