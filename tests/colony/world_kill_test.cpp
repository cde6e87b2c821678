// Killing a colony object that has no Selectable removes it at once, also from inside a frame,
// with the rest of the frame going on around it.
#include <gtest/gtest.h>

#include "colony/world/CSObject.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Kills what it is told to in its update, itself included.
class Killer : public CSObject {
 public:
  std::vector<CSObject*> victims;
  std::vector<std::string>* log = nullptr;
  void OnUpdate() override {
    if (log) log->push_back(gameObject().name() + " updates");
    auto now = std::move(victims);
    victims.clear();
    for (CSObject* v : now) {
      v->Kill();
      if (log) log->push_back("left " + std::to_string(CSObject::GetAll().size()));
    }
  }
};

class KillTest : public WorldTest {};

TEST_F(KillTest, WithoutASelectableTheObjectIsGoneAtOnce) {
  Killer* a = Start(Make<Killer>("A"))->GetComponent<Killer>();
  engine::Ref<Killer> ref(a);
  a->Kill();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(CSObject::GetAll().empty());
  EXPECT_EQ(world->Find("A"), nullptr);
  world->Step(0.1f);
}

TEST_F(KillTest, KillingFromInsideAnUpdateLeavesTheFrameToGoOn) {
  Killer* first = Start(Make<Killer>("First"))->GetComponent<Killer>();
  Killer* second = Start(Make<Killer>("Second"))->GetComponent<Killer>();
  Killer* third = Start(Make<Killer>("Third"))->GetComponent<Killer>();
  std::vector<std::string> log;
  for (Killer* k : {first, second, third}) k->log = &log;
  world->Step(0.1f);  // first frames
  log.clear();
  engine::Ref<Killer> second_ref(second), first_ref(first), third_ref(third);
  first->victims = {second, first};  // a later one in the frame's order, then itself
  world->Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"First updates", "left 2", "left 1", "Third updates"}));
  EXPECT_FALSE(first_ref);
  EXPECT_FALSE(second_ref);
  EXPECT_TRUE(third_ref);
  EXPECT_EQ(CSObject::GetAll(), (std::vector<CSObject*>{third}));
  world->Step(0.1f);
}

}  // namespace
}  // namespace Quarrow::Testing
