#pragma once
// The boot scene: two seconds after its first frame the language scene opens.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class LoadingScreenController : public engine::Component {
 public:
  static constexpr const char* kLanguageScene = "LanguageSelection";
  static constexpr float kDelay = 2.0f;  // seconds of scaled time

  // Opens the language scene.
  void LoadMainMenu();

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Method("LoadMainMenu", &LoadingScreenController::LoadMainMenu);
  }

 private:
  engine::Routine LoadAfterDelay();
};
