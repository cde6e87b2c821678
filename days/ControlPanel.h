#pragma once
// The rations of the bunker days: one food, water and first-aid toggle per family member
// (index i = member i). Opening the panel counts the shelves and makes a member's toggles
// pressable only while the member is home and alive and the supply is there (first aid only for
// the sick). Switching toggles on is capped by the stock: once as many are on as there are units,
// the other toggles of that supply go unpressable (with a click); switching one off again reopens
// only the toggles of those who may take that supply, never a dead or away member's (nor first
// aid for the healthy). The rations are served on the next new day (OnNewDay, an authored handler
// of the day manager's event): the units leave the shelves, the members eat, drink or are
// treated, and every toggle goes off — silently, so no toggle handler runs on stale counts — and
// unpressable until the panel is opened again. A toggle left on for a member who may not take the
// supply serves nothing and spends no unit.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class Toggle;
}
}  // namespace engine
class ArrowManager;
class Bunker;
class Character;
class DecisionWindow;

class ControlPanel : public engine::Component {
 public:
  using Toggles = std::vector<engine::Ref<engine::ui::Toggle>>;

  Toggles foodToggles, waterToggles, firstAidToggles;
  engine::Ref<engine::GameObject> firstAidSlot;  // the bunker's first-aid place
  engine::Ref<Bunker> bunker;
  engine::Ref<DecisionWindow> decisionWindow;
  engine::Ref<ArrowManager> arrowManager;
  std::vector<engine::Ref<Character>> characters;  // the family, in the order of the toggles
  int32_t availableFood = 0, availableWater = 0, availableFirstAid = 0;  // counted when opened

  void OpenControlPanel();
  void UpdateToggleAvailability();
  void OnToggleFood();
  void OnToggleWater();
  void OnToggleFirstAid();
  static int CountToggles(const Toggles& toggles);
  static void EnableAllToggles(const Toggles& toggles);
  // Member i may take food or water: alive and at home; first aid also only when sick.
  bool MayTake(size_t i, const Toggles& toggles) const;
  static void DisableRemainingToggles(const Toggles& toggles);
  void OnNewDay();

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("foodToggles", &ControlPanel::foodToggles);
    t.Field("waterToggles", &ControlPanel::waterToggles);
    t.Field("firstAidToggles", &ControlPanel::firstAidToggles);
    t.Field("firstAidSlot", &ControlPanel::firstAidSlot);
    t.Field("bunker", &ControlPanel::bunker);
    t.Field("decisionWindow", &ControlPanel::decisionWindow);
    t.Field("arrowManager", &ControlPanel::arrowManager);
    t.Field("characters", &ControlPanel::characters);
    t.Method("OpenControlPanel", &ControlPanel::OpenControlPanel);
    t.Method("UpdateToggleAvailability", &ControlPanel::UpdateToggleAvailability);
    t.Method("OnNewDay", &ControlPanel::OnNewDay);
  }

 private:
  void OnToggle(const Toggles& toggles, int available, const char* kind, const char* handler);
  void EnableTogglesOfThoseWhoMayTake(const Toggles& toggles);
  int CountServed(const Toggles& toggles) const;
};
