// Scene loads: at once, at the end of the frame or in the background, never inside a walk.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Scenes that keep loading one another at once are cut off here rather than looping for ever.
constexpr int kMaxChainedLoads = 32;
}  // namespace

// ---------------------------------------------------------------- scenes

bool World::SceneExists(const std::string& name) const { return Content::SceneExists(name); }

void World::LoadScene(const std::string& name) {
  if (tearing_down_) return;
  scene_request_ = SceneRequest{name, nullptr, false};
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->scene_ = name;
  if (!tearing_down_) scene_request_ = SceneRequest{name, op, false};
  return op;
}

bool World::LoadSceneNow(const std::string& name) {
  if (tearing_down_) return false;
  if (!Content::SceneExists(name)) {
    Log::Error("Scene \"" + name + "\" does not exist");
    return false;
  }
  std::optional<Json> json = Content::ReadScene(name);
  if (!json) {
    Log::Error("Scene \"" + name + "\" could not be read");
    return false;
  }
  if (in_frame_ || walk_depth_ > 0 || running_loads_) {
    if (in_frame_) Log::Warning("Scene \"" + name + "\" will load at the end of this frame");
    scene_request_ = SceneRequest{name, nullptr, true};
    return true;
  }
  scene_request_.reset();
  running_loads_ = true;
  DoLoadScene(name, std::move(json));
  running_loads_ = false;
  RunHeldLoads();
  return true;
}

void World::RunHeldLoads() {
  running_loads_ = true;
  for (int loads = 0; scene_request_ && scene_request_->now; ++loads) {
    const std::string name = scene_request_->scene;
    scene_request_.reset();
    if (loads == kMaxChainedLoads) {
      Log::Error("Scene \"" + name + "\" not loaded: scenes kept loading one another at once");
      break;
    }
    DoLoadScene(name);
  }
  running_loads_ = false;
}

void World::ProcessSceneRequests() {
  if (!scene_request_) return;
  if (SceneLoadOperation* op = scene_request_->op.get()) {
    // Loading takes a couple of frames so that a loading screen has something to show.
    op->frames_ += 1;
    op->progress_ = std::min(0.9f, 0.45f * op->frames_);
    if (op->progress_ < 0.9f || !op->allow_scene_activation) return;
  }
  SceneRequest due = std::move(*scene_request_);
  scene_request_.reset();
  running_loads_ = true;
  DoLoadScene(due.scene);
  running_loads_ = false;
  if (due.op) {
    due.op->progress_ = 1;
    due.op->done_ = true;
  }
  RunHeldLoads();
}

bool World::DoLoadScene(const std::string& name, std::optional<Json> json) {
  if (!json) {
    if (!Content::SceneExists(name)) {
      Log::Error("Scene \"" + name + "\" does not exist");
      return false;
    }
    json = Content::ReadScene(name);
    if (!json) {
      Log::Error("Scene \"" + name + "\" could not be read");
      return false;
    }
  }
  EngineWalk walk(*this);
  for (auto& s : systems_) s->SceneUnloading(active_scene_);
  ProcessDestroys();
  RemoveRoots(true, false);
  // Whoever called the load may still hold pointers to what it removed: the memory waits.
  Compact(false);
  active_scene_ = name;

  std::vector<GameObject*> roots = SceneBuilder::BuildScene(*this, *json, "scenes/" + name + ".json");
  for (GameObject* root : roots) SceneBuilder::FinishBuild(*root);
  for (GameObject* root : roots)
    if (!root->IsReleased() && root->activeInHierarchy()) CreateAndEnable(*root);
  for (auto& s : systems_) s->SceneLoaded(name);
  auto components = components_;
  for (auto& c : components)
    if (c->created_ && !c->removed_) c->OnSceneLoaded(name);
  onSceneLoaded.Invoke(name);
  return true;
}

}  // namespace engine
