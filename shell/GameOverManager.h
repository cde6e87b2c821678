#pragma once
// The end of the bunker-days mode: at every new day it checks the family, and on the third new
// day after the first one that finds everyone dead (the fourth such day in a row) it shows the
// game-over screen once: "Game Over\nYou survived N days.", faded in over one second, then,
// `gameOverDisplayTime` seconds after the fade began, the menu scene. A living member at any
// new day in between starts the count again.
//
// The family and the day manager are given as their scene objects; the components on them that
// implement FamilyMemberState and NewDaySource (GameOverSources.h) are asked. An object without
// one counts as no member / no day source.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

class GameOverManager : public engine::Component {
 public:
  static constexpr const char* kMenuFallback = "Menu";

  std::vector<engine::Ref<engine::GameObject>> characters;  // the family
  engine::Ref<engine::GameObject> gameOverSplashScreen;      // with a full-screen image
  engine::Ref<engine::ui::Text> gameOverText;
  engine::Ref<engine::GameObject> dayManager;
  float gameOverDisplayTime = 4;          // seconds from the start of the fade to leaving
  std::string menuSceneName = "MainMenu";  // the authored value must name the real menu, "Menu"
  int daysAfterAllCharactersDied = 0;
  bool allCharactersDied = false;

  // The new-day handler.
  void OnNewDay();
  // Only the alpha of the splash image's colour and of the text's colour.
  void SetGameOverScreenAlpha(float alpha);
  bool gameOverShown() const { return shown_; }

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("characters", &GameOverManager::characters);
    t.Field("gameOverSplashScreen", &GameOverManager::gameOverSplashScreen);
    t.Field("gameOverText", &GameOverManager::gameOverText);
    t.Field("dayManager", &GameOverManager::dayManager);
    t.Field("gameOverDisplayTime", &GameOverManager::gameOverDisplayTime);
    t.Field("menuSceneName", &GameOverManager::menuSceneName);
    t.Method("OnNewDay", &GameOverManager::OnNewDay);
    t.Method("SetGameOverScreenAlpha", &GameOverManager::SetGameOverScreenAlpha);
  }

 private:
  engine::Routine ShowGameOver();
  bool shown_ = false;
};
