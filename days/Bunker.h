#pragma once
// The shelves of the bunker days: a food row, a water row and one place for each piece of
// equipment, plus the places of the family. A slot is a scene position that holds at most one
// object as its child, and counts as filled when it has a child.
//
// On its first frame it fills the shelves from the store of what the alarm run dropped in the
// bunker area (BunkerInventory::StockOf): every stored equipment kind in drop order, then the food
// and water counts. The store is not emptied. A unit that finds its row full or its place taken
// is dropped again with the log line "No".
//
// Removing takes the object out of its slot at once, so counts taken in the same frame (a save
// right after the rations) already see it gone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "days/MemberPlaces.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "house/Item.h"

namespace engine {
class GameObject;
}

class Bunker : public MemberPlaces {
 public:
  using Slot = engine::Ref<engine::GameObject>;

  std::vector<Slot> exposedCharacterSlots;        // four places, the first three Bob, Betty, Billy
  std::map<std::string, Slot> characterSlots;     // built on creation from exposedCharacterSlots
  std::vector<Slot> foodSlots;                    // filled from the first empty one
  std::vector<Slot> waterSlots;
  Slot firstAidSlot, gunSlot, flashlightSlot, gasMaskSlot, bodyArmorSlot, radioSlot;
  engine::TemplateRef foodTemplate, waterTemplate, firstAidTemplate, gunTemplate, flashlightTemplate,
      gasMaskTemplate, bodyArmorTemplate, radioTemplate;

  // One unit of the kind onto its shelf; Yes and No do nothing.
  void AddItem(Item item);
  // One unit of the kind off its shelf ("removed", or "No found" when there is none).
  void RemoveItem(Item item);
  // Yes and No always; Food and Water when the first slot of their row is filled (later slots
  // are not looked at); equipment when its place is filled.
  bool IsItemInSlot(Item item) const;
  int32_t CountFood() const;      // filled food slots
  int32_t CountWater() const;
  int32_t CountFirstAid() const;  // 0 or 1

  void AddFoodToBunker();
  void AddWaterToBunker();
  void AddFirstAidToBunker();
  void AddGunToBunker();
  void AddFlashlightToBunker();
  void AddGasMaskToBunker();
  void AddBodyArmorToBunker();
  void AddRadioToBunker();
  void RemoveFoodFromBunker();
  void RemoveWaterFromBunker();
  void RemoveFirstAidFromBunker();
  void RemoveGunFromBunker();
  void RemoveFlashlightFromBunker();
  void RemoveGasMaskFromBunker();
  void RemoveBodyArmorFromBunker();
  void RemoveRadioFromBunker();
  // Up to `count` objects from the row in slot order; logs "N food items removed." (also 0).
  void RemoveMultipleFoodFromBunker(int count);
  void RemoveMultipleWaterFromBunker(int count);
  // `count` units of Food or Water; other kinds add nothing.
  void AddCountableItems(Item item, int count);

  // The member (its scene object, carrying a bunker-days Character) into the empty place of its
  // name, shown, at local position 0. False when the name has no place or the place is taken.
  bool AddCharacterToSpecificSlot(engine::GameObject* member) override;
  // Into the first slot of the row without a child; a full row removes the object ("No").
  // No object: the warning "Item is null, cannot add to slot.", false.
  bool AddItemToSlot(engine::GameObject* item, const std::vector<Slot>& slots);
  // Into the place when it is empty; else the object is removed ("No").
  bool AddUniqueItemToSlot(engine::GameObject* item, engine::GameObject* slot);

  // Slots left empty in a row: what adding more could still fill.
  static int32_t FreeSlots(const std::vector<Slot>& slots);

  void OnCreate() override;
  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("exposedCharacterSlots", &Bunker::exposedCharacterSlots);
    t.Field("foodSlots", &Bunker::foodSlots);
    t.Field("waterSlots", &Bunker::waterSlots);
    t.Field("firstAidSlot", &Bunker::firstAidSlot);
    t.Field("gunSlot", &Bunker::gunSlot);
    t.Field("flashlightSlot", &Bunker::flashlightSlot);
    t.Field("gasMaskSlot", &Bunker::gasMaskSlot);
    t.Field("bodyArmorSlot", &Bunker::bodyArmorSlot);
    t.Field("radioSlot", &Bunker::radioSlot);
    t.Field("foodTemplate", &Bunker::foodTemplate);
    t.Field("waterTemplate", &Bunker::waterTemplate);
    t.Field("firstAidTemplate", &Bunker::firstAidTemplate);
    t.Field("gunTemplate", &Bunker::gunTemplate);
    t.Field("flashlightTemplate", &Bunker::flashlightTemplate);
    t.Field("gasMaskTemplate", &Bunker::gasMaskTemplate);
    t.Field("bodyArmorTemplate", &Bunker::bodyArmorTemplate);
    t.Field("radioTemplate", &Bunker::radioTemplate);
    t.Method("AddFoodToBunker", &Bunker::AddFoodToBunker);
    t.Method("AddWaterToBunker", &Bunker::AddWaterToBunker);
    t.Method("RemoveFoodFromBunker", &Bunker::RemoveFoodFromBunker);
    t.Method("RemoveWaterFromBunker", &Bunker::RemoveWaterFromBunker);
  }

 private:
  engine::GameObject* Make(const engine::TemplateRef& tmpl);
  void AddToRow(const engine::TemplateRef& tmpl, const std::vector<Slot>& slots);
  void AddToPlace(const engine::TemplateRef& tmpl, const Slot& slot);
  void RemoveFromRow(const std::vector<Slot>& slots);
  void RemoveFromPlace(const Slot& slot);
  int RemoveManyFromRow(const std::vector<Slot>& slots, int count);
};
