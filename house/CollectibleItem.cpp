/*
 * Registers the component, whose only data of its own is the item kind.
 */
#include "house/CollectibleItem.h"

ENGINE_REGISTER_TYPE(CollectibleItem, "CollectibleItem");
