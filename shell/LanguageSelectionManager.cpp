/*
 * Turns button presses into a language change on the shared LocalizationManager or a load of the
 * menu scene, with the five language buttons all going through SetLanguage.
 */
#include "shell/LanguageSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/LocalizationManager.h"

ENGINE_REGISTER_TYPE(LanguageSelectionManager, "LanguageSelectionManager");

void LanguageSelectionManager::OnFirstFrame() { engine::Log::Info("language_scene_opened"); }

// The code picks the text resource, so "fr" loads "scenario_fr"; the name is used only in the log.
void LanguageSelectionManager::SetLanguage(const std::string& code, const std::string& name) {
  LocalizationManager* localization = LocalizationManager::instance.get();
  // Without a live manager the press changes nothing and only logs the error.
  if (!localization) {
    engine::Log::Error("LocalizationManager is not initialized");
    return;
  }
  // Returns after the texts are loaded and the registered handlers have run.
  localization->ChangeLanguage(code);
  engine::Log::Info("Language set to " + name);
}

void LanguageSelectionManager::SetEnglish() { SetLanguage("en", "English"); }
void LanguageSelectionManager::SetFrench() { SetLanguage("fr", "French"); }
void LanguageSelectionManager::SetRussian() { SetLanguage("ru", "Russian"); }
void LanguageSelectionManager::SetItalian() { SetLanguage("it", "Italian"); }
void LanguageSelectionManager::SetBrazilian() { SetLanguage("br", "Brazilian"); }

void LanguageSelectionManager::GoToMainMenu() {
  engine::Log::Info("language_to_menu_clicked");
  gameObject().world().LoadScene(kMenuScene);
}
