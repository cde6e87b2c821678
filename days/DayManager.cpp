/*
 * Drives the day cycle: a button press raises the day number, starts the splash, fires the new-day
 * event and then saves, in that order. The splash and the save notice are routines that run on
 * over later frames; their ids are kept so that a new one can stop its predecessor, and 0 means
 * that none is running. A loaded save sets the day through RestoreDay, which changes and shows the
 * number without firing the event.
 */
#include "days/DayManager.h"

#include <algorithm>
#include <string>

#include "days/BlinkingLight.h"
#include "days/Bunker.h"
#include "days/Character.h"
#include "days/GameSaveManager.h"
#include "days/GameSaveRecord.h"
#include "days/ScenarioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(DayManager, "DayManager");

// Empty references are dropped, so the result can be shorter than `characters` and its indices
// need not match.
std::vector<Character*> DayManager::family() const {
  std::vector<Character*> out;
  for (const auto& c : characters)
    if (Character* member = c.get()) out.push_back(member);
  return out;
}

engine::ui::Button* DayManager::NextDayButton() const { return nextDayButton.get(); }

// The family has to be collected before the save is loaded, since family() reads the list filled
// here.
void DayManager::OnFirstFrame() {
  if (currentDay == 1) engine::Log::Info("day_1_started_EVENT");
  if (engine::ui::Button* button = nextDayButton.get()) button->onClick.Add([this] { AdvanceToNextDay(); }, this);
  UpdateDayDisplay();
  characters.clear();
  for (Character* c : gameObject().world().FindObjectsOfType<Character>(true)) characters.emplace_back(c);
  if (engine::Preferences::HasKey(GameSaveManager::kSaveKey))
    if (GameSaveManager* saves = GameSaveManager::instance.get())
      saves->LoadGame(this, family(), scenarioManager.get(), bunker.get());
  ResetLights();
}

void DayManager::ResetLights() {
  if (BlinkingLight* light = firstLight.get()) light->StartBlinking();
  if (BlinkingLight* light = secondLight.get()) light->StopBlinking();
}

void DayManager::UpdateDayDisplay() {
  if (engine::ui::Text* text = dayDisplay.get()) text->SetText("Day " + std::to_string(currentDay));
}

void DayManager::SetCurrentDay(int32_t day) { currentDay = std::clamp(day, GameData::kFirstDay, GameData::kLastDay); }

// The number changes before the event fires, so handlers that ask for the day get the new one. At
// the last day only the number stays; splash, event and save still run.
void DayManager::AdvanceToNextDay() {
  if (currentDay < GameData::kLastDay)
    SetCurrentDay(currentDay + 1);
  else
    engine::Log::Warning("Day " + std::to_string(currentDay) + " is the last the counter holds; the day stays");
  UpdateDayDisplay();
  ContinueAdvanceToNextDay();
  ResetLights();
}

void DayManager::RestoreDay(int32_t day) {
  SetCurrentDay(day);
  UpdateDayDisplay();
}

// A splash still running is stopped first, or two fades would write the same alpha. The save
// follows the event so that it holds what the event's handlers did to the family and the shelves.
void DayManager::ContinueAdvanceToNextDay() {
  if (splash_) StopRoutine(splash_);
  splash_ = StartRoutine(ShowSplashScreen());
  NewDay.Invoke();
  if (GameSaveManager* saves = GameSaveManager::instance.get())
    ShowSaveNotice(!saves->SaveGame(this, family(), scenarioManager.get(), bunker.get()));
}

// The old timer must stop before a new notice is shown. With a notice time of 4 seconds and
// failures at 0 and 3 seconds, it would hide the second notice at 4 instead of 7.
void DayManager::ShowSaveNotice(bool failed) {
  if (notice_) StopRoutine(notice_);
  notice_ = 0;
  engine::GameObject* notice = saveFailedNotice.get();
  if (!notice) return;
  notice->SetActive(failed);
  if (failed) notice_ = StartRoutine(HideSaveNoticeLater());
}

engine::Routine DayManager::HideSaveNoticeLater() {
  co_await engine::WaitForSeconds(saveNoticeTime);
  if (engine::GameObject* notice = saveFailedNotice.get()) notice->SetActive(false);
  notice_ = 0;
}

void DayManager::SetSplashScreenAlpha(float alpha) {
  if (engine::GameObject* splash = splashScreen.get())
    if (auto* image = splash->GetComponent<engine::ui::Image>()) image->color.a = alpha;
  if (engine::ui::Text* text = splashText.get()) text->color.a = alpha;
}

// Fades in, holds, fades out. The display time includes both fades: 3 seconds with fades of 1 and
// 1 leaves a hold of 1, and fades longer than the whole give a hold of 0 instead of a negative
// wait. A fade time of 0 skips its loop, so the division by it never runs.
engine::Routine DayManager::ShowSplashScreen() {
  engine::GameObject* splash = splashScreen.get();
  if (splash) splash->SetActive(true);
  if (engine::ui::Text* text = splashText.get()) text->SetText("Day " + std::to_string(currentDay));
  for (float t = 0; t < fadeInTime; t += engine::Time::deltaTime()) {
    SetSplashScreenAlpha(t / fadeInTime);
    co_await engine::NextFrame();
  }
  // The loop ends before t / fadeInTime is written as 1, so the full value is set here.
  SetSplashScreenAlpha(1);
  co_await engine::WaitForSeconds(std::max(0.0f, splashDisplayTime - (fadeInTime + fadeOutTime)));
  for (float t = 0; t < fadeOutTime; t += engine::Time::deltaTime()) {
    SetSplashScreenAlpha(1 - t / fadeOutTime);
    co_await engine::NextFrame();
  }
  SetSplashScreenAlpha(0);
  // The reference is looked up again because the object may have gone during the waits.
  if (engine::GameObject* s = splashScreen.get()) s->SetActive(false);
  splash_ = 0;
}
