// The small widgets: the hit-point bar's ratio, the progress bar, the number selector at its
// bounds, filter tabs, and what item and craft slots show.
#include <gtest/gtest.h>

#include <limits>

#include "colony/combat/Destructible.h"
#include "colony/content/ItemData.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/HPBar.h"
#include "colony/ui/IntSelector.h"
#include "colony/ui/ItemSlot.h"
#include "colony/ui/ProgressBar.h"
#include "colony/ui/TabFilter.h"
#include "colony/ui/TooltipTarget.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "ui_test_support.h"

namespace Quarrow::Testing {
namespace {

// Hit points as a table row gives them.
class FixedHP : public Destructible {
 public:
  // Plain fields, so a test can set any pair, including a maximum of zero or below.
  int shown_hp = 0, shown_max = 0;
  int HP() const override { return shown_hp; }
  int MaxHP() const override { return shown_max; }
};

using WidgetTest = UITest;

// The bar hides when it would be full. 1 of 3 must give a third, where whole-number division would
// give 0; 150 of 100 is held at 1; and a maximum of 0 or -5 counts as full instead of being
// divided by.
TEST_F(WidgetTest, TheHitPointBarShowsTheRatioInFloatingPointAndAFullBarWithoutAMaximum) {
  struct Case {
    int hp, max;
    float ratio;
    bool shown;
  };
  const Case cases[] = {
      {50, 100, 0.5f, true}, {1, 3, 1.0f / 3.0f, true}, {99, 100, 0.99f, true}, {100, 100, 1, false},
      {150, 100, 1, false},  {5, 0, 1, false},          {5, -5, 1, false},      {1, 1000, 0.001f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " / " << c.max);
    engine::GameObject* target = Make<UniqueID, Selectable, Interactable, FixedHP>("Target");
    FixedHP* hp = target->GetComponent<FixedHP>();
    Start(target);
    hp->shown_hp = c.hp;
    hp->shown_max = c.max;
    // A child of the target, so destroying the target at the end of the round removes the bar as
    // well.
    engine::GameObject* bar_object = world->CreateObject("Bar", target);
    auto* fill = bar_object->AddComponent<engine::ui::Image>();
    HPBar* bar = bar_object->AddComponent<HPBar>();
    bar->fill.Reset(fill);
    bar->SetTarget(hp);
    // The bar works out its ratio during the step, so the hit points have to be set before it.
    world->Step(kFrame);
    EXPECT_FLOAT_EQ(bar->ratio, c.ratio);
    EXPECT_FLOAT_EQ(fill->fill_amount, c.ratio);
    EXPECT_EQ(bar->IsShown(), c.shown);
    world->DestroyImmediate(target);
  }
}

TEST_F(WidgetTest, AProgressBarDividesByAtLeastAHundredth) {
  engine::GameObject* o = MakeUI<engine::ui::Image, ProgressBar>("Bar", {0, 0}, {100, 10});
  ProgressBar* bar = o->GetComponent<ProgressBar>();
  bar->fill.Reset(o->GetComponent<engine::ui::Image>());
  Start(o);
  // The second row has a maximum of 0, which is raised to 0.01: 0.005 / 0.01 = 0.5.
  for (const auto& [value, max, ratio] : {std::tuple(3.0f, 4.0f, 0.75f), std::tuple(0.005f, 0.0f, 0.5f)}) {
    bar->value = value;
    bar->value_max = max;
    world->Step(kFrame);
    EXPECT_FLOAT_EQ(o->GetComponent<engine::ui::Image>()->fill_amount, ratio);
  }
}

TEST_F(WidgetTest, ANumberSelectorStaysWithinItsBoundsAndStillReportsEveryPress) {
  engine::GameObject* o = MakeUI<engine::ui::Text, IntSelector>("Count", {0, 0}, {60, 30});
  IntSelector* selector = o->GetComponent<IntSelector>();
  selector->value_text.Reset(o->GetComponent<engine::ui::Text>());
  // One below the upper bound of 99, so the first press to the right moves the value and the
  // second has nowhere to go.
  selector->value = 98;
  Start(o);
  world->Step(kFrame);
  EXPECT_EQ(o->GetComponent<engine::ui::Text>()->text, "98");
  std::vector<int> reported;
  selector->onChange.Add([&](int v) { reported.push_back(v); });
  selector->OnClickRight();
  selector->OnClickRight();
  // SetValue does not apply the bounds; only the two buttons do.
  selector->SetValue(150);  // code sets what it likes
  selector->SetValue(0);
  selector->OnClickLeft();
  // The second 99 and the second 0 come from presses at a bound: the value stays, yet listeners
  // still hear of each press.
  EXPECT_EQ(reported, (std::vector<int>{99, 99, 150, 0, 0}));
  EXPECT_EQ(o->GetComponent<engine::ui::Text>()->text, "0");

  // A value set at the end of the range, and bounds authored the wrong way round, step safely.
  reported.clear();
  // Adding one to the largest int would overflow, which C++ leaves undefined. The press must
  // instead land on the upper bound, 99.
  selector->SetValue(std::numeric_limits<int>::max());
  selector->OnClickRight();
  // With the minimum above the maximum the minimum wins: a step down from 99 gives 98, and the
  // result is 5. Changing the bounds reports nothing by itself, so the list has three entries.
  selector->value_min = 5;
  selector->value_max = 3;
  selector->OnClickLeft();
  EXPECT_EQ(reported, (std::vector<int>{std::numeric_limits<int>::max(), 99, 5}));
}

TEST_F(WidgetTest, FilterTabsSelectOneOfTheirRowAndAnswerItsGroup) {
  auto food = std::make_shared<GroupData>();
  auto tools = std::make_shared<GroupData>();
  // Builds one tab with a child object as its highlight. The fields are filled while the object is
  // still inactive, because select_at_start has to be set before Start.
  auto tab = [&](const std::string& name, const std::string& row, std::shared_ptr<GroupData> group, bool at_start) {
    engine::GameObject* o = MakeUI<engine::ui::Image, engine::ui::Button, TabFilter>(name, {0, 0}, {60, 30});
    engine::GameObject* mark = world->CreateObject(name + " mark", o);
    TabFilter* t = o->GetComponent<TabFilter>();
    t->tab_group = row;
    t->filter_group = group;
    t->select_at_start = at_start;
    t->highlight.Reset(mark);
    Start(o);
    return t;
  };
  TabFilter* all = tab("All", "store", nullptr, true);
  TabFilter* eat = tab("Food", "store", food, false);
  TabFilter* use = tab("Tools", "store", tools, false);
  TabFilter* other = tab("Other", "craft", tools, true);
  world->Step(kFrame);
  EXPECT_TRUE(all->selected);
  EXPECT_TRUE(all->highlight->activeSelf());
  EXPECT_FALSE(eat->highlight->activeSelf());
  // Null has two meanings here: the selected tab has no group, or, as at the end of this test, no
  // tab of the row is selected.
  EXPECT_EQ(TabFilter::GetGroupSeleted("store"), nullptr) << "the selected tab has no group";
  EXPECT_EQ(TabFilter::GetGroupSeleted("craft"), tools.get());

  int clicks = 0;
  eat->onClick.Add([&](TabFilter*) { ++clicks; });
  // Pressed through the Button component, which shows that the tab listens to it and passes the
  // press on to onClick.
  eat->button->Press();
  // The highlights are checked after a frame, in which they follow the selection.
  world->Step(kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(all->selected);
  EXPECT_FALSE(all->highlight->activeSelf());
  EXPECT_TRUE(eat->highlight->activeSelf());
  EXPECT_EQ(TabFilter::GetGroupSeleted("store"), food.get());
  EXPECT_TRUE(other->selected) << "another row";

  // Selecting by group needs no click: the tab of that row with this group is chosen and the
  // others are dropped.
  TabFilter::Select("store", tools.get());
  EXPECT_EQ(TabFilter::GetGroupSeleted("store"), tools.get());
  EXPECT_TRUE(use->selected);
  EXPECT_FALSE(eat->selected);
  // The tabs come in the order they were made, and "Other" is left out because it belongs to the
  // "craft" row.
  EXPECT_EQ(TabFilter::GetAll("store"), (std::vector<TabFilter*>{all, eat, use}));
  TabFilter::UnselectAll("store");
  EXPECT_EQ(TabFilter::GetGroupSeleted("store"), nullptr);
}

TEST_F(WidgetTest, SlotsShowTheQuantityOnlyAboveZeroAndCraftSlotsTheirValidity) {
  auto wood = ItemData::Get("wood");
  // Stops here if the item table has no "wood", since the slots below are compared with it.
  ASSERT_TRUE(wood);
  engine::GameObject* o = MakeUI<engine::ui::Image, ItemSlot>("Slot", {0, 0}, {60, 60});
  engine::GameObject* title = MakeUI<engine::ui::Text>("Title", {0, 0}, {60, 20}, o);
  engine::GameObject* count = MakeUI<engine::ui::Text>("Count", {0, 0}, {60, 20}, o);
  // Each object from MakeUI starts inactive, children included, so the texts are started one by
  // one before the slot is.
  Start(title);
  Start(count);
  ItemSlot* slot = o->GetComponent<ItemSlot>();
  slot->title.Reset(title->GetComponent<engine::ui::Text>());
  slot->quantity.Reset(count->GetComponent<engine::ui::Text>());
  Start(o);
  slot->Hide();
  // Hiding takes effect on the next frame, while SetSlot below brings the object back at once.
  world->Step(kFrame);
  EXPECT_FALSE(o->activeSelf());
  slot->SetSlot(wood, 0);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(slot->GetItem(), wood.get());
  EXPECT_EQ(title->GetComponent<engine::ui::Text>()->text, "Wood");
  // A quantity of 0 switches the number's object off rather than showing "0".
  EXPECT_FALSE(count->activeSelf());
  slot->SetSlot(wood, 12);
  EXPECT_TRUE(count->activeSelf());
  EXPECT_EQ(count->GetComponent<engine::ui::Text>()->text, "12");

  engine::GameObject* c = MakeUI<engine::ui::Image, engine::ui::CanvasGroup, CraftSlot>("Craft", {0, 0}, {60, 60});
  engine::GameObject* amount = MakeUI<engine::ui::Text>("Amount", {0, 0}, {60, 20}, c);
  Start(amount);
  CraftSlot* craft = c->GetComponent<CraftSlot>();
  craft->quantity.Reset(amount->GetComponent<engine::ui::Text>());
  Start(c);
  // The cast passes the item as its base type. GetItem still finds the item behind it, and
  // GetGroup stays null because it is no group.
  craft->SetSlot(std::static_pointer_cast<CraftData>(wood), 3);
  EXPECT_EQ(craft->GetItem(), wood.get());
  EXPECT_EQ(craft->GetGroup(), nullptr);
  // An invalid slot is dimmed to half alpha through its CanvasGroup, not hidden.
  craft->SetValid(false);
  EXPECT_FALSE(craft->IsValid());
  EXPECT_FLOAT_EQ(c->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
  craft->SetQuantityValid(false);
  EXPECT_EQ(amount->GetComponent<engine::ui::Text>()->color, (engine::Color{1, 0, 0, 1}));
  // Filling the slot again clears the earlier invalid mark: it is valid at full alpha without a
  // call to SetValid. A group is no item, so GetItem turns null.
  craft->SetSlot(std::make_shared<GroupData>(), 0);
  EXPECT_TRUE(craft->IsValid());
  EXPECT_FLOAT_EQ(c->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(craft->GetItem(), nullptr);
  craft->OnPointerEnter(At({0, 0}));
  EXPECT_TRUE(craft->IsHover());
  // No exit event is sent here, so the hover has to end with the object, or it would still be set
  // when the slot comes back.
  c->SetActive(false);
  EXPECT_FALSE(craft->IsHover()) << "cleared with the object";
}

TEST_F(WidgetTest, AnAutomaticTooltipNamesTheObjectsKindAndFallsBackToItsOwnTexts) {
  engine::GameObject* pile = Make<Selectable, UniqueID, Item, TooltipTarget>("Pile");
  // Only the pile has an Item with data; the rock has nothing to take a name from, so the two show
  // both sides of the automatic choice.
  pile->GetComponent<Item>()->data = ItemData::Get("wood");
  engine::GameObject* rock = Make<TooltipTarget>("Rock");
  for (engine::GameObject* o : {pile, rock}) {
    auto* target = o->GetComponent<TooltipTarget>();
    target->type = TooltipTargetType::Automatic;
    // Both objects get the same own texts, so a "Wood" below can only come from the item.
    target->title = "Something";
    target->desc = "Lying there";
    Start(o);
  }
  EXPECT_EQ(pile->GetComponent<TooltipTarget>()->GetTitle(), "Wood");
  EXPECT_EQ(pile->GetComponent<TooltipTarget>()->GetDesc(), "Wood");
  EXPECT_EQ(rock->GetComponent<TooltipTarget>()->GetTitle(), "Something");
  EXPECT_EQ(rock->GetComponent<TooltipTarget>()->GetDesc(), "Lying there");
  rock->GetComponent<TooltipTarget>()->type = TooltipTargetType::Custom;
  pile->GetComponent<TooltipTarget>()->type = TooltipTargetType::Custom;
  // The pile still has its item, but the type is read when the title is asked for, so switching to
  // Custom after Start brings out its own text.
  EXPECT_EQ(pile->GetComponent<TooltipTarget>()->GetTitle(), "Something");
}

}  // namespace
}  // namespace Quarrow::Testing
