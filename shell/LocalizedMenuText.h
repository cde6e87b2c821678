#pragma once
// Shows the localized text of `key` on the text label of its own object, and follows language
// changes. Without a live LocalizationManager, or without a label, it logs an error once and
// the label keeps its authored text.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LocalizationManager;

class LocalizedMenuText : public engine::Component {
 public:
  std::string key;  // authored

  // Re-reads the text; the language-change handler.
  void UpdateText();

  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("key", &LocalizedMenuText::key);
    t.Method("UpdateText", &LocalizedMenuText::UpdateText);
  }

 private:
  engine::Ref<LocalizationManager> registeredWith_;
  engine::CallbackToken handler_ = 0;
};
