#pragma once
// A colony-wide gauge, refreshed every `refresh_rate` seconds (at once on the first frame): the
// colony's own value of an attribute, or the living colonists' average of a need (0 when nobody
// lives) out of the need's maximum, low at or below its threshold.
#include "colony/state/AttributeType.h"
#include "colony/ui/AttributeUI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarrow {

enum class ColonyAttributeType { GlobalAttribute = 0, ColonistAverage = 10 };

class ColonyAttributeUI : public engine::Component {
 public:
  ColonyAttributeType type = ColonyAttributeType::GlobalAttribute;
  AttributeType attribute = AttributeType::None;
  engine::Ref<AttributeUI> ui;  // none: the one on its own object
  float timer = 99;             // seconds since the last refresh
  float refresh_rate = 0.5f;    // seconds

  void OnCreate() override;
  // The first reading, before the row's own first update would hide it as unset.
  void OnFirstFrame() override;
  void OnUpdate() override;

  void UpdateUI();
  void UpdateGlobal();
  void UpdateAverage();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("type", &ColonyAttributeUI::type);
    t.Field("attribute", &ColonyAttributeUI::attribute);
    t.Field("ui", &ColonyAttributeUI::ui);
    t.Field("refresh_rate", &ColonyAttributeUI::refresh_rate);
  }
};

}  // namespace Quarrow
