#pragma once
// The colony scene's controller: decides at scene start whether the world state is a new game or
// a loaded one, re-creates the run-time objects of an earlier run, tells every colony object to
// initialise itself, runs the day clock, holds the pauses and the speed multiplier, and is the
// one entry point for saving, loading, starting a new colony and changing scene.
//
// The clock and play time live in the world state (SaveData), so they carry on across scene
// changes, saves and loads. All arithmetic of the clock is in 32-bit floats.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

enum class StartPhase;

class TheGame : public engine::Component {
 public:
  // Every colony object subscribes to these four when it is created; no other code does.
  engine::CallbackList<const std::string&> beforeSave;  // file name, just before the world state is written
  engine::CallbackList<> onStart;                       // once, at the start of the first update
  engine::CallbackList<> onStartLoad;                   // after onStart, for an existing game
  engine::CallbackList<> onStartNewGame;                // after onStart, for a new game
  engine::CallbackList<> onNewDay;                      // the day counter advanced
  // Open hooks of the static Load and NewGame: after the world state is in memory, before the
  // scene is loaded.
  static inline engine::PerWorld<engine::CallbackList<const std::string&>> afterLoad;                          // file name
  static inline engine::PerWorld<engine::CallbackList<const std::string&, const std::string&>> afterNewGame;  // file name, scene

  bool paused = false;           // by the player (pause menu)
  bool paused_gameplay = false;  // by a running narrative event
  bool scene_transition = false;  // a timed scene change has started; later requests are ignored
  float speed_multiplier = 1;
  float game_speed_per_hour = 1;     // speed_multiplier x game_speed, refreshed every running frame
  float game_speed_per_sec = 0.002f;  // game hours per real second
  bool inited = false;                // AfterStart has run
  int prev_day = 0;                   // the last day onNewDay was raised for (or found at start)

  static constexpr const char* kColonyScene = "NewBunker";

  static engine::PerWorld<engine::Ref<TheGame>> instance;
  // The instance; when unset, the scene's TheGame, cached. nullptr outside the colony.
  static TheGame* Get();

  bool IsPaused() const { return paused || paused_gameplay || speed_multiplier < 0.001f; }
  void Pause() { paused = true; }
  void Unpause() { paused = false; }
  void PauseScript() { paused_gameplay = true; }
  void UnpauseScript() { paused_gameplay = false; }
  void SetGameSpeedMultiplier(float mult) { speed_multiplier = mult; }
  float GetSpeedMultiplier() const { return speed_multiplier; }
  float GetGameTimeSpeedPerHour() const { return game_speed_per_hour; }
  // Game hours per real second: the unit of every time-based rate of the simulation.
  float GetGameTimeSpeed() const { return game_speed_per_sec; }
  // Absolute game hour: day x 24 + day_time.
  float GetTimestamp() const;
  bool IsNight() const;

  // A scene change with a fade to black, one second long. Ignored while one is under way.
  void TransitionToScene(const std::string& scene, int entry_index);
  // At the end of this frame. The entry index has no effect.
  static void GoToScene(const std::string& scene, int entry_index = 0);

  // Writes the world state under its own name / under `filename`. False when the name is invalid
  // or the file could not be written.
  bool Save();
  bool Save(const std::string& filename);
  // Reads the save (a fresh world state when it cannot be read) and opens its scene; a world
  // state that names no loadable scene opens the colony. False for an invalid name.
  static void Load();
  static bool Load(const std::string& filename);
  // A fresh world state in memory (nothing written), then opens `scene`. False for an invalid name.
  static void NewGame();
  static bool NewGame(const std::string& filename, const std::string& scene);
  static void DeleteGame(const std::string& filename);
  static bool IsMobile() { return true; }

  int ExecutionOrder() const override { return -1000; }
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("beforeSave", &TheGame::beforeSave);
    t.Field("onStart", &TheGame::onStart);
    t.Field("onStartLoad", &TheGame::onStartLoad);
    t.Field("onStartNewGame", &TheGame::onStartNewGame);
    t.Field("onNewDay", &TheGame::onNewDay);
    t.Field("speed_multiplier", &TheGame::speed_multiplier);
    t.Method("Pause", &TheGame::Pause);
    t.Method("Unpause", &TheGame::Unpause);
    t.Method("PauseScript", &TheGame::PauseScript);
    t.Method("UnpauseScript", &TheGame::UnpauseScript);
    t.Method("SetGameSpeedMultiplier", &TheGame::SetGameSpeedMultiplier);
  }

 private:
  void AfterStart();
  // The start steps the kinds registered for `phase` (ColonyKinds), in their order.
  void RunStartSteps(StartPhase phase, engine::GameObject* spawns);
  void AdvanceClock(float dt);
  engine::Routine FadeThenGoTo(std::string scene, int entry_index);
};

}  // namespace Quarrow
