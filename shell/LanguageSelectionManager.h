#pragma once
// The language scene's buttons: five languages and the way on to the menu. Each language button
// switches the live LocalizationManager (the texts of the scene follow at once); going on
// without pressing one keeps the language the run started with.
#include <string>

#include "engine/core/Component.h"

class LanguageSelectionManager : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "Menu";

  void SetEnglish();
  void SetFrench();
  void SetRussian();
  void SetItalian();
  void SetBrazilian();
  void GoToMainMenu();

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Method("SetEnglish", &LanguageSelectionManager::SetEnglish);
    t.Method("SetFrench", &LanguageSelectionManager::SetFrench);
    t.Method("SetRussian", &LanguageSelectionManager::SetRussian);
    t.Method("SetItalian", &LanguageSelectionManager::SetItalian);
    t.Method("SetBrazilian", &LanguageSelectionManager::SetBrazilian);
    t.Method("GoToMainMenu", &LanguageSelectionManager::GoToMainMenu);
  }

 private:
  void SetLanguage(const std::string& code, const std::string& name);
};
