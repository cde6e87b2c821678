/*
 * Picks colonists without a world: plain Candidate values stand on the x axis, Choose measures
 * them from the origin through ChooseColonist and hands back the winner's name. One table covers
 * distance, ties, priority, range and ability, and a second test counts the calls of the ability
 * check. The last test sorts a registry of works by priority.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colony/characters/ColonistManagerChoice.h"
#include "colony/content/WorkBasic.h"

using namespace Quarrow;

namespace {

struct Candidate {
  std::string name;
  ColonistCandidate state;
  bool can_do = true;
};

// Sets only the position and leaves idle and active at the defaults of ColonistCandidate; the two
// helpers below start from this and change what differs.
Candidate Idle(std::string name, float x) {
  Candidate c{std::move(name), {}, true};
  c.state.pos = glm::vec3(x, 0, 0);
  return c;
}
Candidate Working(std::string name, float x, int priority) {
  Candidate c = Idle(std::move(name), x);
  c.state.idle = false;
  c.state.has_work = true;
  c.state.work_priority = priority;
  return c;
}
Candidate FollowingPlayer(std::string name, float x) {
  Candidate c = Idle(std::move(name), x);
  c.state.idle = false;
  c.state.follows_player = true;
  return c;
}

struct ChoiceCase {
  const char* what;
  std::vector<Candidate> candidates;
  int priority;
  float range;
  std::string chosen;  // "" for nobody
};

// The items point into the caller's vector, so the winner can be read back by name. When asked is
// given it counts the calls of the ability check, which shows how many candidates got that far.
std::string Choose(std::vector<Candidate>& candidates, int priority, float range, int* asked = nullptr) {
  std::vector<Candidate*> items;
  for (Candidate& c : candidates) items.push_back(&c);
  Candidate* best = ChooseColonist(
      items, priority, range, glm::vec3(0), [](const Candidate& c) { return c.state; },
      [asked](const Candidate& c) {
        if (asked) ++*asked;
        return c.can_do;
      });
  return best ? best->name : "";
}

}  // namespace

TEST(ColonistChoice, FollowsTheAssignmentTable) {
  // This one and the next stand at 1, nearer than the usable colonist at 4 in their rows, so
  // distance alone would pick them.
  Candidate dead = Idle("dead", 1);
  dead.state.active = false;
  Candidate unable = Idle("unable", 1);
  unable.can_do = false;
  // List order matters between idle and busy: an idle one at 5 listed before a busy one at 1 stays
  // chosen, but with the busy one listed first the idle one would have to be nearer to displace
  // it.
  const std::vector<ChoiceCase> cases = {
      {"nearer idle wins", {Idle("far", 5), Idle("near", 2)}, 1, 100, "near"},
      {"equal distance keeps the earlier", {Idle("first", 3), Idle("second", 3)}, 1, 100, "first"},
      {"same on the other side", {Idle("first", 3), Idle("second", -3)}, 1, 100, "first"},
      {"the player's order is never taken", {FollowingPlayer("player", 1)}, 9, 100, ""},
      {"a higher priority takes a lower work", {Working("worker", 1, 2)}, 5, 100, "worker"},
      {"an equal priority does not", {Working("worker", 1, 2)}, 2, 100, ""},
      {"a lower priority does not", {Working("worker", 1, 5)}, 2, 100, ""},
      {"idle is not displaced by a nearer busy one",
       {Idle("idle", 5), Working("busy", 1, 0)},
       3,
       100,
       "idle"},
      {"a nearer idle one displaces a busy one", {Working("busy", 5, 0), Idle("idle", 1)}, 3, 100, "idle"},
      {"a farther idle one does not", {Working("busy", 1, 0), Idle("idle", 5)}, 3, 100, "busy"},
      {"exactly at range is out", {Idle("edge", 10)}, 1, 10, ""},
      {"just inside range is in", {Idle("inside", 9.999f)}, 1, 10, "inside"},
      {"the dead are skipped", {dead, Idle("alive", 4)}, 1, 100, "alive"},
      {"one that cannot do it is skipped", {unable, Idle("able", 4)}, 1, 100, "able"},
      {"nobody at all", {}, 1, 100, ""},
  };
  // Copied for each case because Choose takes a non-const vector while the table is const.
  for (ChoiceCase c : cases) EXPECT_EQ(Choose(c.candidates, c.priority, c.range), c.chosen) << c.what;
}

TEST(ColonistChoice, AsksWhetherItCanBeDoneOnlyOfThoseItWouldTake) {
  std::vector<Candidate> candidates = {Idle("a", 1), Idle("b", 2), Idle("c", 3), Idle("d", 0.5f)};
  int asked = 0;
  EXPECT_EQ(Choose(candidates, 1, 100, &asked), "d");
  // b and c are farther than a, so only a and d are asked.
  EXPECT_EQ(asked, 2);
}

// The sort is ascending and stable: priority 0 gives a, c, e in their old order, 5 gives b, d, and
// 20 puts fight last.
TEST(WorkRegistry, SortsByPriorityKeepingTheOrderOfEqualOnes) {
  auto work = [](const std::string& id, int priority) {
    auto w = std::make_shared<WorkBasic>();
    w->id = id;
    w->priority = priority;
    return w;
  };
  Registry<WorkBasic> works = {work("fight", 20), work("a", 0), work("b", 5),
                               work("c", 0),      work("d", 5), work("e", 0)};
  WorkBasic::SortByPriority(works);
  std::vector<std::string> ids;
  for (const auto& w : works) ids.push_back(w->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "e", "b", "d", "fight"}));
}
