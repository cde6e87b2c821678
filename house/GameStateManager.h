#pragma once
// The alarm run's driver: a start screen, an inspection in which nothing can be taken, then the
// alarm countdown. When it ends the player's position decides "alive" (inside the bunker area's
// bounds, faces included) or "died"; the status goes to the preference key "PlayerStatus" and
// the cut-scene opens.
//
// The timer runs 2.25 units per real second and every display divides it by 1.5, so the shown
// countdown drops 1.5 per second: the alarm starts at alarmDuration x 1.5 units (60.00 shown,
// 40 real seconds with the default), the inspection at inspectionDuration units (about 4.44 s).
// A run without a player counts as not alive. A run whose bunker area is missing does not end
// (an error is logged each frame).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace engine {
class Collider;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class GameStateManager : public engine::Component {
 public:
  enum class GameState : int32_t { Start = 0, HouseInspection = 1, AlarmState = 2 };

  static constexpr const char* kStatusKey = "PlayerStatus";
  static constexpr const char* kCutsceneScene = "StartCutscene";
  static constexpr float kTimerRate = 2.25f;   // timer units per real second
  static constexpr float kDisplayScale = 1.5f; // timer units per shown second

  static engine::PerWorld<engine::Ref<GameStateManager>> Instance;

  // Authored settings.
  float inspectionDuration = 10;  // timer units
  float alarmDuration = 60;       // shown seconds
  engine::Ref<engine::GameObject> startUI;
  engine::Ref<engine::ui::Text> countdownText;  // may be absent
  engine::Ref<engine::ui::Text> alarmStartText;
  engine::Ref<engine::Collider> bunkerArea;

  // Run-time.
  GameState currentState = GameState::Start;
  float timer = 0;
  bool canCollectItems = false;

  void ChangeState(GameState newState);
  // Bound to the start screen's button.
  void CloseStartUI();
  void UpdateCountdownText();
  void EndGame();
  void LoadScene(const std::string& sceneName, const std::string& playerStatus);
  bool CanPlayerCollectItems() const { return canCollectItems; }

  static std::string StateName(GameState state);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("inspectionDuration", &GameStateManager::inspectionDuration);
    t.Field("alarmDuration", &GameStateManager::alarmDuration);
    t.Field("startUI", &GameStateManager::startUI);
    t.Field("countdownText", &GameStateManager::countdownText);
    t.Field("alarmStartText", &GameStateManager::alarmStartText);
    t.Field("bunkerArea", &GameStateManager::bunkerArea);
    t.Method("CloseStartUI", &GameStateManager::CloseStartUI);
    t.Method("EndGame", &GameStateManager::EndGame);
  }

 private:
  bool ended_ = false;  // a scene change was asked for: the run ends once
};

template <>
struct engine::EnumNames<GameStateManager::GameState> {
  static constexpr std::pair<const char*, GameStateManager::GameState> values[] = {
      {"Start", GameStateManager::GameState::Start},
      {"HouseInspection", GameStateManager::GameState::HouseInspection},
      {"AlarmState", GameStateManager::GameState::AlarmState},
  };
};
