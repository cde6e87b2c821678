/*
 * Registers the asset type; Sprite is only forward-declared in the header.
 */
#include "house/HouseItemData.h"

#include "engine/ui/Sprite.h"

ENGINE_REGISTER_TYPE(HouseItemData, "HouseItemData");
