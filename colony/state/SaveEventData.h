#pragma once
// The narrative events' part of the world state.
#include <string>

#include "colony/state/Dictionary.h"

namespace Quarrow::Events {

struct SaveEventData {
  Dictionary<std::string, int> trigger_counts;
  Dictionary<std::string, float> trigger_interval;
  Dictionary<std::string, int> custom_values_int;
  Dictionary<std::string, float> custom_values_float;
  Dictionary<std::string, std::string> custom_values_str;
  std::string current_event;

  // Collections are values here and can never be missing; kept for the callers that complete a
  // record after reading it.
  void FixData() {}

  bool operator==(const SaveEventData&) const = default;
};

}  // namespace Quarrow::Events
