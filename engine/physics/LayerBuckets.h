#pragma once
// Physics records sorted by the layer a query finds them on, so that a query looks for moves only
// among the records on the layers it asks about. A record keeps its own place in the fields
// `bucket_layer` (-1 while in no bucket) and `bucket_index`. Only the physics sources include this.
#include <array>
#include <vector>

#include "engine/core/Layers.h"

namespace engine {

template <class Record>
class LayerBuckets {
 public:
  std::vector<Record*>& operator[](int layer) { return buckets_[size_t(Index(layer))]; }

  // Puts the record in the bucket of `layer`, out of any other.
  void Place(Record& r, int layer) {
    const int index = Index(layer);
    if (r.bucket_layer == index) return;
    Remove(r);
    auto& bucket = buckets_[size_t(index)];
    r.bucket_layer = index;
    r.bucket_index = bucket.size();
    bucket.push_back(&r);
  }

  void Remove(Record& r) {
    if (r.bucket_layer < 0) return;
    auto& bucket = buckets_[size_t(r.bucket_layer)];
    if (r.bucket_index + 1 != bucket.size()) {
      bucket[r.bucket_index] = bucket.back();
      bucket[r.bucket_index]->bucket_index = r.bucket_index;
    }
    bucket.pop_back();
    r.bucket_layer = -1;
  }

 private:
  // A layer out of range (no mask has it) gets the last bucket, which no query looks at.
  static int Index(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kLayerCount; }
  std::array<std::vector<Record*>, kLayerCount + 1> buckets_;
};

}  // namespace engine
