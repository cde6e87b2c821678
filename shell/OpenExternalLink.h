#pragma once
// A link button's action: opens `url` in the system browser. Only http and https links are
// opened, never through a shell (engine::OpenURL); a headless run only records them.
#include <string>

#include "engine/core/Component.h"

class OpenExternalLink : public engine::Component {
 public:
  std::string url;  // authored

  void OpenURL();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("url", &OpenExternalLink::url);
    t.Method("OpenURL", &OpenExternalLink::OpenURL);
  }
};
