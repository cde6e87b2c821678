/*
 * Watches for the whole family being dead and, after a delay counted in days, shows a closing
 * screen and returns to the menu. The day source's event drives the counting; the screen itself is
 * a coroutine that runs in seconds. The count starts on the first day event that finds nobody
 * alive, and one living member on a later event cancels it.
 */
#include "shell/GameOverManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameOverSources.h"

ENGINE_REGISTER_TYPE(GameOverManager, "GameOverManager");

void GameOverManager::OnFirstFrame() {
  engine::GameObject* days = dayManager.get();
  NewDaySource* source = days ? days->GetComponent<NewDaySource>() : nullptr;
  // Without a source nothing ever calls the day check, so the screen can never appear.
  if (!source) {
    engine::Log::Warning("GameOverManager on " + gameObject().name() + " has no day manager to follow");
    return;
  }
  source->NewDayEvent().Add([this] { OnNewDay(); }, this);
}

void GameOverManager::OnNewDay() {
  for (const auto& ref : characters) {
    engine::GameObject* member = ref.get();
    const FamilyMemberState* state = member ? member->GetComponent<FamilyMemberState>() : nullptr;
    // One living member settles it. An empty reference or an object without a state counts as not
    // alive, and so does an empty list as a whole.
    if (state && state->IsAlive()) {
      allCharactersDied = false;
      return;
    }
  }
  // The first event with nobody alive only starts the count at 0. The next three raise it to 1, 2
  // and 3, so the screen comes on the fourth such event in a row.
  if (!allCharactersDied) {
    allCharactersDied = true;
    daysAfterAllCharactersDied = 0;
    return;
  }
  ++daysAfterAllCharactersDied;
  // The shown_ flag keeps the screen to a single run, even if someone is found alive later and the
  // count reaches 3 again.
  if (daysAfterAllCharactersDied == 3 && !shown_) {
    shown_ = true;
    StartRoutine(ShowGameOver());
  }
}

void GameOverManager::SetGameOverScreenAlpha(float alpha) {
  if (engine::GameObject* splash = gameOverSplashScreen.get())
    if (auto* image = splash->GetComponent<engine::ui::Image>()) image->color.a = alpha;
  if (engine::ui::Text* text = gameOverText.get()) text->color.a = alpha;
}

engine::Routine GameOverManager::ShowGameOver() {
  if (engine::GameObject* splash = gameOverSplashScreen.get()) splash->SetActive(true);
  engine::GameObject* days = dayManager.get();
  const NewDaySource* source = days ? days->GetComponent<NewDaySource>() : nullptr;
  // The day is read once, before the waits, so the text keeps the number from when the screen
  // opened; without a source it says 0.
  const int day = source ? source->GetCurrentDay() : 0;
  if (engine::ui::Text* text = gameOverText.get())
    text->SetText("Game Over\nYou survived " + std::to_string(day) + " days.");
  constexpr float kFadeTime = 1.0f;
  // The first pass sets alpha to 0 in the same step that switches the splash on, so it does not
  // flash at full strength.
  for (float t = 0; t < kFadeTime; t += engine::Time::deltaTime()) {
    SetGameOverScreenAlpha(t / kFadeTime);
    co_await engine::NextFrame();
  }
  // The loop ends without drawing its last value, so full alpha is set here.
  SetGameOverScreenAlpha(1);
  // The display time includes the fade: a setting of 5 waits 4 more seconds, and one shorter than
  // the fade waits none.
  co_await engine::WaitForSeconds(std::max(0.0f, gameOverDisplayTime - kFadeTime));
  engine::World& world = gameObject().world();
  // The configured menu name is checked first, so that a wrong one is logged and the fallback
  // opens instead.
  if (world.SceneExists(menuSceneName)) {
    world.LoadScene(menuSceneName);
    co_return;
  }
  engine::Log::Error("Game over: the menu scene \"" + menuSceneName + "\" is missing, opening \"" + kMenuFallback +
                     "\"");
  world.LoadScene(kMenuFallback);
}
