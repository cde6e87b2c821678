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

int PrimitiveSize(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

bool IsKnownPrimitive(uint8_t p) { return p >= 1 && p <= 16 && p != 4; }

}  // namespace Quarrow::Nrbf
