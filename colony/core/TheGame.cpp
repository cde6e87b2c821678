#include "colony/core/TheGame.h"

#include <limits>
#include <vector>

#include "colony/core/GameData.h"
#include "colony/core/SceneNav.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/ScreenFader.h"
#include "colony/core/TheAudio.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheGame, "TheGame");

engine::PerWorld<engine::Ref<TheGame>> TheGame::instance;

// A search that finds nothing leaves the instance unset, so the next call searches again.
TheGame* TheGame::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<TheGame>());
  return instance.get();
}

// Day 3 at 6.5 hours gives 78.5; without a world state the result is 0.
float TheGame::GetTimestamp() const {
  const SaveData* w = SaveData::Get();
  return w ? static_cast<float>(w->day) * 24.0f + w->day_time : 0.0f;
}

// Hour 6.0 already counts as day and 18.0 as night. Without a world state it is never night.
bool TheGame::IsNight() const {
  const SaveData* w = SaveData::Get();
  return w && (w->day_time < 6.0f || w->day_time >= 18.0f);
}

void TheGame::OnCreate() {
  instance.Reset(this);
  SaveData::LoadLast();
}

void TheGame::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void TheGame::OnFirstFrame() {
  SaveData* w = SaveData::AutoLoad(SaveData::GetLastSave());
  engine::World& world = gameObject().world();
  engine::GameObject* spawns = world.CreateObject("SaveFileSpawns");
  prev_day = w->day;  // so that loading a game raises no new-day callback
  // The build panel, then re-creation kind by kind, then characters back at their places.
  RunStartSteps(StartPhase::FirstFrame, spawns);
  // Set after the steps, so while they run the world state still holds its earlier scene name.
  w->current_scene = world.activeSceneName();
}

// A step has to cope with a null `spawns`, which is what the AfterStart phase passes. Without a
// world state no step runs.
void TheGame::RunStartSteps(StartPhase phase, engine::GameObject* spawns) {
  SaveData* w = SaveData::Get();
  if (!w) return;
  engine::World& world = gameObject().world();
  const std::string scene = world.activeSceneName();
  StartContext context{world, *w, spawns, scene};
  for (const StartStep& step : ColonyKinds::Of(world).Steps(phase, scene))
    if (step.run) step.run(context);
}

void TheGame::AfterStart() {
  // Set before the callbacks, so their listeners already find the game initialised.
  inited = true;
  onStart.Invoke();
  engine::Log::Info("AfterStart called in TheGame");
  SaveData* w = SaveData::AutoLoad(SaveData::GetLastSave());
  if (w->IsNewGame()) {
    w->play_time = 0.01f;
    onStartNewGame.Invoke();
    engine::Log::Info("New game started");
  } else {
    onStartLoad.Invoke();
    engine::Log::Info("Existing game loaded");
  }
  const std::string scene = SceneNav::GetCurrentScene();
  if (scene == kColonyScene)
    engine::Log::Info("Current scene is NewBunker");
  else
    engine::Log::Info("Current scene is: " + scene);
  // What other kinds do once every object has subscribed (nothing fills kCarriedGoods yet).
  RunStartSteps(StartPhase::AfterStart, nullptr);
  const GameData* data = GameData::Get();
  if (data && !data->music_playlist.empty()) {
    // The upper bound is exclusive: a playlist of three gives 0, 1 or 2.
    int pick = engine::Random::Range(0, static_cast<int>(data->music_playlist.size()));
    TheAudio::Music("music", engine::AudioClip::Load(data->music_playlist[static_cast<size_t>(pick)]), 0.4f);
  }
}

// The first clock step comes in the same frame as AfterStart, so a pause set by a start listener
// already holds it back.
void TheGame::OnUpdate() {
  if (!inited) AfterStart();
  AdvanceClock(engine::Time::deltaTime());
}

// With game_speed 360 and a multiplier of 2, the hourly speed is 720 and the rate 0.2 game hours
// per real second, so a frame of 0.05 s adds 0.01 hours. While paused, both speed fields keep
// their last values, so code that uses the rates has to check IsPaused itself.
void TheGame::AdvanceClock(float dt) {
  if (paused || paused_gameplay) return;
  if (speed_multiplier < 0.001f) return;
  SaveData* w = SaveData::Get();
  if (!w) return;
  const GameData* data = GameData::Get();
  const float game_speed = data ? data->game_speed : GameData().game_speed;
  game_speed_per_hour = speed_multiplier * game_speed;
  game_speed_per_sec = game_speed_per_hour / 3600.0f;
  w->day_time += game_speed_per_sec * dt;
  if (w->day_time >= 24.0f) {
    // The hours past midnight are dropped; at most one day passes per frame. The counter stops at
    // its largest value rather than wrap to a day before every day seen (a file may hold any day).
    if (w->day < std::numeric_limits<int>::max()) w->day += 1;
    w->day_time = 0.0f;
  }
  // Adds the frame time as it is, without the speed multiplier.
  w->play_time += dt;
  // Compared with the last announced day, not tied to the rollover above: if the day goes from 3
  // to 7 by other means, the callback is raised once. Listeners see the new day already in the
  // world state.
  if (w->day > prev_day) {
    prev_day = w->day;
    onNewDay.Invoke();
  }
}

void TheGame::TransitionToScene(const std::string& scene, int entry_index) {
  if (scene_transition) return;
  // Checked before the flag is set, so a request for an unknown scene does not block later ones.
  if (!SceneNav::DoSceneExist(scene)) {
    engine::Log::Info("Scene don't exist: " + scene);
    return;
  }
  scene_transition = true;
  StartRoutine(FadeThenGoTo(scene, entry_index));
}

// The scene name is taken by value because the routine outlives the call that started it; a
// reference could dangle after the wait. The second passes even when there is no fader.
engine::Routine TheGame::FadeThenGoTo(std::string scene, int entry_index) {
  if (ScreenFader* fader = gameObject().world().FindObjectOfType<ScreenFader>()) fader->FadeToBlack();
  co_await engine::WaitForSeconds(1.0f);
  GoToScene(scene, entry_index);
}

void TheGame::GoToScene(const std::string& scene, int) {
  if (scene.empty()) return;
  if (SaveData* w = SaveData::Get()) w->current_scene = scene;
  SceneNav::GoTo(scene);
}

bool TheGame::Save() {
  SaveData* w = SaveData::Get();
  return w && Save(w->filename);
}

bool TheGame::Save(const std::string& filename) {
  if (!SaveSystem::IsValidFilename(filename)) return false;
  if (!SaveData::Get()) SaveData::AutoLoad(filename);
  SaveData::Get()->current_scene = SceneNav::GetCurrentScene();
  // Until the scene start has given the objects their saved state (orders, targets), the world
  // state is what was loaded, whole; the objects would only write their blank start over it.
  if (inited) beforeSave.Invoke(filename);
  return SaveData::Save(filename, SaveData::GetShared());
}

void TheGame::Load() { Load(SaveData::GetLastSave()); }

bool TheGame::Load(const std::string& filename) {
  if (!SaveSystem::IsValidFilename(filename)) return false;
  SaveData::Unload();
  SaveData* w = SaveData::AutoLoad(filename);
  afterLoad->Invoke(filename);
  // A world state that was never saved in a scene (or names a scene this build lacks) has no
  // scene of its own to open; the colony is where it belongs.
  std::string scene = w ? w->current_scene : std::string();
  if (!SceneNav::DoSceneExist(scene)) scene = kColonyScene;
  SceneNav::GoTo(scene);
  return true;
}

void TheGame::NewGame() { NewGame(SaveData::GetLastSave(), SceneNav::GetCurrentScene()); }

bool TheGame::NewGame(const std::string& filename, const std::string& scene) {
  if (!SaveSystem::IsValidFilename(filename)) return false;
  SaveData::NewGame(filename);
  afterNewGame->Invoke(filename, scene);
  SceneNav::GoTo(scene);
  return true;
}

void TheGame::DeleteGame(const std::string& filename) { SaveData::Delete(filename); }

}  // namespace Quarrow
