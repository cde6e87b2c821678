#pragma once
// A content asset: a shared, authored definition loaded from content/assets/<path>.json.
// Every field that points at an asset shares the one object, so assets compare by identity.
#include <string>

#include "engine/core/Reflection.h"

namespace engine {

class Asset : public Reflected {
 public:
  // "items/wood" for content/assets/items/wood.json; "" for an asset made in code.
  const std::string& assetPath() const { return asset_path_; }
  // The file's stem ("wood").
  const std::string& assetName() const { return asset_name_; }
  void SetAssetPath(const std::string& path);

  template <class T>
  static void Describe(TypeBuilder<T>&) {}

 private:
  std::string asset_path_;
  std::string asset_name_;
};

}  // namespace engine
