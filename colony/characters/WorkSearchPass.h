#pragma once
// A run of target searches in which nothing searched moves: the colony manager's pass asks every
// work for its target from each base, and the same thousands of resources are measured each time.
// While a pass is open a work may keep what it read of a list for the next search of the same
// pass, as long as the list itself is unchanged. Passes nest; the outermost one counts.
#include <cstdint>

namespace Quarrow {

class WorkSearchPass {
 public:
  WorkSearchPass();
  ~WorkSearchPass();
  WorkSearchPass(const WorkSearchPass&) = delete;
  WorkSearchPass& operator=(const WorkSearchPass&) = delete;

  // The open pass's number (never 0), or 0 outside a pass.
  static uint64_t Current();
};

}  // namespace Quarrow
