/*
 * Checks the Animator on a small hand-made controller: its states, transitions, parameters, events
 * and the curves that move a model. Most tests call Advance themselves so that the length of each
 * step is exact, while two let the world run frames to check speed, enabling and the order of
 * updates. Parameters set between steps act at the next Advance, whereas Play changes the state at
 * once. Events are delivered by method name to an EventProbe on the same object, whose lists the
 * tests read back. The last test loads a controller from the game's content instead.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Receives animation events by method name, as game components do.
class EventProbe : public Component {
 public:
  std::vector<std::string> ids;
  std::vector<float> numbers;
  int pings = 0;
  void TriggerEvent(const std::string& id) { ids.push_back(id); }
  void OnNumber(float v) { numbers.push_back(v); }
  void Ping() { ++pings; }
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    // An event finds its receiver by these registered strings, so they must match the function
    // names given to Event below.
    t.Method("TriggerEvent", &EventProbe::TriggerEvent);
    t.Method("OnNumber", &EventProbe::OnNumber);
    t.Method("Ping", &EventProbe::Ping);
  }
};
ENGINE_REGISTER_TYPE(EventProbe, "AnimatorTestEventProbe");

// Sets the trigger in its update, as a character does when it attacks.
class Attacker : public Component {
 public:
  void OnUpdate() override {
    // The lookup happens on each update and tolerates an object without an animator.
    if (auto* a = GetComponent<Animator>()) a->SetTrigger("attack");
  }
};

std::shared_ptr<AnimationClip> Clip(float length, bool loop, std::vector<AnimationEvent> events = {},
                                    std::vector<AnimationCurve> curves = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->length = length;
  c->loop = loop;
  c->events = std::move(events);
  c->curves = std::move(curves);
  return c;
}

// An event carries both a text and a number, and the receiver's parameter decides which one it
// gets: TriggerEvent is handed the string, OnNumber the float.
AnimationEvent Event(float time, const char* function, const char* text = "", float number = 0) {
  AnimationEvent e;
  e.time = time;
  e.function = function;
  e.string = text;
  e.number = number;
  return e;
}

// idle (looping, a "tick" event each lap) -> swing on the trigger "attack" (a "hit" at 0.25 s)
// -> back to idle when the swing has played once.
std::shared_ptr<AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  // The fourth value is the default, so "speed" starts at 1 and the walk plays at its normal rate
  // until a test changes it.
  c->parameters = {{"attack", AnimatorParameterType::Trigger},
                   {"move", AnimatorParameterType::Bool},
                   {"speed", AnimatorParameterType::Float, 1.0f},
                   {"mood", AnimatorParameterType::Int}};
  // The swing has an event exactly at its end, 0.5 s, to test that border. The walk's rate is its
  // own 1.0 times the "speed" parameter, and "sulk" has no clip at all.
  c->states = {{"idle", Clip(1.0f, true, {Event(0.5f, "TriggerEvent", "tick")})},
               {"swing", Clip(0.5f, false, {Event(0.25f, "TriggerEvent", "hit"), Event(0.5f, "OnNumber", "", 2.5f)})},
               {"walk", Clip(1.0f, true), 1.0f, "speed"},
               {"sulk", nullptr}};
  c->default_state = "idle";
  AnimatorTransition to_swing{"Any", "swing", {{"attack", ConditionMode::If}}};
  // No condition, just an exit time of 1.0, which means one full play of the clip.
  AnimatorTransition back{"swing", "idle", {}, true, 1.0f};
  AnimatorTransition walk{"idle", "walk", {{"move", ConditionMode::If}}};
  // The exit time is switched off here; the last value is a cross-fade of 0.5 s.
  AnimatorTransition stop{"walk", "idle", {{"move", ConditionMode::IfNot}}, false, 1, 0.5f};
  AnimatorTransition sulk{"idle", "sulk", {{"mood", ConditionMode::Less, -2}}};
  c->transitions = {to_swing, back, walk, stop, sulk};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = world.CreateObject("figure");
    probe = object->AddComponent<EventProbe>();
    animator = object->AddComponent<Animator>();
    animator->controller = Controller();
  }
  World world;
  GameObject* object = nullptr;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ATriggerStartsTheSwingOnceAndItsEventsReachTheComponents) {
  // The default state is reported before any time has passed.
  EXPECT_EQ(animator->currentState(), "idle");
  animator->SetTrigger("attack");
  EXPECT_TRUE(animator->GetBool("attack"));
  // The transition is taken before the clip moves, so this whole step already counts for the
  // swing. Its time after the three steps is 0.1, 0.2 and 0.3 s.
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "swing");
  EXPECT_FALSE(animator->GetBool("attack")) << "the transition used the trigger up";
  animator->Advance(0.1f);
  EXPECT_TRUE(probe->ids.empty());
  animator->Advance(0.1f);  // 0.3 s into the swing: past its "hit"
  EXPECT_EQ(probe->ids, std::vector<std::string>{"hit"});
  animator->Advance(0.2f);  // reaches the end: the event at the very end fires too
  EXPECT_EQ(probe->numbers, std::vector<float>{2.5f});
  animator->Advance(0.01f);
  EXPECT_EQ(animator->currentState(), "idle") << "the exit time brought it back";
  EXPECT_EQ(probe->ids.size(), 1u) << "the swing played once";
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryLap) {
  // The laps pass 0.5, 1.5, 2.5 and 3.5 s, which gives four ticks.
  for (int i = 0; i < 36; ++i) animator->Advance(0.1f);  // 3.6 laps of idle
  EXPECT_EQ(probe->ids, (std::vector<std::string>{"tick", "tick", "tick", "tick"}));
  probe->ids.clear();
  // From 3.6 to 5.6 s the clip passes 4.5 and 5.5, and neither tick may be lost although both fall
  // in one step.
  animator->Advance(2.0f);  // a long frame passes two more
  EXPECT_EQ(probe->ids.size(), 2u);
  // The time keeps counting laps and does not wrap back to the range 0 to 1.
  EXPECT_NEAR(animator->normalizedTime(), 5.6f, 1e-4f);
}

TEST_F(AnimatorTest, FollowsTheFramesAtItsSpeed) {
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  animator->speed = 0;  // frozen
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  // One frame of 0.1 s at triple speed adds 0.3 to the 0.5 held while frozen.
  animator->speed = 3;
  world.RunFrames(1, 0.1f);
  EXPECT_NEAR(animator->normalizedTime(), 0.8f, 1e-4f);
  // A disabled animator gets no frames, so its time stands still.
  animator->SetEnabled(false);
  world.RunFrames(3, 0.1f);
  EXPECT_NEAR(animator->normalizedTime(), 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, AParameterSetInAnUpdateActsInTheSameFrame) {
  object->AddComponent<Attacker>();  // made after the animator, yet updated before it
  world.RunFrames(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "swing");
  // 0.1 s of a 0.5 s clip is 0.2: the full frame went to the swing and none of it to idle.
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndCrossFades) {
  animator->SetBool("move", true);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "walk");
  // The first step brought the walk to 0.1 at rate 1. The next adds 0.1 times 2, giving 0.3.
  animator->SetFloat("speed", 2.0f);  // the walk's speed parameter
  animator->Advance(0.1f);
  EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);
  animator->SetBool("move", false);
  animator->Advance(0.1f);
  EXPECT_TRUE(animator->IsInTransition());
  // During a cross-fade the current state is still the one being left; the target becomes current
  // when the fade is over.
  EXPECT_EQ(animator->nextState(), "idle");
  EXPECT_EQ(animator->currentState(), "walk");
  // Five more steps cover the 0.5 s fade.
  for (int i = 0; i < 5; ++i) animator->Advance(0.1f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->currentState(), "idle");
  // The condition is strictly less than -2, so -3 is the first whole number that meets it.
  animator->SetInteger("mood", -3);
  EXPECT_EQ(animator->GetInteger("mood"), -3);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "sulk");
  // Play needs no transition from "sulk" and no condition. Its second argument is a normalized
  // time, here half of the clip.
  animator->Play("walk", 0.5f);
  EXPECT_EQ(animator->currentState(), "walk");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  LogCapture log;
  animator->SetFloat("nope", 1);
  animator->SetFloat("nope", 2);
  animator->SetTrigger("move");  // a bool, not a trigger
  animator->Play("fly");
  EXPECT_EQ(animator->GetFloat("nope"), 0.0f);
  EXPECT_FALSE(animator->HasParameter("nope"));
  EXPECT_EQ(animator->currentState(), "idle");
  // One warning for "nope" despite two writes, one for the trigger of the wrong type and one for
  // the unknown state. The reads just above add none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  // Without a controller every operation is harmless.
  Animator* bare = world.CreateObject("bare")->AddComponent<Animator>();
  bare->SetTrigger("attack");
  bare->Advance(1);
  EXPECT_EQ(bare->currentState(), "");
}

TEST_F(AnimatorTest, EventsWithoutAReceiverWarnOnce) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"beep", Clip(0.2f, true, {Event(0.1f, "Nobody")})}};
  Animator* a = world.CreateObject("lonely")->AddComponent<Animator>();
  a->controller = c;
  LogCapture log;
  // One second is about five laps of the 0.2 s clip, so the missing receiver is met repeatedly but
  // reported once.
  for (int i = 0; i < 10; ++i) a->Advance(0.1f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Additive clips move a model's parts from wherever they are, and let them go back.
TEST_F(AnimatorTest, ClipsSwingAndBobThePartsOfAModel) {
  GameObject* arm = world.CreateObject("Arm", object);
  arm->transform().SetLocalPosition({0.5f, 1, 0});
  // The empty path means the animator's own object; "Arm" in the next curve names the child.
  AnimationCurve bob{"", AnimatedProperty::Position, false,
                     {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}}};
  AnimationCurve swing{"Arm", AnimatedProperty::Rotation, false, {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}}};
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"go", AnimatorParameterType::Trigger}};
  // No default state is set, so the first one listed is where the animator starts.
  c->states = {{"rest", nullptr}, {"move", Clip(1.0f, false, {}, {bob, swing})}};
  c->transitions = {{"Any", "move", {{"go", ConditionMode::If}}}, {"move", "rest", {}, true, 1.0f}};
  animator->controller = c;
  object->transform().SetLocalPosition({10, 0, 0});
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "rest");
  animator->SetTrigger("go");
  // Halfway between the keys at 0 and 0.5 s, so the bob lifts the object by 0.5.
  animator->Advance(0.25f);
  EXPECT_EQ(animator->currentState(), "move");
  EXPECT_NEAR(object->transform().localPosition().y, 0.5f, 1e-4f);
  // This position already holds the offset of 0.5. The next step must give 1.0 and not 1.5, so the
  // animator has to take its last offset off before it adds the new one.
  glm::vec3 moved = object->transform().localPosition();
  moved.x = 12;  // something else moves it meanwhile
  object->transform().SetLocalPosition(moved);
  animator->Advance(0.25f);
  EXPECT_NEAR(object->transform().localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(object->transform().localPosition().x, 12.0f, 1e-4f) << "the offset leaves other motion alone";
  EXPECT_NEAR(arm->transform().localEulerAngles().x, 90.0f, 1e-2f);
  // The arm has only a rotation curve, so its authored position must stay as it was.
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.5f, 1, 0));
  // 0.5 plus 0.6 s runs past the end of the 1 s clip, and the exit time then leads back to "rest".
  animator->Advance(0.6f);  // the clip ends and the state goes back to rest
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "rest");
  EXPECT_NEAR(object->transform().localPosition().y, 0.0f, 1e-4f);
  // The arm's curve ends at 90 degrees, so returning to 0 shows that the offset was withdrawn and
  // not just left at its last key.
  EXPECT_NEAR(glm::angle(arm->transform().localRotation()), 0.0f, 1e-3f);
}

TEST(AnimatorContent, TheSandboxFigureLoadsFromContent) {
  auto controller = Content::Load<AnimatorController>("animators/sandbox_walker");
  ASSERT_NE(controller, nullptr);
  // The lookups return pointers, so the state and its clip are asserted before the lines below
  // follow them.
  ASSERT_NE(controller->FindState("swing"), nullptr);
  ASSERT_NE(controller->FindState("swing")->clip, nullptr);
  EXPECT_EQ(controller->FindState("swing")->clip->events.at(0).string, "hit");
  EXPECT_EQ(controller->FindState("idle")->clip->curves.at(0).property, AnimatedProperty::Position);
  EXPECT_NE(controller->FindParameter("attack"), nullptr);
}
