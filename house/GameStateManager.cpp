#include "house/GameStateManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "house/BunkerInventory.h"
#include "house/Player.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(GameStateManager, "GameStateManager");

engine::PerWorld<engine::Ref<GameStateManager>> GameStateManager::Instance;

namespace {

std::string VectorText(const glm::vec3& v) { return engine::format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

std::string GameStateManager::StateName(GameState state) {
  for (const auto& [name, value] : engine::EnumNames<GameState>::values)
    if (value == state) return name;
  // A value without a name in the table is shown as its number, so 7 gives "7".
  return std::to_string(static_cast<int32_t>(state));
}

void GameStateManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    engine::Log::Info("An instance of GameStateManager already exists, destroying duplicate.");
    // The whole object goes, not just this component. Instance keeps pointing to the first
    // manager.
    gameObject().world().Destroy(&gameObject());
    return;
  }
  engine::Log::Info("GameStateManager instance set.");
  Instance.Reset(this);
}

void GameStateManager::OnRemove() {
  // A duplicate is removed too, and must not clear the reference to the manager that is running.
  if (Instance.get() == this) Instance.Reset();
}

void GameStateManager::OnFirstFrame() {
  if (Instance.get() != this) return;
  engine::Log::Info("Game started. Initial state set to Start.");
  ChangeState(GameState::Start);
  Show(startUI.get(), true);
}

void GameStateManager::CloseStartUI() {
  Show(startUI.get(), false);
  ChangeState(GameState::HouseInspection);
}

void GameStateManager::ChangeState(GameState newState) {
  engine::Log::Info("Changing state from " + StateName(currentState) + " to " + StateName(newState));
  currentState = newState;
  switch (newState) {
    case GameState::AlarmState:
      canCollectItems = true;
      // alarmDuration is in shown seconds while the timer is in units, so the default 60 becomes
      // 90. The inspection's duration is already in units and is taken as it is.
      timer = alarmDuration * kDisplayScale;
      if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySiren();
      if (engine::ui::Text* banner = alarmStartText.get()) Show(&banner->gameObject(), true);
      break;
    case GameState::HouseInspection:
      canCollectItems = false;
      timer = inspectionDuration;
      break;
    // Start changes neither the timer nor canCollectItems; both keep the values they had.
    case GameState::Start:
      break;
  }
}

void GameStateManager::OnUpdate() {
  if (Instance.get() != this) return;
  if (currentState == GameState::HouseInspection || currentState == GameState::AlarmState) {
    // The lower bound makes the timer land on exactly 0, which the exact comparison below depends
    // on.
    timer = std::max(timer - kTimerRate * engine::Time::deltaTime(), 0.0f);
    UpdateCountdownText();
  }
  if (timer != 0) return;
  engine::Log::Info("Timer reached zero. Current state: " + StateName(currentState));
  // Start has no branch here: its timer may be 0 as well, but the run waits there for
  // CloseStartUI.
  if (currentState == GameState::AlarmState)
    EndGame();
  else if (currentState == GameState::HouseInspection)
    ChangeState(GameState::AlarmState);
}

void GameStateManager::UpdateCountdownText() {
  if (engine::ui::Text* label = countdownText.get()) {
    const float shown = timer / kDisplayScale;
    // Up to 60 the label has two decimals, above that whole seconds rounded up: 90 units show as
    // 60.00, and 92 units (61.33) as 62.
    if (shown <= 60)
      label->SetText(engine::format("{0:F2}", shown));
    else
      label->SetText(engine::format("{0:F0}", std::ceil(shown)));
  }
  if (timer <= alarmDuration - 2)
    if (engine::ui::Text* banner = alarmStartText.get()) Show(&banner->gameObject(), false);
}

void GameStateManager::EndGame() {
  // The timer stays at 0 after the alarm, so OnUpdate calls this again each frame until the scene
  // is gone. The flag, set in LoadScene, makes the later calls do nothing.
  if (ended_) return;
  engine::Collider* area = bunkerArea.get();
  if (!area) {
    engine::Log::Error("Bunker area collider is missing or destroyed.");
    return;
  }
  // Starting from "died" means that only a player found inside the bounds changes the outcome.
  std::string status = "died";
  if (Player* player = Player::Instance.get()) {
    const glm::vec3 position = player->transform().position();
    const engine::Aabb bounds = area->bounds();
    engine::Log::Info("Player position: " + VectorText(position));
    engine::Log::Info("Bunker Area bounds: Center: " + VectorText(bounds.center) +
                      ", Extents: " + VectorText(bounds.extents));
    // Tests the player's position as a single point; a body that merely reaches into the area does
    // not count.
    if (bounds.Contains(position)) {
      engine::Log::Info("Player is inside the bunker area.");
      status = "alive";
    } else {
      engine::Log::Info("Player is outside the bunker area.");
    }
  } else {
    // No one to place: the run ends as for a player left outside.
    engine::Log::Error("No Player in the scene: the run ends as not alive.");
  }
  LoadScene(kCutsceneScene, status);
}

void GameStateManager::LoadScene(const std::string& sceneName, const std::string& playerStatus) {
  engine::Log::Info("Loading scene: " + sceneName + " with player status: " + playerStatus);
  engine::Preferences::SetString(kStatusKey, playerStatus);
  // The dead bring nothing home; the bunker area itself stays in its scene.
  if (playerStatus == "died") BunkerInventory::StockOf(gameObject().world()).Clear();
  ended_ = true;
  gameObject().world().LoadScene(sceneName);
}
