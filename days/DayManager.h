#pragma once
// The day counter of the bunker days. The next-day button advances it: the day number goes up,
// the "Day N" splash fades in and out, the new-day event `NewDay` runs (its authored handlers —
// the family's daily step and the rations — first, then those added in code: the scenario
// manager, the game over), the game is saved when a save manager is live, and the guide lights
// are reset (the first blinks, the second is dark). A save that could not be written shows
// `saveFailedNotice` for `saveNoticeTime` seconds (hidden again by the next save that works).
// The day stays within 1 .. GameData::kLastDay: at the last day the counter stays where it is.
//
// On its first frame it collects the family (every bunker-days Character of the scene, away
// members too) and applies the bunker-days save again when there is one, so the save's shelf
// counts win over what the shelves took from the alarm run.
#include <cstdint>
#include <vector>

#include "days/DayClock.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shell/GameOverSources.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine
class Bunker;
class BlinkingLight;
class Character;
class ScenarioManager;

class DayManager : public DayClock {
 public:
  std::vector<engine::Ref<Character>> characters;  // collected on the first frame
  engine::Ref<ScenarioManager> scenarioManager;
  engine::Ref<Bunker> bunker;
  engine::Ref<BlinkingLight> firstLight, secondLight;
  int32_t currentDay = 1;
  engine::Ref<engine::ui::Button> nextDayButton;
  engine::Ref<engine::ui::Text> dayDisplay;          // "Day N"
  engine::Ref<engine::GameObject> splashScreen;      // with a full-screen image
  engine::Ref<engine::ui::Text> splashText;
  float fadeInTime = 1;          // seconds
  float fadeOutTime = 1;         // seconds
  float splashDisplayTime = 2;   // seconds, fades included
  engine::Ref<engine::GameObject> saveFailedNotice;  // "Game not saved", hidden until a save fails
  float saveNoticeTime = 4;      // seconds
  engine::CallbackList<> NewDay;  // the new-day event

  void AdvanceToNextDay();
  // The splash, the new-day event and the save: once per advance.
  void ContinueAdvanceToNextDay();
  void UpdateDayDisplay();
  // Clamped to 1 .. GameData::kLastDay.
  void SetCurrentDay(int32_t day);
  int32_t GetCurrentDay() const override { return currentDay; }
  void RestoreDay(int32_t day) override;
  // Only the alpha of the splash image and of its text.
  void SetSplashScreenAlpha(float alpha);
  engine::Routine ShowSplashScreen();

  engine::CallbackList<>& NewDayEvent() override { return NewDay; }
  engine::ui::Button* NextDayButton() const override;
  // The family as raw pointers for one call (the save and the rations take them so).
  std::vector<Character*> family() const;

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("scenarioManager", &DayManager::scenarioManager);
    t.Field("bunker", &DayManager::bunker);
    t.Field("firstLight", &DayManager::firstLight);
    t.Field("secondLight", &DayManager::secondLight);
    t.Field("currentDay", &DayManager::currentDay);
    t.Field("nextDayButton", &DayManager::nextDayButton);
    t.Field("dayDisplay", &DayManager::dayDisplay);
    t.Field("splashScreen", &DayManager::splashScreen);
    t.Field("splashText", &DayManager::splashText);
    t.Field("fadeInTime", &DayManager::fadeInTime);
    t.Field("fadeOutTime", &DayManager::fadeOutTime);
    t.Field("splashDisplayTime", &DayManager::splashDisplayTime);
    t.Field("saveFailedNotice", &DayManager::saveFailedNotice);
    t.Field("saveNoticeTime", &DayManager::saveNoticeTime);
    t.Field("NewDay", &DayManager::NewDay);
    t.Method("AdvanceToNextDay", &DayManager::AdvanceToNextDay);
  }

 private:
  void ResetLights();
  void ShowSaveNotice(bool failed);
  engine::Routine HideSaveNoticeLater();
  engine::RoutineId splash_ = 0;
  engine::RoutineId notice_ = 0;
};
