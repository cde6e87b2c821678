#pragma once
// A platform service that the world drives each frame (physics, navigation, rendering, audio,
// user interface). Systems see the frame at fixed points; components never call these hooks.
#include <string>

namespace engine {

class Component;
class GameObject;
class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Lower first, for every hook.
  virtual int Order() const { return 0; }
  // Before the first-frame steps of the frame.
  virtual void BeginFrame() {}
  // After the components' fixed updates of one fixed step.
  virtual void FixedStep(float dt) {}
  // After the late step.
  virtual void Render() {}
  // After end-of-frame destruction and any scene change.
  virtual void EndFrame() {}
  // While a component's removal steps run (before any handle to it reads empty).
  virtual void ComponentRemoved(Component& component) {}
  // Before the objects of the old scene are destroyed / after the new scene's creation steps.
  virtual void SceneUnloading(const std::string& scene) {}
  virtual void SceneLoaded(const std::string& scene) {}
};

}  // namespace engine
