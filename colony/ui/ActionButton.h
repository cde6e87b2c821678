#pragma once
// A button that carries an action (sleep, eat, ...): its click passes the action on to onClick,
// which the colonist panel and the work lines bind to order it for their colonist.
#include <memory>

#include "colony/content/ActionBasic.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Quarrow {

class ActionButton : public engine::Component {
 public:
  std::shared_ptr<ActionBasic> action;
  engine::CallbackList<ActionBasic*> onClick;

  void OnFirstFrame() override;
  void OnClick();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("action", &ActionButton::action);
    t.Field("onClick", &ActionButton::onClick);
    t.Method("OnClick", &ActionButton::OnClick);
  }
};

}  // namespace Quarrow
