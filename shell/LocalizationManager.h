#pragma once
// The localization service: one dictionary of texts for the current language, loaded from the
// packaged text resource "scenario_" + code (one flat JSON object of key -> text). One instance
// serves the whole run: the first one created is kept across scene changes, and a later one
// removes its own scene object. Every launch starts in the authored `currentLanguage`.
//
// A resource that is missing, does not parse or whose root is not an object leaves the
// dictionary empty (an error is logged): every look-up then yields "Not Found".
#include <string>
#include <unordered_map>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

class LocalizationManager : public engine::Component {
 public:
  static constexpr const char* kNotFound = "Not Found";
  static constexpr const char* kResourcePrefix = "scenario_";

  // The live instance; empty until the first one is created.
  static engine::PerWorld<engine::Ref<LocalizationManager>> instance;

  std::string currentLanguage = "en";  // authored default
  // After a language change has loaded its texts, in the order of registration.
  engine::CallbackList<> OnLanguageChanged;
  // Key -> text of currentLanguage; replaced, never merged, on every load.
  std::unordered_map<std::string, std::string> localizedText;

  // Switches language: loads its texts, then calls every OnLanguageChanged handler.
  void ChangeLanguage(const std::string& newLanguageCode);
  // Rebuilds localizedText from the resource of `languageCode`; changes nothing else.
  void LoadLocalizedText(const std::string& languageCode);
  // The text of `key`, or "Not Found" (callers compare with it).
  std::string GetLocalizedValue(const std::string& key);

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("currentLanguage", &LocalizationManager::currentLanguage);
    t.Field("OnLanguageChanged", &LocalizationManager::OnLanguageChanged);
    t.Method("ChangeLanguage", &LocalizationManager::ChangeLanguage);
  }
};
