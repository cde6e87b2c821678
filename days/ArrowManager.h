#pragma once
// The guide arrow of day 1: shown at `initialPosition` when the notebook closes, breathing between
// scale 0.5 and 0.7 with one second per half (a period of two seconds); hidden when the control
// panel is tapped or the rations of a new day are served. It shows on day 1 only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
class DayManager;

class ArrowManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::GameObject> initialPosition;
  engine::Ref<DayManager> dayManager;

  void ShowArrow();
  void HideArrow();
  void StartArrowAnimation();
  void StopArrowAnimation();
  bool isFirstDay() const;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("arrow", &ArrowManager::arrow);
    t.Field("initialPosition", &ArrowManager::initialPosition);
    t.Field("dayManager", &ArrowManager::dayManager);
    t.Method("ShowArrow", &ArrowManager::ShowArrow);
    t.Method("HideArrow", &ArrowManager::HideArrow);
  }

 private:
  engine::Routine Breathe();
  engine::RoutineId pulse_ = 0;
};
