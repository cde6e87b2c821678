#pragma once
// The main menu's buttons. New game drops the bunker-days save and opens the house run
// ("BrimloHouse"); while the game has no house run scene it goes through the cut-scene instead
// and says so in the log. Load game only checks for a bunker-days save: the button opens the
// bunker-days scene through LoadSceneDirectly("Bunker"), which reads the save itself.
#include <string>

#include "engine/core/Component.h"

class MenuManager : public engine::Component {
 public:
  static constexpr const char* kSaveKey = "SaveData";
  static constexpr const char* kHouseScene = "BrimloHouse";
  static constexpr const char* kCutsceneScene = "StartCutscene";

  void StartGame();
  void LoadGame();
  // Opens the named scene at once (at the end of the frame inside one); a missing scene is
  // logged and nothing changes.
  void LoadSceneDirectly(const std::string& sceneName);

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Method("StartGame", &MenuManager::StartGame);
    t.Method("LoadGame", &MenuManager::LoadGame);
    t.Method("LoadSceneDirectly", &MenuManager::LoadSceneDirectly);
  }
};
