#pragma once
// A keyboard shortcut for a canvas button of the house: the key presses the button while the
// button is shown (its object active), as a click would.
#include <string>

#include "engine/core/Component.h"

class ButtonKey : public engine::Component {
 public:
  std::string key;  // the key's name, "e", "space", "return"

  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("key", &ButtonKey::key);
  }
};
