/*
 * Keeps the shelves in the scene tree itself: a unit is a child object of its slot, so there is no
 * separate tally and the counts are read from the children. Adding instantiates a template and
 * parents it to an empty slot, or destroys it when none takes it. Removing destroys the child
 * immediately. The per-kind methods pair a template with its slots and pass both to shared row and
 * single-place helpers, and AddItem and RemoveItem choose among them by kind. Family members go
 * through a name lookup that must be built on creation, before they ask for their places.
 */
#include "days/Bunker.h"

#include <algorithm>

#include "days/Character.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "house/BunkerInventory.h"

ENGINE_REGISTER_TYPE(Bunker, "Bunker");

namespace {

// The order matches exposedCharacterSlots index by index, and these strings are the keys
// AddCharacterToSpecificSlot looks up.
constexpr const char* kMemberNames[] = {"Bob", "Betty", "Billy"};

// An unset slot counts as not filled, so a true result also tells the caller that the slot pointer
// may be dereferenced and has a child 0.
bool Filled(const Bunker::Slot& slot) {
  const engine::GameObject* s = slot.get();
  return s && s->childCount() > 0;
}

// Resetting the local pose after parenting puts the object exactly on the slot, whatever pose its
// template carried. The glm quaternion takes w first, so (1, 0, 0, 0) is no rotation.
void PlaceUnder(engine::GameObject& object, engine::GameObject& slot) {
  object.SetParent(&slot, false);
  engine::Transform& t = object.transform();
  t.SetLocalPosition(glm::vec3(0));
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalScale(glm::vec3(1));
}

// At once, not at the frame's end: the counts of the same frame must not see it.
void RemoveFirstChild(engine::GameObject& slot) {
  // The slot must have a child; the callers check Filled first.
  engine::GameObject* child = slot.GetChild(0);
  slot.world().DestroyImmediate(child);
}

}  // namespace

void Bunker::OnCreate() {
  characterSlots.clear();
  // The shorter list sets the limit. With four exposed slots the loop stops after three keys and
  // the fourth slot gets no name; with two, "Billy" has no entry and cannot be placed.
  for (size_t i = 0; i < std::size(kMemberNames) && i < exposedCharacterSlots.size(); ++i)
    characterSlots[kMemberNames[i]] = exposedCharacterSlots[i];
}

void Bunker::OnFirstFrame() {
  const BunkerStock& stock = BunkerInventory::StockOf(gameObject().world());
  for (Item item : stock.storedItems) AddItem(item);
  // A kind without an entry counts as 0. The stock is const, so the lookup uses find rather than
  // operator[], which would insert.
  auto count = [&](Item item) {
    auto it = stock.itemCounts.find(item);
    return it == stock.itemCounts.end() ? 0 : it->second;
  };
  for (int i = count(Item::Food); i > 0; --i) AddFoodToBunker();
  for (int i = count(Item::Water); i > 0; --i) AddWaterToBunker();
}

engine::GameObject* Bunker::Make(const engine::TemplateRef& tmpl) {
  // The null goes on to the add functions, which log the warning and return false.
  if (tmpl.empty()) return nullptr;
  return gameObject().world().Instantiate(tmpl);
}

// Takes over the item: it ends up either under a slot or destroyed. After a false result the
// caller must not use the pointer again.
bool Bunker::AddItemToSlot(engine::GameObject* item, const std::vector<Slot>& slots) {
  if (!item) {
    engine::Log::Warning("Item is null, cannot add to slot.");
    return false;
  }
  for (const Slot& slot : slots) {
    engine::GameObject* s = slot.get();
    // Unset slots are skipped, so a gap in the list does not end the search.
    if (s && s->childCount() == 0) {
      PlaceUnder(*item, *s);
      return true;
    }
  }
  gameObject().world().DestroyImmediate(item);
  engine::Log::Info("No");
  return false;
}

bool Bunker::AddUniqueItemToSlot(engine::GameObject* item, engine::GameObject* slot) {
  if (!item) {
    engine::Log::Warning("Item is null, cannot add to slot.");
    return false;
  }
  // A null slot is treated like a taken one: the item is destroyed and the result is false.
  if (slot && slot->childCount() == 0) {
    PlaceUnder(*item, *slot);
    return true;
  }
  gameObject().world().DestroyImmediate(item);
  engine::Log::Info("No");
  return false;
}

void Bunker::AddToRow(const engine::TemplateRef& tmpl, const std::vector<Slot>& slots) {
  AddItemToSlot(Make(tmpl), slots);
}

void Bunker::AddToPlace(const engine::TemplateRef& tmpl, const Slot& slot) {
  AddUniqueItemToSlot(Make(tmpl), slot.get());
}

// Empties the first filled slot and leaves the others where they are. A row of three full slots
// becomes empty, full, full, and the next unit added goes into that front gap.
void Bunker::RemoveFromRow(const std::vector<Slot>& slots) {
  for (const Slot& slot : slots) {
    if (Filled(slot)) {
      RemoveFirstChild(*slot.get());
      engine::Log::Info("removed");
      return;
    }
  }
  engine::Log::Info("No found");
}

void Bunker::RemoveFromPlace(const Slot& slot) {
  if (!Filled(slot)) {
    engine::Log::Info("No found");
    return;
  }
  RemoveFirstChild(*slot.get());
  engine::Log::Info("removed");
}

int Bunker::RemoveManyFromRow(const std::vector<Slot>& slots, int count) {
  int removed = 0;
  for (const Slot& slot : slots) {
    // Tested before each removal, so a count of 0 or less removes nothing. With two filled slots
    // and a count of 5 the row runs out first and the result is 2.
    if (removed >= count) break;
    if (Filled(slot)) {
      RemoveFirstChild(*slot.get());
      ++removed;
    }
  }
  return removed;
}

void Bunker::AddFoodToBunker() { AddToRow(foodTemplate, foodSlots); }
void Bunker::AddWaterToBunker() { AddToRow(waterTemplate, waterSlots); }
void Bunker::AddFirstAidToBunker() { AddToPlace(firstAidTemplate, firstAidSlot); }
void Bunker::AddGunToBunker() { AddToPlace(gunTemplate, gunSlot); }
void Bunker::AddFlashlightToBunker() { AddToPlace(flashlightTemplate, flashlightSlot); }
void Bunker::AddGasMaskToBunker() { AddToPlace(gasMaskTemplate, gasMaskSlot); }
void Bunker::AddBodyArmorToBunker() { AddToPlace(bodyArmorTemplate, bodyArmorSlot); }
void Bunker::AddRadioToBunker() { AddToPlace(radioTemplate, radioSlot); }
void Bunker::RemoveFoodFromBunker() { RemoveFromRow(foodSlots); }
void Bunker::RemoveWaterFromBunker() { RemoveFromRow(waterSlots); }
void Bunker::RemoveFirstAidFromBunker() { RemoveFromPlace(firstAidSlot); }
void Bunker::RemoveGunFromBunker() { RemoveFromPlace(gunSlot); }
void Bunker::RemoveFlashlightFromBunker() { RemoveFromPlace(flashlightSlot); }
void Bunker::RemoveGasMaskFromBunker() { RemoveFromPlace(gasMaskSlot); }
void Bunker::RemoveBodyArmorFromBunker() { RemoveFromPlace(bodyArmorSlot); }
void Bunker::RemoveRadioFromBunker() { RemoveFromPlace(radioSlot); }

void Bunker::RemoveMultipleFoodFromBunker(int count) {
  engine::Log::Info(std::to_string(RemoveManyFromRow(foodSlots, count)) + " food items removed.");
}

void Bunker::RemoveMultipleWaterFromBunker(int count) {
  engine::Log::Info(std::to_string(RemoveManyFromRow(waterSlots, count)) + " water items removed.");
}

void Bunker::AddCountableItems(Item item, int count) {
  if (item != Item::Food && item != Item::Water) return;
  // Units go in one by one, so each finds the next empty slot; those beyond the row's space are
  // made and destroyed again. A negative count adds nothing.
  for (int i = 0; i < count; ++i) item == Item::Food ? AddFoodToBunker() : AddWaterToBunker();
}

void Bunker::AddItem(Item item) {
  switch (item) {
    case Item::Food: AddFoodToBunker(); break;
    case Item::Water: AddWaterToBunker(); break;
    case Item::FirstAid: AddFirstAidToBunker(); break;
    case Item::Gun: AddGunToBunker(); break;
    case Item::Flashlight: AddFlashlightToBunker(); break;
    case Item::GasMask: AddGasMaskToBunker(); break;
    case Item::BodyArmor: AddBodyArmorToBunker(); break;
    case Item::Radio: AddRadioToBunker(); break;
    default: break;
  }
}

void Bunker::RemoveItem(Item item) {
  switch (item) {
    case Item::Food: RemoveFoodFromBunker(); break;
    case Item::Water: RemoveWaterFromBunker(); break;
    case Item::FirstAid: RemoveFirstAidFromBunker(); break;
    case Item::Gun: RemoveGunFromBunker(); break;
    case Item::Flashlight: RemoveFlashlightFromBunker(); break;
    case Item::GasMask: RemoveGasMaskFromBunker(); break;
    case Item::BodyArmor: RemoveBodyArmorFromBunker(); break;
    case Item::Radio: RemoveRadioFromBunker(); break;
    default: break;
  }
}

bool Bunker::IsItemInSlot(Item item) const {
  switch (item) {
    case Item::Yes:
    case Item::No: return true;
    // The empty check comes first because front() on an empty vector is undefined.
    case Item::Food: return !foodSlots.empty() && Filled(foodSlots.front());
    case Item::Water: return !waterSlots.empty() && Filled(waterSlots.front());
    case Item::FirstAid: return Filled(firstAidSlot);
    case Item::Gun: return Filled(gunSlot);
    case Item::Flashlight: return Filled(flashlightSlot);
    case Item::GasMask: return Filled(gasMaskSlot);
    case Item::BodyArmor: return Filled(bodyArmorSlot);
    case Item::Radio: return Filled(radioSlot);
  }
  // Reached by a value that matches no case; the switch has no default.
  return false;
}

int32_t Bunker::CountFood() const {
  return static_cast<int32_t>(std::count_if(foodSlots.begin(), foodSlots.end(), Filled));
}

int32_t Bunker::CountWater() const {
  return static_cast<int32_t>(std::count_if(waterSlots.begin(), waterSlots.end(), Filled));
}

int32_t Bunker::CountFirstAid() const { return Filled(firstAidSlot) ? 1 : 0; }

// An unset slot is neither free nor filled. In a row of five with one unset and two filled the
// result is 2, not 3.
int32_t Bunker::FreeSlots(const std::vector<Slot>& slots) {
  return static_cast<int32_t>(
      std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.get() && s.get()->childCount() == 0; }));
}

bool Bunker::AddCharacterToSpecificSlot(engine::GameObject* member) {
  if (!member) return false;
  const Character* character = member->GetComponent<Character>();
  // The Character's own name wins over the object's name, which serves as the key when the
  // component is absent.
  const std::string name = character ? character->characterName : member->name();
  engine::Log::Info("Adding " + name + " .");
  auto it = characterSlots.find(name);
  engine::GameObject* slot = it == characterSlots.end() ? nullptr : it->second.get();
  // A member already standing in its place is itself the child counted here, so placing it again
  // returns false and changes nothing. Character::ReturnFromExpedition relies on this.
  if (!slot || slot->childCount() > 0) return false;
  member->SetParent(slot, false);
  member->transform().SetLocalPosition(glm::vec3(0));
  member->SetActive(true);
  engine::Log::Info(name + " added");
  return true;
}
