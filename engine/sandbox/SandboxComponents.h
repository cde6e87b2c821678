#pragma once
// Small components for the "Sandbox" scene and for tests: they show the lifecycle, a per-frame
// motion and a timed routine without any game code.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Turns its object around the y axis, in degrees per second of scaled time.
class Spinner : public Component {
 public:
  float degrees_per_second = 45.0f;
  void OnUpdate() override;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("degrees_per_second", &Spinner::degrees_per_second);
  }
};

// Switches `target` on and off every `interval` seconds with a timed routine; counts the flips.
class Blinker : public Component {
 public:
  Ref<GameObject> target;
  float interval = 0.5f;
  int flips = 0;
  void OnFirstFrame() override;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("target", &Blinker::target);
    t.Field("interval", &Blinker::interval);
  }

 private:
  Routine Blink();
};

// Logs its lifecycle steps ("<label>: create", "... enable", ...) once each (updates only once),
// so a run shows that the core works.
class LifecycleProbe : public Component {
 public:
  std::string label = "probe";
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSceneLoaded(const std::string& scene) override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("label", &LifecycleProbe::label);
  }

 private:
  bool updated_ = false;
};

}  // namespace engine
