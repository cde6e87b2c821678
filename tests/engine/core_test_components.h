/*
 * Provides the component with which the engine tests observe the lifecycle. Its steps append
 * "label:step" to one journal in the order the world runs them, so a test can compare whole
 * sequences. Tests clear the journal themselves, and use labels to tell instances apart.
 */
#pragma once
// Components that write each lifecycle step they see to one shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace core_test {

std::vector<std::string>& Journal();

class Recorder : public engine::Component {
 public:
  std::string label = "r";
  int order = 0;
  // Called during OnUpdate of the given frame (1-based), once.
  std::function<void(Recorder&)> on_update;
  engine::Ref<engine::GameObject> link;

  // The order is read from the field at each call, so a test may set it after attaching the
  // component.
  int ExecutionOrder() const override { return order; }
  void OnCreate() override { Journal().push_back(label + ":create"); }
  void OnEnable() override { Journal().push_back(label + ":enable"); }
  void OnDisable() override { Journal().push_back(label + ":disable"); }
  void OnSceneLoaded(const std::string&) override { Journal().push_back(label + ":loaded"); }
  void OnFirstFrame() override { Journal().push_back(label + ":first"); }
  void OnUpdate() override {
    Journal().push_back(label + ":update");
    if (on_update) {
      // The callback is moved out and cleared before it runs, so it fires in one update only, and
      // it may set a new one for the next update.
      auto f = std::move(on_update);
      on_update = nullptr;
      f(*this);
    }
  }
  void OnLateUpdate() override { Journal().push_back(label + ":late"); }
  void OnRemove() override { Journal().push_back(label + ":remove"); }

  void Ping() { Journal().push_back(label + ":ping"); }
  void Say(std::string text) { Journal().push_back(label + ":say " + text); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("label", &Recorder::label);
    t.Field("order", &Recorder::order);
    t.Field("link", &Recorder::link);
    t.Method("Ping", &Recorder::Ping);
    t.Method("Say", &Recorder::Say);
  }
};

// The journal without the given step kinds (":update", ":late", ...).
std::vector<std::string> JournalWithout(std::initializer_list<const char*> kinds);

}  // namespace core_test
