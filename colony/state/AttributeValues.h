#pragma once
// The six attribute operations shared by the colony's attributes and each colonist's.
#include "colony/state/AttributeType.h"
#include "colony/state/Dictionary.h"

namespace Quarrow {

using AttributeValues = Dictionary<AttributeType, float>;

namespace Attributes {

inline bool Has(const AttributeValues& a, AttributeType type) { return a.Contains(type); }
inline float Get(const AttributeValues& a, AttributeType type) { return a.GetOr(type, 0.0f); }
inline void Set(AttributeValues& a, AttributeType type, float value) { a.Set(type, value); }
// Below 0 gives 0, above `max` gives `max`.
inline float Clamp(float value, float max) { return value < 0.0f ? 0.0f : value > max ? max : value; }
inline void Set(AttributeValues& a, AttributeType type, float value, float max) { a.Set(type, Clamp(value, max)); }
// Only an attribute that is present changes; an absent one stays absent.
inline void Add(AttributeValues& a, AttributeType type, float value) {
  if (float* v = a.Find(type)) Set(a, type, *v + value);
}
inline void Add(AttributeValues& a, AttributeType type, float value, float max) {
  if (float* v = a.Find(type)) Set(a, type, *v + value, max);
}

}  // namespace Attributes
}  // namespace Quarrow
