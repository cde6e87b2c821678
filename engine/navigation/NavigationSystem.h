#pragma once
// The navigation of one World, made for every World by a registered factory; simulation, so it runs
// the same with and without a window. It bakes a Detour mesh when a scene has loaded (see
// NavMeshSettings for what is baked from) and answers queries through whichever navigator is in
// charge: a stand-in set with SetNavigator, else the baked mesh, else none (every query fails).
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/navigation/DetourNavigator.h"
#include "engine/navigation/NavMeshInput.h"

namespace engine {

class World;

class NavigationSystem : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  void SceneLoaded(const std::string& scene) override;

  // Bakes from the world as it is now (scenes built in code call it themselves). False, with the
  // mesh cleared and a warning logged, when nothing walkable was found.
  bool Bake();
  // What a bake of the world as it is now would be made from.
  NavMeshInput CollectInput() const;

  // Takes the place of the baked mesh until set back to nullptr.
  void SetNavigator(std::shared_ptr<Navigator> navigator) { stand_in_ = std::move(navigator); }
  Navigator* navigator() const;
  const DetourNavigator* bakedMesh() const { return baked_.get(); }

 private:
  World& world_;
  std::unique_ptr<DetourNavigator> baked_;
  std::shared_ptr<Navigator> stand_in_;
};

}  // namespace engine
