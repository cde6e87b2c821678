#pragma once
// The quests' part of the world state.
#include <string>

#include "colony/state/Dictionary.h"

namespace Quarrow {

struct SaveQuestData {
  Dictionary<std::string, int> quests_status;
  Dictionary<std::string, int> quests_progress;

  // Collections are values here and can never be missing; kept for the callers that complete a
  // record after reading it.
  void FixData() {}

  bool operator==(const SaveQuestData&) const = default;
};

}  // namespace Quarrow
