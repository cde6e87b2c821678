/*
 * Handles the menu buttons: both new game and load game click and stop the music first, but only
 * new game deletes the save and changes scene.
 */
#include "shell/MenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(MenuManager, "MenuManager");

namespace {

void ClickAndStopMusic() {
  // Without an AudioManager the buttons still work, just silently.
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->PlaySFX(audio->buttonClickSound);
    audio->StopBGM();
  }
}

}  // namespace

void MenuManager::OnFirstFrame() { engine::Log::Info("Menu scene started"); }

void MenuManager::StartGame() {
  ClickAndStopMusic();
  // Deleted before the scene is chosen, so the save is gone on the cut-scene path as well.
  engine::Preferences::DeleteKey(kSaveKey);
  engine::World& world = gameObject().world();
  if (world.SceneExists(kHouseScene)) {
    world.LoadScene(kHouseScene);
    return;
  }
  engine::Log::Warning(std::string("The house run scene \"") + kHouseScene + "\" is missing: going on to \"" +
                       kCutsceneScene + "\"");
  world.LoadScene(kCutsceneScene);
}

void MenuManager::LoadGame() {
  ClickAndStopMusic();
  // Only the log depends on the save; no scene is loaded here.
  if (!engine::Preferences::HasKey(kSaveKey)) engine::Log::Info("No saved game found!");
}

void MenuManager::LoadSceneDirectly(const std::string& sceneName) { gameObject().world().LoadSceneNow(sceneName); }
