#include "colony/state/SaveFormatEncoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "colony/state/NrbfWriter.h"
#include "colony/state/SaveFormatKinds.h"

namespace Quarrow::SaveFormat {
namespace {

using SaveFields::Record;

// The .NET bucket sizes, so that the recorded hash size looks like the one its run time uses.
int32_t HashSize(size_t count) {
  static const int32_t primes[] = {3,     7,     11,    17,    23,    29,    37,    47,     59,     71,    89,
                                   107,   131,   163,   197,   239,   293,   353,   431,    521,    631,   761,
                                   919,   1103,  1327,  1597,  1931,  2333,  2801,  3371,   4049,   4861,  5839,
                                   7013,  8419,  10103, 12143, 14591, 17519, 21023, 25229,  30293,  36353, 43627,
                                   52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307};
  if (count == 0) return 0;
  for (int32_t p : primes)
    if (static_cast<size_t>(p) >= count) return p;
  for (uint64_t n = count | 1;; n += 2) {
    bool prime = true;
    for (uint64_t d = 3; d * d <= n; d += 2)
      if (n % d == 0) {
        prime = false;
        break;
      }
    if (prime) return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n);
  }
}

int32_t Length(size_t n) {
  if (n > 0x7FFFFFFF) throw Nrbf::Error("a collection is too large for the file");
  return static_cast<int32_t>(n);
}

// The id each distinct text was written under: an open-addressing table over the records' own
// strings, which stay untouched while they are written.
class StringIds {
 public:
  // The id noted for `s`, 0 when it has none yet (the caller then notes one).
  int32_t& Find(std::string_view s) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    uint64_t h = std::hash<std::string_view>()(s);
    size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.id == 0) {
        slot = {h, s.data(), s.size(), 0};
        ++count_;
        return slot.id;
      }
      if (slot.hash == h && slot.size == s.size() && std::string_view(slot.text, slot.size) == s) return slot.id;
    }
  }

 private:
  struct Slot {
    uint64_t hash;
    const char* text;
    size_t size;
    int32_t id;  // 0: the slot is free
  };

  // A slot is claimed only when its id is noted right after, so every claimed slot has one.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{0, nullptr, 0, 0});
    size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == 0) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].id != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// Objects that are not values are written at the top level after the one that refers to them,
// in the order first referred to (breadth first), the root first; values (positions, rotations,
// enumerations, key/value pairs) inside the member that holds them. Equal strings are written
// once and referred to afterwards; every record is written where it is held, as often as held.
class Encoder {
 public:
  std::string Run(const SaveData& data) {
    int32_t root = writer_.NewId();
    writer_.Header(root);
    WriteRecord<SaveData>(*this, &data, root);
    while (next_ < pending_.size()) {
      Pending p = pending_[next_++];
      p.write(*this, p.object, p.id);
    }
    writer_.End();
    return writer_.Take();
  }

 private:
  using WriteFn = void (*)(Encoder&, const void*, int32_t);

  struct Pending {
    WriteFn write;
    const void* object;
    int32_t id;
  };

  // --- one member, by its kind

  void Write(int v) { writer_.Int32(v); }
  void Write(float v) { writer_.Single(v); }
  void Write(bool v) { writer_.Boolean(v); }
  void Write(const DateTime& v) { writer_.Fixed(v.ToBinary(), 8); }

  void Write(const std::string& s) {
    int32_t& id = strings_.Find(s);
    if (id != 0) {
      writer_.Reference(id);
      return;
    }
    id = writer_.NewId();
    writer_.String(id, s);
  }

  void Write(AttributeType type) {
    Head(AttributeTypeClass(), writer_.NewValueId());
    writer_.Int32(static_cast<int32_t>(type));
  }

  void Write(const Vector3Data& v) { Inline(v); }
  void Write(const QuaternionData& v) { Inline(v); }

  template <class R>
  void Write(const std::shared_ptr<R>& v) {
    if (v)
      Refer(&WriteRecord<R>, v.get());
    else
      writer_.Null();
  }

  template <class K, class V>
  void Write(const Dictionary<K, V>& v) {
    Refer(&WriteDictionary<K, V>, &v);
  }

  void Write(const std::vector<SaveCharacterOrder>& v) { Refer(&WriteOrderList, &v); }

  // --- objects

  void Head(const WireClass& c, int32_t id) {
    if (c.needs_library && library_ == 0) library_ = writer_.Library(kGameLibrary);
    if (c.slot >= metadata_.size()) metadata_.resize(c.slot + 1, 0);
    writer_.ClassHead(id, c.info, metadata_[c.slot]);
  }

  // A reference to an object written later at the top level.
  void Refer(WriteFn write, const void* object) {
    int32_t id = writer_.NewId();
    pending_.push_back({write, object, id});
    writer_.Reference(id);
  }

  template <class R>
  void Members(const WireClass& c, int32_t id, const R& r) {
    Head(c, id);
    auto write = [this](const char*, const auto& field) { this->Write(field); };
    Record<R>::Visit(write, r);
  }

  template <class R>
  static void WriteRecord(Encoder& e, const void* record, int32_t id) {
    e.Members(RecordClass<R>(), id, *static_cast<const R*>(record));
  }

  template <class R>
  void Inline(const R& r) {
    Members(RecordClass<R>(), writer_.NewValueId(), r);
  }

  template <class K, class V>
  static void WriteDictionary(Encoder& e, const void* object, int32_t id) {
    const auto& d = *static_cast<const Dictionary<K, V>*>(object);
    const auto& names = DictionaryClasses<K, V>::Get();
    e.Head(d.empty() ? names.without_pairs : names.with_pairs, id);
    e.writer_.Int32(d.version());
    e.Comparer(ComparerClass<K>());
    e.writer_.Int32(HashSize(d.size()));
    if (!d.empty()) e.Refer(&WritePairs<K, V>, &d);
  }

  template <class K, class V>
  static void WritePairs(Encoder& e, const void* object, int32_t id) {
    const auto& d = *static_cast<const Dictionary<K, V>*>(object);
    const auto& names = DictionaryClasses<K, V>::Get();
    e.writer_.ArrayHead(id, names.pair_element, Length(d.size()));
    for (const auto& [key, value] : d) {
      e.Head(names.pair_class, e.writer_.NewValueId());
      e.Write(key);
      e.Write(value);
    }
  }

  static void WriteOrderList(Encoder& e, const void* object, int32_t id) {
    const auto& orders = *static_cast<const std::vector<SaveCharacterOrder>*>(object);
    e.Head(OrderListClass(), id);
    e.Refer(&WriteOrderItems, &orders);
    int32_t size = Length(orders.size());
    e.writer_.Int32(size);
    e.writer_.Int32(size);
  }

  static void WriteOrderItems(Encoder& e, const void* object, int32_t id) {
    const auto& orders = *static_cast<const std::vector<SaveCharacterOrder>*>(object);
    // The list's backing array has its run time's capacity: 4, doubled as it fills.
    size_t capacity = orders.empty() ? 0 : std::max<size_t>(4, std::bit_ceil(orders.size()));
    if (e.library_ == 0) e.library_ = e.writer_.Library(kGameLibrary);
    e.writer_.ArrayHead(id, OrderElement(), Length(capacity));
    for (const SaveCharacterOrder& order : orders) e.Refer(&WriteRecord<SaveCharacterOrder>, &order);
    e.writer_.Nulls(capacity - orders.size());
  }

  // One comparer object per key type, shared by every dictionary of the stream.
  void Comparer(const WireClass& c) {
    if (c.slot >= comparers_.size()) comparers_.resize(c.slot + 1, 0);
    int32_t& id = comparers_[c.slot];
    if (id != 0) {
      writer_.Reference(id);
      return;
    }
    id = writer_.NewId();
    pending_.push_back({&WriteComparer, &c, id});
    writer_.Reference(id);
  }

  static void WriteComparer(Encoder& e, const void* object, int32_t id) {
    e.Head(*static_cast<const WireClass*>(object), id);
  }

  Nrbf::Writer writer_;
  std::vector<Pending> pending_;
  size_t next_ = 0;
  int32_t library_ = 0;
  std::vector<int32_t> metadata_;   // by class slot
  std::vector<int32_t> comparers_;  // by class slot
  StringIds strings_;
};

}  // namespace

std::string Encode(const SaveData& data) { return Encoder().Run(data); }

}  // namespace Quarrow::SaveFormat
