/*
 * Gives each record type its class name in the file and one walk over its members, which code for
 * reading, writing and describing records shares. The caller supplies the action and Visit
 * supplies names and fields, so everything built on it agrees on the members and their order.
 * SaveDataFormat.cpp derives the class metadata, the encoder, the decoder and the list of accepted
 * classes from these walks. A field left out of its Visit is therefore neither saved nor loaded.
 */
#pragma once
// The members of every world-state record class, by name and in declaration order, as the save
// file and the readable dump show them. `Visit(v, record)` calls v(name, field) once per member.
// These names and the order are the compatibility contract between builds: never rename.
#include "colony/state/SaveData.h"

namespace Quarrow::SaveFields {

// Left undefined on purpose of the lookup: using a type that has no specialisation below stops the
// build instead of saving something incomplete.
template <class R>
struct Record;

template <>
struct Record<Vector3Data> {
  static constexpr const char* name = "Quarrow.Vector3Data";
  // True for the types held by value inside another record. The save encoder takes its inline
  // writing from its own ValueKind specialisations, so a new value type needs one there as well.
  static constexpr bool value_type = true;
  // T is deduced as const when a record is written and as non-const when it is filled. Every
  // member has to be visited whatever its value: the metadata comes from a default-made sample,
  // and skipping a member for some record would shift all the values after it.
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
  }
};

template <>
struct Record<QuaternionData> {
  static constexpr const char* name = "Quarrow.QuaternionData";
  static constexpr bool value_type = true;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
    v("w", r.w);
  }
};

template <>
struct Record<SaveCharacterOrder> {
  static constexpr const char* name = "Quarrow.SaveCharacterOrder";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("action", r.action);
    v("target", r.target);
    v("tpos", r.tpos);
    // The C++ field has an underscore because `auto` is a keyword; the name in the file has none.
    v("auto", r.auto_);
  }
};

template <>
struct Record<SaveSpawnedData> {
  static constexpr const char* name = "Quarrow.SaveSpawnedData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("pos", r.pos);
    v("rot", r.rot);
    v("spawned", r.spawned);
  }
};

template <>
struct Record<SaveCharacterData> {
  static constexpr const char* name = "Quarrow.SaveCharacterData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("pos", r.pos);
    v("rot", r.rot);
    v("xp", r.xp);
    v("gold", r.gold);
    v("spawned", r.spawned);
  }
};

template <>
struct Record<SaveZoneData> {
  static constexpr const char* name = "Quarrow.SaveZoneData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    // A zone has no id member, unlike the other records placed in a scene; its key in the `zones`
    // dictionary identifies it.
    v("scene", r.scene);
    v("pos", r.pos);
    v("size", r.size);
    v("spawned", r.spawned);
  }
};

template <>
struct Record<SaveConstructionData> {
  static constexpr const char* name = "Quarrow.SaveConstructionData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("pos", r.pos);
    v("rot", r.rot);
    v("spawned", r.spawned);
    v("built", r.built);
    v("paid", r.paid);
    v("build_progress", r.build_progress);
    v("upgraded_from", r.upgraded_from);
    // Reading matches names exactly, capitals included. Under another spelling the member would
    // count as absent, and the record would keep its default.
    v("isOccupied", r.isOccupied);
  }
};

template <>
struct Record<SaveItemData> {
  static constexpr const char* name = "Quarrow.SaveItemData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("pos", r.pos);
    v("quantity", r.quantity);
    v("spawned", r.spawned);
  }
};

template <>
struct Record<SaveNPCData> {
  static constexpr const char* name = "Quarrow.SaveNPCData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("spawned", r.spawned);
    v("tpos", r.tpos);
    // A vector here, but in the file a list object that refers to a separate array of orders.
    v("orders", r.orders);
  }
};

template <>
struct Record<SaveColonistData> {
  static constexpr const char* name = "Quarrow.SaveColonistData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("id", r.id);
    v("scene", r.scene);
    v("spawned", r.spawned);
    v("skin", r.skin);
    v("name", r.name);
    v("work", r.work);
    v("tpos", r.tpos);
    v("growth", r.growth);
    v("attributes", r.attributes);
    v("xps", r.xps);
    v("disabled_actions", r.disabled_actions);
    v("orders", r.orders);
  }
};

template <>
struct Record<InventoryData> {
  static constexpr const char* name = "Quarrow.InventoryData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("items", r.items);
  }
};

template <>
struct Record<Events::SaveEventData> {
  static constexpr const char* name = "Quarrow.Events.SaveEventData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("trigger_counts", r.trigger_counts);
    v("trigger_interval", r.trigger_interval);
    v("custom_values_int", r.custom_values_int);
    v("custom_values_float", r.custom_values_float);
    v("custom_values_str", r.custom_values_str);
    v("current_event", r.current_event);
  }
};

template <>
struct Record<SaveQuestData> {
  static constexpr const char* name = "Quarrow.SaveQuestData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    v("quests_status", r.quests_status);
    v("quests_progress", r.quests_progress);
  }
};

template <>
struct Record<SaveData> {
  static constexpr const char* name = "Quarrow.SaveData";
  static constexpr bool value_type = false;
  template <class V, class T>
  static void Visit(V& v, T& r) {
    // The root of the file. A member added here is missing from files written before; the decoder
    // then leaves the default from SaveData.h in place, so that default has to suit an old save.
    v("filename", r.filename);
    v("version", r.version);
    v("last_save", r.last_save);
    v("current_scene", r.current_scene);
    v("world_seed", r.world_seed);
    v("day", r.day);
    v("day_time", r.day_time);
    v("play_time", r.play_time);
    v("master_volume", r.master_volume);
    v("music_volume", r.music_volume);
    v("sfx_volume", r.sfx_volume);
    // This pointer and the next are null in a default-made SaveData. Null is written as a null
    // record and read back as null.
    v("event_data", r.event_data);
    v("quest_data", r.quest_data);
    v("unique_ints", r.unique_ints);
    v("unique_floats", r.unique_floats);
    v("unique_strings", r.unique_strings);
    v("removed_ids", r.removed_ids);
    v("hidden_ids", r.hidden_ids);
    // In the record maps from here to `inventories`, an entry whose value is null in the file is
    // read as a fresh default record, so look-ups after loading find an object.
    v("spawned_objects", r.spawned_objects);
    v("characters", r.characters);
    v("colonists", r.colonists);
    v("npcs", r.npcs);
    v("zones", r.zones);
    v("buildings", r.buildings);
    v("items", r.items);
    v("inventories", r.inventories);
    v("attributes", r.attributes);
    v("tech_progress", r.tech_progress);
    v("tech_completed", r.tech_completed);
  }
};

}  // namespace Quarrow::SaveFields
