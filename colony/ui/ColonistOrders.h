#pragma once
// The direct order of an action button, shared by the colonist panel and the work lines: a
// living colonist whose character can do the action without a target does it at once, and
// resumes what it was doing afterwards. A dead colonist's buttons do nothing.
namespace Quarrow {

class ActionBasic;
class Colonist;

// True when the order was given.
bool OrderActionNow(Colonist* colonist, ActionBasic* action);

}  // namespace Quarrow
