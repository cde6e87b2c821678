/*
 * Each load turns the members of one JSON object into dictionary entries, and look-ups read only
 * that dictionary. Creation claims the per-world slot and loads the authored language; a language
 * change reloads, then notifies. Removal frees the slot for a later instance.
 */
#include "shell/LocalizationManager.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER_TYPE(LocalizationManager, "LocalizationManager");

engine::PerWorld<engine::Ref<LocalizationManager>> LocalizationManager::instance;

void LocalizationManager::OnCreate() {
  if (!instance) {
    instance.Reset(this);
    gameObject().world().KeepAcrossLoads(&gameObject());
  } else if (instance.get() != this) {
    gameObject().world().Destroy(&gameObject());
  }
  LoadLocalizedText(currentLanguage);
}

void LocalizationManager::OnRemove() {
  // Only the holder clears the slot, so removing a duplicate leaves the kept instance reachable.
  if (instance.get() == this) instance.Reset();
}

void LocalizationManager::ChangeLanguage(const std::string& newLanguageCode) {
  engine::Log::Info("Changing language local to: " + newLanguageCode);
  currentLanguage = newLanguageCode;
  LoadLocalizedText(newLanguageCode);
  // Handlers run after the reload so that their look-ups see the new texts. They run after a
  // failed load too.
  if (!OnLanguageChanged.empty()) OnLanguageChanged.Invoke();
}

void LocalizationManager::LoadLocalizedText(const std::string& languageCode) {
  engine::Log::Info("Loading localized text for language: " + languageCode);
  localizedText.clear();
  const std::string name = kResourcePrefix + languageCode;
  const auto text = engine::Content::TextResource(name);
  if (!text) {
    engine::Log::Error("Could not find file: " + name);
    return;
  }
  engine::Json root;
  std::string error;
  if (!engine::ParseJsonLimited(*text, root, error)) {
    engine::Log::Error("Could not read file: " + name + ": " + error);
    return;
  }
  if (!root.is_object()) {
    engine::Log::Error("Could not read file: " + name + ": the text is not one JSON object");
    return;
  }
  // A value that is not a string is stored as its JSON text: 12 becomes "12". The replace handler
  // substitutes invalid UTF-8, where dump's default would throw.
  for (const auto& [key, value] : root.items())
    localizedText[key] =
        value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) {
  // Unlike operator[], find adds no entry for an unknown key.
  auto it = localizedText.find(key);
  std::string result = it == localizedText.end() ? kNotFound : it->second;
  engine::Log::Info("Fetching localized value for key: " + key + " Result: " + result);
  return result;
}
