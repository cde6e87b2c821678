// Slot gestures from pointer events and time: click, double click, long press, right click,
// drag and drop onto the nearest active slot; the slot panel's numbering, forwarding and focus.
#include <gtest/gtest.h>

#include <map>

#include "colony/ui/UISlotPanel.h"
#include "engine/ui/UISystem.h"
#include "ui_test_support.h"

namespace Quarrow::Testing {
namespace {

using engine::ui::PointerButton;

// Turns slot gestures into counts that can be compared. The fixture builds slots on the shared
// test canvas and listens to their events, adding to a map under keys such as "A click" or "A to
// B". Tests then feed pointer events straight into a slot, or move a scripted pointer and let the
// canvas route them, and let time pass in whole frames. Further tests cover the search for the
// nearest slot and the panel that numbers slots, forwards their events and holds the focus.
class SlotTest : public UITest {
 protected:
  // MakeUI leaves the object inactive, so Start must run before the slot can take part. The name
  // becomes the prefix of the count keys, so two slots with one name add to the same counts.
  UISlot* Slot(const std::string& name, const glm::vec2& pos, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = MakeUI<engine::ui::Image, UISlot>(name, pos, {60, 60}, parent);
    Start(o);
    UISlot* slot = o->GetComponent<UISlot>();
    Record(slot);
    return slot;
  }
  // The lambdas copy the name, since the local string is gone by the time an event fires.
  void Record(UISlot* slot) {
    const std::string n = slot->name();
    slot->onClick.Add([=, this](UISlot*) { ++counts[n + " click"]; });
    slot->onClickDouble.Add([=, this](UISlot*) { ++counts[n + " double"]; });
    slot->onClickLong.Add([=, this](UISlot*) { ++counts[n + " long"]; });
    slot->onClickRight.Add([=, this](UISlot*) { ++counts[n + " right"]; });
    slot->onDragStart.Add([=, this](UISlot*) { ++counts[n + " drag start"]; });
    slot->onDragEnd.Add([=, this](UISlot*) { ++counts[n + " drag end"]; });
    slot->onDragTo.Add([=, this](UISlot*, UISlot* to) { ++counts[n + " to " + to->name()]; });
  }

  // A gesture that never fired has no entry. Comparing the whole map therefore also fails on an
  // event nobody expected.
  std::map<std::string, int> counts;
};

// One step of a gesture: wait, then a pointer event on slot A (at the canvas point given).
struct Step {
  // Seconds that pass before the event, run as whole frames of 0.05 s: 0.15 gives three frames and
  // 0 gives none.
  float wait;
  enum Kind { Down, Up, Exit, RightDown } kind;
  // The centre of slot A, so steps that name no point happen on it.
  glm::vec2 at{-100, 0};
};

TEST_F(SlotTest, GesturesFromPointerEventsAndTime) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::map<std::string, int> expected;
  };
  // The first point lies inside B, whose 60 x 60 square is centred on the origin; the second is
  // out of range of both slots.
  const glm::vec2 on_b{10, 5}, far_away{400, 300};
  // A click counts on the press, which is why a drag or a long press still has one. In the first
  // case presses come 0.05 + 0.15 = 0.2 s apart: one of the three counts as a double click instead
  // of a click, and the third does not make a second double with the one before. A press held 0.6
  // s has become a long press, so leaving afterwards starts no drag, even with the release over B.
  const Case cases[] = {
      {"two presses 0.2 s apart, a third 0.2 s later",
       {{0, Step::Down}, {0.05f, Step::Up}, {0.15f, Step::Down}, {0.05f, Step::Up}, {0.15f, Step::Down}, {0.05f, Step::Up}},
       {{"A click", 2}, {"A double", 1}}},
      {"two presses 0.4 s apart", {{0, Step::Down}, {0.05f, Step::Up}, {0.35f, Step::Down}, {0.05f, Step::Up}},
       {{"A click", 2}}},
      {"held 0.6 s, then the pointer leaves", {{0, Step::Down}, {0.6f, Step::Exit}, {0.1f, Step::Up, on_b}},
       {{"A click", 1}, {"A long", 1}}},
      {"held 0.4 s: no long press", {{0, Step::Down}, {0.4f, Step::Up}}, {{"A click", 1}}},
      {"dragged onto B", {{0, Step::Down}, {0.1f, Step::Exit}, {0.1f, Step::Up, on_b}},
       {{"A click", 1}, {"A drag start", 1}, {"A drag end", 1}, {"A to B", 1}}},
      {"dropped where no slot is near", {{0, Step::Down}, {0.1f, Step::Exit}, {0.1f, Step::Up, far_away}},
       {{"A click", 1}, {"A drag start", 1}, {"A drag end", 1}}},
      {"dropped back on itself", {{0, Step::Down}, {0.1f, Step::Exit}, {0.1f, Step::Up, {-95, 0}}},
       {{"A click", 1}, {"A drag start", 1}, {"A drag end", 1}}},
      {"leaving without a press", {{0, Step::Exit}}, {}},
      {"a right press", {{0, Step::RightDown}, {0.05f, Step::Up}}, {{"A right", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counts.clear();
    UISlot* a = Slot("A", {-100, 0});
    UISlot* b = Slot("B", {0, 0});
    world->Step(kFrame);
    for (const Step& s : c.steps) {
      Wait(s.wait);
      switch (s.kind) {
        case Step::Down: a->OnPointerDown(At(s.at)); break;
        case Step::RightDown: a->OnPointerDown(At(s.at, PointerButton::Right)); break;
        // The release goes to A even when the point lies on B, and the drop target is then found
        // from the position. It carries the left button, also after a right press.
        case Step::Up: a->OnPointerUp(At(s.at)); break;
        case Step::Exit: a->OnPointerExit(At(s.at)); break;
      }
    }
    // Leaves two more frames for an event that would come late, so that it is counted too.
    Wait(0.1f);
    EXPECT_EQ(counts, c.expected);
    EXPECT_FALSE(a->IsDrag());
    // Both slots go before the next case; an old B left at the same point could win the search for
    // the nearest slot.
    world->DestroyImmediate(&a->gameObject());
    world->DestroyImmediate(&b->gameObject());
  }
}

TEST_F(SlotTest, TheNearestActiveSlotWithinTheRangeWinsAndTheEarlierOfEquals) {
  UISlot* a = Slot("A", {-100, 0});
  UISlot* b = Slot("B", {0, 0});
  UISlot* c = Slot("C", {100, 0});
  world->Step(kFrame);
  // The point is 40 from A and 60 from B, so only A is in range.
  EXPECT_EQ(UISlot::GetNearestActive({-60, 0}, 50), a);
  // The point is 50 from both A and B.
  EXPECT_EQ(UISlot::GetNearestActive({-50, 0}, 60), a) << "a tie: the earlier slot";
  EXPECT_EQ(UISlot::GetNearestActive({-50, 0}, 50), nullptr) << "both exactly at the range";
  EXPECT_EQ(UISlot::GetNearestActive({0, 49}, 50), b);
  EXPECT_EQ(UISlot::GetNearestActive({0, 50}, 50), nullptr) << "strictly within the range";
  c->Hide();
  world->Step(kFrame);
  EXPECT_FALSE(c->gameObject().activeSelf()) << "hidden on its next frame";
  EXPECT_EQ(UISlot::GetNearestActive({100, 0}, 50), nullptr);
  // Showing works at once, with no frame between, unlike hiding above.
  c->Show();
  EXPECT_EQ(UISlot::GetNearestActive({100, 0}, 50), c);
}

// The real pointer: pressed on A, moved to B and let go there; the canvas routes the exit
// and the up, and the drop lands on B.
TEST_F(SlotTest, ADragWithThePointerDropsOnTheSlotUnderIt) {
  UISlot* a = Slot("A", {-100, 0});
  Slot("B", {0, 0});
  auto& pointer = engine::ui::UISystem::Of(*world)->scriptedPointer();
  // The scripted pointer works in screen pixels from the corner, so canvas points are shifted by
  // (640, 360).
  const glm::vec2 centre(kScreenW / 2, kScreenH / 2);
  pointer.MoveTo(centre + glm::vec2(-100, 0));
  // The canvas reads the pointer once a frame, so every move, press and release gets its own step;
  // merged steps would lose the order of the gesture.
  world->Step(kFrame);
  pointer.Press();
  world->Step(kFrame);
  pointer.MoveTo(centre + glm::vec2(5, 0));
  // In this step the pointer leaves A while pressed, and that starts the drag.
  world->Step(kFrame);
  EXPECT_TRUE(a->IsDrag());
  EXPECT_EQ(UISlot::GetDrag(), a);
  pointer.Release();
  world->Step(kFrame);
  EXPECT_EQ(counts["A to B"], 1);
  EXPECT_EQ(counts["A click"], 1);
  EXPECT_EQ(UISlot::GetDrag(), nullptr);
}

TEST_F(SlotTest, APanelNumbersItsSlotsAndPassesTheirGesturesOn) {
  engine::GameObject* o = MakeUI<engine::ui::CanvasGroup, UISlotPanel>("Panel", {0, 0}, {400, 200});
  UISlotPanel* panel = o->GetComponent<UISlotPanel>();
  std::vector<UISlot*> made;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* s = MakeUI<engine::ui::Image, UISlot>("S" + std::to_string(i), {i * 100.0f - 100, 0}, {60, 60}, o);
    Start(s);
    made.push_back(s->GetComponent<UISlot>());
    // The order of this list decides the index each slot gets.
    panel->slots.emplace_back(made.back());
  }
  // The panel starts after its list is filled, because this is where it numbers the slots and sets
  // itself as their parent.
  Start(o);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(made[i]->index, i);
    EXPECT_EQ(made[i]->GetParent(), panel);
    EXPECT_EQ(panel->GetSlot(i), made[i]);
  }
  std::vector<std::string> got;
  panel->onClickSlot.Add([&](UISlot* s) { got.push_back("click " + s->name()); });
  panel->onDragTo.Add([&](UISlot* from, UISlot* to) { got.push_back(from->name() + " to " + to->name()); });
  panel->Show(true);
  world->Step(kFrame);
  made[0]->OnPointerDown(At({-100, 0}));
  made[0]->OnPointerExit(At({-40, 0}));
  EXPECT_EQ(panel->GetDragSlot(), made[0]);
  // The release is 5 units from S2, which stands at x = 100, so S2 is the target although the
  // pointer left S0 towards S1.
  made[0]->OnPointerUp(At({95, 0}));
  EXPECT_EQ(got, (std::vector<std::string>{"click S0", "S0 to S2"}));
  EXPECT_EQ(panel->CountActiveSlots(), 3);
  EXPECT_TRUE(made[1]->IsVisible());
  panel->Hide(true);
  EXPECT_FALSE(made[1]->IsVisible()) << "the panel is hidden";
}

TEST_F(SlotTest, FocusMovesAMissingSelectionToTheFirstSlotAndAnEmptyPanelKeepsIt) {
  engine::GameObject* empty_object = MakeUI<UISlotPanel>("Empty", {0, 0}, {100, 100});
  engine::GameObject* full_object = MakeUI<UISlotPanel>("Full", {0, 0}, {100, 100});
  UISlotPanel* empty = empty_object->GetComponent<UISlotPanel>();
  UISlotPanel* full = full_object->GetComponent<UISlotPanel>();
  UISlot* first = Slot("First", {0, 0}, full_object);
  full->slots.emplace_back(first);
  Start(empty_object);
  Start(full_object);

  // An index that no slot matches. With an empty list there is no first slot to fall back on, so
  // the value stays.
  empty->selection_index = 4;
  empty->Focus();  // reads no slot of an empty list
  EXPECT_EQ(empty->selection_index, 4);
  EXPECT_EQ(UISlotPanel::GetFocusedPanel(), empty);
  EXPECT_FALSE(empty->IsSelectedValid());
  EXPECT_FALSE(empty->IsSelectedInvisible());

  full->selection_index = 7;
  full->Focus();
  // Index 7 is past the only slot, so focusing moves it to 0. The focus is exclusive: the other
  // panel loses it in the same call.
  EXPECT_EQ(full->selection_index, 0);
  EXPECT_FALSE(empty->focused);
  EXPECT_EQ(UISlotPanel::GetFocusedPanel(), full);
  EXPECT_EQ(full->GetSelectSlot(), first);
  // Having a slot at the index is not enough: the selection becomes valid only when the panel is
  // shown.
  EXPECT_TRUE(full->IsSelectedInvisible()) << "the panel is not shown";
  full->Show(true);
  EXPECT_TRUE(full->IsSelectedValid());
}

}  // namespace
}  // namespace Quarrow::Testing
