#pragma once
// The clock and speed bar: "DAY n", the time of day as "h:mm", the speed as "X" + the multiplier
// rounded half to even, and the paused mark while the speed is 0. Space pauses and resumes the
// speed in effect before the pause; the keys 1, 2 and 3 and the speed buttons choose 1, 2 and 4.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class GameUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> day, time, multiplier, paused;
  float prev_mult = 1;  // the speed a resume restores

  static constexpr float kStoppedSpeed = 0.001f;  // a multiplier below this is a pause

  void OnUpdate() override;

  // A running speed becomes 0 (remembered in prev_mult); a stopped one becomes prev_mult.
  void TogglePause();
  void OnClickSpeed0();  // stops, remembering the speed in effect
  void OnClickSpeed1() { SetSpeed(1); }
  void OnClickSpeed2() { SetSpeed(2); }
  void OnClickSpeed3() { SetSpeed(4); }

  // "7:30" for 7.5: whole hours without a leading zero, minutes cut down to two digits.
  static std::string ClockText(float day_time);
  // "X2" for 2.5 and "X4" for 3.5.
  static std::string SpeedText(float speed_multiplier);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("day", &GameUI::day);
    t.Field("time", &GameUI::time);
    t.Field("multiplier", &GameUI::multiplier);
    t.Field("paused", &GameUI::paused);
    t.Field("prev_mult", &GameUI::prev_mult);
    t.Method("TogglePause", &GameUI::TogglePause);
    t.Method("OnClickSpeed0", &GameUI::OnClickSpeed0);
    t.Method("OnClickSpeed1", &GameUI::OnClickSpeed1);
    t.Method("OnClickSpeed2", &GameUI::OnClickSpeed2);
    t.Method("OnClickSpeed3", &GameUI::OnClickSpeed3);
  }

 private:
  // Sets the speed and the one a resume restores.
  void SetSpeed(float speed);
  void RememberRunningSpeed();
};

}  // namespace Quarrow
