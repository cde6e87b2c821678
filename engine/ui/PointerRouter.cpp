/*
 * Turns per-frame pointer samples into enter, exit, down, up, click and drag calls on components.
 * Process keeps one record per pointer id and compares each sample with it: the raycast target
 * drives UpdateHover, and changes in the held buttons drive Press and Release. These build their
 * event with EventFor and deliver it through Execute. The query methods read the same records, so
 * their answers are those of the last Process call.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {

constexpr double kDoubleClickSeconds = 0.3;

// A disabled handler does not count, so the search in FindHandler goes on to the parents.
template <class H>
bool Handles(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (const auto& c : object.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object itself or the nearest parent with a handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent())
    if (Handles<H>(*o)) return o;
  return nullptr;
}

// Calls every live handler of kind H on the object; handlers may destroy things.
template <class H, class F>
void Execute(GameObject* object, F&& call) {
  if (!object || !object->activeInHierarchy()) return;
  // Collected first because a handler may add or remove components, which would upset a loop over
  // the live list; each reference is then checked again just before its call.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(c));
  }
}

}  // namespace

// created tells Process that there is no earlier position to take a delta from.
PointerRouter::Record& PointerRouter::RecordFor(int id, bool& created) {
  created = false;
  for (Record& r : records_)
    if (r.id == id) return r;
  created = true;
  records_.push_back({});
  records_.back().id = id;
  return records_.back();
}

PointerEventData PointerRouter::EventFor(const Record& r, int button) const {
  PointerEventData e;
  e.pointer_id = r.id;
  e.button = static_cast<PointerButton>(button);
  e.position = r.position;
  e.delta = r.delta;
  e.press_position = r.buttons[button].press_position;
  e.target = r.target_ref;
  e.press_target = r.buttons[button].press;
  e.over_ui = r.target.over_ui;
  e.world_point = r.target.world_point;
  e.click_count = r.buttons[button].click_count;
  return e;
}

// Both chains run from the deepest object up to the root. Moving from C in A/B/C to D in A/D sends
// exit to C and B, then enter to D; A hears nothing.
void PointerRouter::UpdateHover(Record& r, GameObject* target) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = target; o; o = o->parent()) chain.emplace_back(o);
  // The deepest object both chains share stays hovered.
  const auto shared = [&](GameObject* o) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& c) { return c.get() == o; });
  };
  const PointerEventData e = EventFor(r, 0);
  for (const Ref<GameObject>& old : r.hovered) {
    GameObject* o = old.get();
    if (!o) continue;
    if (shared(o)) break;
    Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
  }
  // The new chain is stored before the enter handlers run; the old one is kept aside just to find
  // where the two meet.
  std::vector<Ref<GameObject>> previous = std::move(r.hovered);
  r.hovered = chain;
  for (const Ref<GameObject>& now : chain) {
    GameObject* o = now.get();
    if (!o) continue;
    if (std::any_of(previous.begin(), previous.end(), [&](const Ref<GameObject>& h) { return h.get() == o; })) break;
    Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

void PointerRouter::Press(Record& r, int button, double time) {
  ButtonState& b = r.buttons[button];
  b.down = true;
  b.press_position = r.position;
  GameObject* target = r.target.object;
  GameObject* press = FindHandler<PointerDownHandler>(target);
  // Lets an object that handles only clicks capture the press too, which Release needs to
  // recognise the click.
  if (!press) press = FindHandler<PointerClickHandler>(target);
  // Time is measured from the previous press, so presses on one object at 0.0, 0.2 and 0.4 s count
  // 1, 2 and 3. A press that finds no handler breaks the run.
  if (press && press == b.last_click_object.get() && time - b.last_click_time < kDoubleClickSeconds) ++b.click_count;
  else b.click_count = 1;
  // Press target and count must be set before EventFor copies them into the down event.
  b.press.Reset(press);
  b.drag.Reset(FindHandler<PointerDragHandler>(target));
  const PointerEventData e = EventFor(r, button);
  Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
  b.last_click_time = time;
  b.last_click_object.Reset(press);
}

void PointerRouter::Release(Record& r, int button) {
  ButtonState& b = r.buttons[button];
  b.down = false;
  // Built before the press is cleared below, so up and click still carry press_target.
  const PointerEventData e = EventFor(r, button);
  GameObject* press = b.press.get();
  Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  // Compares handlers, not the exact objects hit: pressing a button's label and releasing over its
  // icon is still a click when both lead up to the button.
  if (press && press == FindHandler<PointerClickHandler>(r.target.object))
    Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  b.press.Reset();
  b.drag.Reset();
}

void PointerRouter::Process(const PointerState& state, const Raycast& raycast, double time) {
  // Ended records stay for one frame so the queries can answer, and go before the samples are
  // read, so a reused id starts with a fresh record.
  std::erase_if(records_, [](const Record& r) { return r.ended; });
  for (Record& r : records_) r.present = false;

  for (const PointerSample& s : state.pointers) {
    bool fresh;
    Record& r = RecordFor(s.id, fresh);
    r.delta = fresh ? glm::vec2(0) : s.position - r.position;
    r.position = s.position;
    r.present = true;
    r.target = raycast(s.position);
    r.target_ref.Reset(r.target.object);
    // Hover comes before the buttons, so a touch that lands on an object sends enter ahead of
    // down.
    UpdateHover(r, r.target.object);
    for (int b = 0; b < kPointerButtonCount; ++b) {
      const bool held = s.Holds(static_cast<PointerButton>(b));
      ButtonState& bs = r.buttons[b];
      if (held && !bs.down) {
        Press(r, b, time);
      } else if (held && bs.down) {
        // A drag needs movement in a later frame than the press, and goes to the object found at
        // press time wherever the pointer is now.
        if (r.delta != glm::vec2(0))
          if (GameObject* drag = bs.drag.get()) {
            const PointerEventData e = EventFor(r, b);
            Execute<PointerDragHandler>(drag, [&](PointerDragHandler& h) { h.OnDrag(e); });
          }
      } else if (!held && bs.down) {
        Release(r, b);
      }
    }
  }

  // Pointers gone this frame release where they were and leave.
  for (Record& r : records_) {
    if (r.present) continue;
    r.ended = true;
    r.delta = glm::vec2(0);
    bool held = false;
    for (int b = 0; b < kPointerButtonCount; ++b)
      if (r.buttons[b].down) {
        held = true;
        // Uses the target of the last raycast, so a pointer that vanishes over its pressed object
        // still clicks it.
        Release(r, b);
      }
    // A pointer lifted right now still answers for this frame; one released earlier is gone.
    r.present = held;
    // Sends the remaining exits but leaves r.target alone, which IsOverUI still reads for this
    // frame.
    UpdateHover(r, nullptr);
  }
}

bool PointerRouter::IsOverUI(int pointer_id) const {
  for (const Record& r : records_)
    if (r.id == pointer_id && r.present) return r.target.over_ui;
  return false;
}

bool PointerRouter::AnyOverUI() const {
  return std::any_of(records_.begin(), records_.end(), [](const Record& r) { return r.present && r.target.over_ui; });
}

GameObject* PointerRouter::Target(int pointer_id) const {
  // Stricter than IsOverUI: a pointer that vanished while held is still listed by PointerIds this
  // frame, but has no target here.
  for (const Record& r : records_)
    if (r.id == pointer_id && r.present && !r.ended) return r.target_ref.get();
  return nullptr;
}

std::vector<int> PointerRouter::PointerIds() const {
  std::vector<int> ids;
  for (const Record& r : records_)
    if (r.present) ids.push_back(r.id);
  return ids;
}

}  // namespace engine::ui
