/*
 * Runs the clock and speed bar. Each update handles the keys before it writes the labels from
 * SaveData and TheGame. Keys and buttons share SetSpeed and the pause methods, and prev_mult
 * carries the speed from a pause to the resume. Without a game the speed reads as 1; without save
 * data the day and time read as 0.
 */
#include "colony/ui/GameUI.h"

#include <algorithm>
#include <cmath>

#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(GameUI, "GameUI");

namespace {

// Far below the int limit of about 2.1 billion, so the float to integer casts below stay in range.
constexpr float kLargestShown = 1e6f;

}  // namespace

std::string GameUI::ClockText(float day_time) {
  // A damaged save may hold anything; the text never overflows the integers it is made from.
  if (!std::isfinite(day_time) || day_time < 0) day_time = 0;
  day_time = std::min(day_time, kLargestShown);
  const int hours = static_cast<int>(std::floor(day_time));
  // 7.5 hours are 450 minutes, and 450 modulo 60 leaves 30. The remainder is below 60, so flooring
  // gives 59 at most.
  const int minutes = static_cast<int>(std::floor(std::fmod(day_time * 60.0f, 60.0f)));
  std::string text = std::to_string(hours) + ":";
  if (minutes < 10) text += "0";
  return text + std::to_string(minutes);
}

std::string GameUI::SpeedText(float speed_multiplier) {
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const float shown = std::isfinite(speed_multiplier) ? std::clamp(speed_multiplier, -kLargestShown, kLargestShown) : 0;
  const float rounded = std::nearbyint(shown);
  return "X" + std::to_string(static_cast<long long>(rounded));
}

void GameUI::OnUpdate() {
  TheGame* game = TheGame::Get();
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) TogglePause();
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) SetSpeed(1);
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2)) SetSpeed(2);
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha3)) SetSpeed(4);

  const SaveData* w = SaveData::Get();
  if (engine::ui::Text* label = day.get()) label->SetText("DAY " + std::to_string(w ? w->day : 0));
  if (engine::ui::Text* label = time.get()) label->SetText(ClockText(w ? w->day_time : 0));
  const float speed = game ? game->GetSpeedMultiplier() : 1.0f;
  if (engine::ui::Text* label = multiplier.get()) label->SetText(SpeedText(speed));
  if (engine::ui::Text* label = paused.get()) {
    const bool stopped = speed < kStoppedSpeed;
    // The object is switched only when its state differs, not on every frame.
    if (label->gameObject().activeSelf() != stopped) label->gameObject().SetActive(stopped);
  }
}

void GameUI::TogglePause() {
  TheGame* game = TheGame::Get();
  if (!game) return;
  if (game->GetSpeedMultiplier() > kStoppedSpeed) {
    // Must come before the speed is set to 0, or the running speed is lost: at 2 it stores 2, and
    // the next toggle restores 2.
    RememberRunningSpeed();
    game->SetGameSpeedMultiplier(0);
  } else {
    game->SetGameSpeedMultiplier(prev_mult);
  }
}

void GameUI::OnClickSpeed0() {
  TheGame* game = TheGame::Get();
  if (!game) return;
  // A second press while stopped keeps the stored speed, because RememberRunningSpeed ignores a
  // stopped game.
  RememberRunningSpeed();
  game->SetGameSpeedMultiplier(0);
}

void GameUI::SetSpeed(float speed) {
  // Stored along with being applied, so choosing a speed during a pause ends the pause and
  // replaces the speed it would have resumed.
  prev_mult = speed;
  if (TheGame* game = TheGame::Get()) game->SetGameSpeedMultiplier(speed);
}

void GameUI::RememberRunningSpeed() {
  // The speed in effect may have been set elsewhere (content, a script); a resume brings it back.
  const TheGame* game = TheGame::Get();
  if (game && game->GetSpeedMultiplier() > kStoppedSpeed) prev_mult = game->GetSpeedMultiplier();
}

}  // namespace Quarrow
