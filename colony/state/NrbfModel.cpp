/*
 * Converts between a float and its IEEE bits with memcpy, which, unlike a pointer cast, breaks no
 * aliasing rule.
 */
#include "colony/state/NrbfModel.h"

#include <cstring>

namespace Quarrow::Nrbf {

Value Value::Single(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return Prim(PrimitiveType::Single, bits);
}

float Value::AsSingle() const {
  uint32_t b = static_cast<uint32_t>(bits);
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

}  // namespace Quarrow::Nrbf
