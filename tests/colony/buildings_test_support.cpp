/*
 * Registers TestDestructible with the engine under that same type name.
 */
#include "buildings_test_support.h"

namespace Quarrow::Testing {

ENGINE_REGISTER_TYPE(TestDestructible, "TestDestructible");

}  // namespace Quarrow::Testing
