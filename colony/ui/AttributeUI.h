#pragma once
// One gauge row: a need or colony attribute as "value / max" with a bar (the value rounded to a
// whole number, halves to even), or a skill level as its number. Its fill picture shows whether
// the value is low. A hidden row hides its own object on its next frame.
#include <memory>
#include <string>

#include "colony/content/LevelData.h"
#include "colony/state/AttributeType.h"
#include "colony/ui/ProgressBar.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class AttributeUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> value_text;
  engine::Ref<ProgressBar> progress;
  std::shared_ptr<engine::ui::Sprite> high_sprite;  // the fill while not low; none: left as it is
  std::shared_ptr<engine::ui::Sprite> low_sprite;   // the fill while low; none: left as it is
  AttributeType type = AttributeType::None;     // run time
  std::shared_ptr<LevelData> level;             // run time
  bool active = false;                          // run time

  void OnUpdate() override;

  // Nothing for a type without a definition.
  void SetAttribute(AttributeType attribute, float value, float maximum);
  // Nothing without a level definition.
  void SetLevel(const std::shared_ptr<LevelData>& definition, int value, int maximum);
  void SetLow(bool low);
  void Hide();

  // "38 / 100": the value rounded half to even, the maximum as its plain number.
  static std::string ValueText(float value, float maximum);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("title", &AttributeUI::title);
    t.Field("value_text", &AttributeUI::value_text);
    t.Field("progress", &AttributeUI::progress);
    t.Field("high_sprite", &AttributeUI::high_sprite);
    t.Field("low_sprite", &AttributeUI::low_sprite);
  }
};

}  // namespace Quarrow
