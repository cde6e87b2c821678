// Any bytes as the JSON the house runs and expeditions keep in the preference store: the car's
// load ("CarInventory": "keys" and "values") and a house configuration ("SelectedHouseConfig":
// "houseName", "sceneToLoad", "items" of "itemData" and "quantity"), read through the plain
// record reader. A record that reads is written back, and that reads again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace {

struct CarLoad {
  std::vector<std::string> keys;
  std::vector<int> values;
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("keys", &CarLoad::keys);
    t.Field("values", &CarLoad::values);
  }
};

struct HouseItemCount {
  std::string itemData;
  int quantity = 0;
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("itemData", &HouseItemCount::itemData);
    t.Field("quantity", &HouseItemCount::quantity);
  }
};

struct HouseConfig {
  std::string houseName;
  std::string sceneToLoad;
  std::vector<HouseItemCount> items;
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("houseName", &HouseConfig::houseName);
    t.Field("sceneToLoad", &HouseConfig::sceneToLoad);
    t.Field("items", &HouseConfig::items);
  }
};

template <class R>
void ReadBack(const engine::Json& json, const char* what) {
  R record;
  if (!engine::FromJson(record, json, what)) return;
  const engine::Json written = engine::ToJson(record);
  R again;
  if (!engine::FromJson(again, written, what) || engine::ToJson(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Json json;
  std::string error;
  if (!engine::ParseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), json, error)) return 0;
  ReadBack<CarLoad>(json, "CarInventory");
  ReadBack<HouseConfig>(json, "SelectedHouseConfig");
  return 0;
}
