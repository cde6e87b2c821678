/*
 * Fills the label once on the first frame, then again from a handler on each language change. The
 * manager it registered with is remembered, so that removal takes the handler off that same one.
 */
#include "shell/LocalizedMenuText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "shell/LocalizationManager.h"

ENGINE_REGISTER_TYPE(LocalizedMenuText, "LocalizedMenuText");

void LocalizedMenuText::OnFirstFrame() {
  auto* label = GetComponent<engine::ui::Text>();
  LocalizationManager* localization = LocalizationManager::instance.get();
  if (!localization) {
    engine::Log::Error("LocalizationManager is not initialized");
    return;
  }
  if (!label) {
    engine::Log::Error("No text label component found on " + gameObject().name());
    return;
  }
  // Set directly because the handler runs only on later changes.
  label->SetText(localization->GetLocalizedValue(key));
  // Owned by this label, so that a label gone with its scene is never called again.
  handler_ = localization->OnLanguageChanged.Add([this] { UpdateText(); }, this);
  registeredWith_.Reset(localization);
}

void LocalizedMenuText::UpdateText() {
  // Manager and label are looked up afresh on each call, and if either is gone the text stays as
  // it is.
  LocalizationManager* localization = LocalizationManager::instance.get();
  auto* label = GetComponent<engine::ui::Text>();
  if (localization && label) label->SetText(localization->GetLocalizedValue(key));
}

void LocalizedMenuText::OnRemove() {
  // Empty when the first frame ended early without registering, and then there is no handler to
  // remove.
  if (LocalizationManager* localization = registeredWith_.get()) localization->OnLanguageChanged.Remove(handler_);
  registeredWith_.Reset();
}
