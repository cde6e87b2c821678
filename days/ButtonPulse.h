#pragma once
// Makes the notebook's next-page button breathe on day 1: from its own scale up to `maxScale`
// and back, p = ping-pong(game time, lerpTime) / lerpTime (a period of 2 x lerpTime). When the day
// is no longer 1 the scale goes back and the pulse ends. While the button is hidden the pulse
// rests at the button's own scale and starts again when it is shown. The first click on day 1 is
// logged once as "Firebase Event: computer_next_page_clicked_1_day".
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class DayManager;

class ButtonPulse : public engine::Component {
 public:
  engine::Ref<DayManager> dayManager;
  float lerpTime = 1;   // seconds of one half of the pulse
  float minScale = 0.9f;  // kept for authors; the pulse starts from the button's own scale
  float maxScale = 1.1f;
  bool hasLoggedEvent = false;

  void ButtonClicked();
  bool isPulsing() const { return pulse_ != 0; }

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("dayManager", &ButtonPulse::dayManager);
    t.Field("lerpTime", &ButtonPulse::lerpTime);
    t.Field("minScale", &ButtonPulse::minScale);
    t.Field("maxScale", &ButtonPulse::maxScale);
    t.Method("ButtonClicked", &ButtonPulse::ButtonClicked);
  }

 private:
  bool IsDayOne() const;
  void Start();
  engine::Routine Pulse();
  engine::RoutineId pulse_ = 0;
  glm::vec3 startScale_{1};
  bool started_ = false;
};
