#pragma once
// Hover tooltips of scene objects (TooltipTarget, on an object with a collider) and of interface
// elements (TooltipTargetUI): once the pointer has rested `delay` seconds on one, the tooltip
// box shows it at its size. Touch devices show none, and the colony always reports one
// (TheGame::IsMobile).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Quarrow {

class Construction;
class Item;
class CSObject;

// Custom: its own texts. Automatic: the title of the object's building, colonist or item kind.
enum class TooltipTargetType { Custom = 0, Automatic = 10 };

class TooltipTarget : public engine::Component,
                      public engine::ui::PointerEnterHandler,
                      public engine::ui::PointerExitHandler {
 public:
  TooltipTargetType type = TooltipTargetType::Custom;
  std::string title;
  std::string icon;  // sprite name, "" for none
  std::string desc;
  float delay = 0.5f;  // seconds
  int text_size = 22;
  int width = 350;
  int height = 140;
  bool hover = false;
  float timer = 0;

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnPointerEnter(const engine::ui::PointerEventData& e) override;
  void OnPointerExit(const engine::ui::PointerEventData& e) override;

  std::string GetTitle() const;
  std::string GetDesc() const;
  const std::string& GetIcon() const { return icon; }
  bool IsHover() const { return hover; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("type", &TooltipTarget::type);
    t.Field("title", &TooltipTarget::title);
    t.Field("icon", &TooltipTarget::icon);
    t.Field("desc", &TooltipTarget::desc);
    t.Field("delay", &TooltipTarget::delay);
    t.Field("text_size", &TooltipTarget::text_size);
    t.Field("width", &TooltipTarget::width);
    t.Field("height", &TooltipTarget::height);
  }

 private:
  // The title an Automatic target takes; "" when the object has no kind to name.
  std::string AutomaticTitle() const;

  engine::Ref<Construction> construction_;
  engine::Ref<CSObject> colonist_;  // a colony object whose kind is a colonist kind
  engine::Ref<Item> item_;
};

class TooltipTargetUI : public engine::Component,
                        public engine::ui::PointerEnterHandler,
                        public engine::ui::PointerExitHandler {
 public:
  std::string title;
  std::string desc;
  std::string icon;
  float delay = 0.5f;
  int text_size = 22;
  int width = 350;
  int height = 140;
  bool hover = false;
  float timer = 0;

  void OnDisable() override;
  void OnUpdate() override;
  void OnPointerEnter(const engine::ui::PointerEventData& e) override;
  void OnPointerExit(const engine::ui::PointerEventData& e) override;

  engine::ui::Canvas* GetCanvas() const;
  engine::ui::RectTransform* GetRect() const { return GetComponent<engine::ui::RectTransform>(); }
  bool IsHover() const { return hover; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("title", &TooltipTargetUI::title);
    t.Field("desc", &TooltipTargetUI::desc);
    t.Field("icon", &TooltipTargetUI::icon);
    t.Field("delay", &TooltipTargetUI::delay);
    t.Field("text_size", &TooltipTargetUI::text_size);
    t.Field("width", &TooltipTargetUI::width);
    t.Field("height", &TooltipTargetUI::height);
  }
};

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::TooltipTargetType> {
  using T = Quarrow::TooltipTargetType;
  static constexpr std::pair<const char*, T> values[] = {{"Custom", T::Custom}, {"Automatic", T::Automatic}};
};
