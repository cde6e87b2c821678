#pragma once
// Why an idle colonist is given no work, read from what the work assignment looks at: a need at
// zero (the assignment ends works while one is), every work switched off, goods carried with no
// storage to take them, no target of its works within reach (the targets the last assignment
// pass found), or none of those targets connected to it by a walkable path. An idle colonist
// with none of these is waiting for the next pass.
#include <string>

namespace Quarrow {

class Colonist;

enum class IdleReason { None, NeedTooLow, NoWorkEnabled, NoStorage, NoTargetInReach, NoPath, Waiting };

// What the reason is decided from, gathered from a colonist by GetIdleFacts.
struct IdleFacts {
  bool idle = false;              // alive, active and without an order
  bool need_depleted = false;
  std::string need_title;         // the first depleted need's title
  bool any_work_enabled = false;
  bool carries_goods = false;
  bool storage_available = false;  // an active storage within the gatherers' storage range
  int targets_in_reach = 0;        // last pass's targets of enabled works it could do, within the work's range
  int targets_reachable = 0;       // of those, connected to it over the walkable mesh
};

// The first that holds, in the order of the enumeration; None for a colonist that is not idle.
IdleReason DecideIdleReason(const IdleFacts& facts);
IdleFacts GetIdleFacts(Colonist& colonist);
IdleReason GetIdleReason(Colonist& colonist);
// What the panels show: "" for None.
std::string IdleReasonText(IdleReason reason, const IdleFacts& facts);
// The text of the colonist's reason ("" when it is not idle).
std::string GetIdleReasonText(Colonist& colonist);

}  // namespace Quarrow
