/*
 * Converts a world state to the .NET binary object stream and back, using the member walks of
 * SaveDataFields.h. Kind<T> says for each member type how it is described, written, read and
 * registered; Encoder and Decoder supply the machinery those functions call. Encoding goes
 * straight from the live records through a queue of objects still to be written. Decoding first
 * has the whole stream parsed, with IsKnownClass deciding which classes may appear, and then walks
 * the parsed items by class and member name. Both directions share the WireClass descriptions,
 * which are built once and kept as statics.
 */
#include "colony/state/SaveDataFormat.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "colony/state/NrbfReader.h"
#include "colony/state/NrbfWriter.h"
#include "colony/state/SaveDataFields.h"

namespace Quarrow::SaveFormat {
namespace {

using Nrbf::BinaryType;
using Nrbf::ClassInfo;
using Nrbf::MemberType;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Nrbf::Value;
using SaveFields::Record;

const char* const kGeneric = "System.Collections.Generic.";

// Builds the names .NET uses for generic arguments: Qualified gives "System.Int32, <library>" and
// Arg puts it in brackets, so that the commas inside one argument are not taken for the commas
// between arguments.
std::string Qualified(const std::string& type, const char* library) { return type + ", " + library; }
std::string Arg(const std::string& qualified_type) { return "[" + qualified_type + "]"; }

// The operations for one member type. All kinds have Member, Write, Decode and Register; TypeName
// is needed for a dictionary's key or value, and ComparerName for its key. The specialisations
// stand after Encoder and Decoder because their bodies call both. A field type without one does
// not compile.
template <class T>
struct Kind;

// Lets Dict tell record pointers from other dictionary values, since a null pointer there is
// replaced by a fresh record.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// --- the classes of a save file

// A class as both directions use it: its metadata, its name as reading compares it (without
// libraries), and a slot where an encoder notes the id under which it wrote the metadata.
struct WireClass {
  ClassInfo info;
  std::string normalized;
  size_t slot;
  bool needs_library;  // the game's library must be written before the class

  explicit WireClass(ClassInfo c) : info(std::move(c)), normalized(NormalizeTypeName(info.name)), slot(NextSlot()) {
    // A system class can need the library as well: the list of orders is one, yet its `_items`
    // member names an array of a game class.
    needs_library = !info.system;
    for (const MemberType& t : info.member_types) needs_library = needs_library || t.binary == BinaryType::Class;
  }

 private:
  static size_t NextSlot() {
    // Slots are handed out in the order classes are first used in the process, so they differ from
    // run to run. They index an encoder's tables and are not written to the file.
    static std::atomic<size_t> next{0};
    return next++;
  }
};

ClassInfo SystemClass(std::string name, std::vector<std::string> members, std::vector<MemberType> types) {
  ClassInfo c;
  c.name = std::move(name);
  c.system = true;
  c.member_names = std::move(members);
  c.member_types = std::move(types);
  return c;
}

// The comparer a dictionary records for keys of type K.
template <class K>
const WireClass& ComparerClass() {
  static const WireClass c(SystemClass(Kind<K>::ComparerName(), {}, {}));
  return c;
}

template <class K, class V>
struct DictionaryClasses {
  // Declaration order matters: members are initialised in this order, and the later ones are built
  // from `dictionary`, `pair` and `pair_array`.
  std::string dictionary, pair, pair_array;
  MemberType pair_element;
  // An empty dictionary is written without the KeyValuePairs member, so the same class name has
  // two layouts. Each layout has its own slot, because the metadata of one cannot stand for the
  // other. Reading opens both through `with_pairs`, where a missing member simply has no slot.
  WireClass with_pairs, without_pairs, pair_class;

  static const DictionaryClasses& Get() {
    static const DictionaryClasses names(Args());
    return names;
  }

 private:
  static std::string Args() { return "[" + Arg(Kind<K>::TypeName()) + "," + Arg(Kind<V>::TypeName()) + "]"; }

  explicit DictionaryClasses(const std::string& args)
      : dictionary(std::string(kGeneric) + "Dictionary`2" + args),
        pair(std::string(kGeneric) + "KeyValuePair`2" + args),
        pair_array(pair + "[]"),
        pair_element(MemberType::SystemClass(pair)),
        with_pairs(SystemClass(dictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                               {MemberType::Of(PrimitiveType::Int32), MemberType::SystemClass(Kind<K>::ComparerName()),
                                MemberType::Of(PrimitiveType::Int32), MemberType::SystemClass(pair_array)})),
        without_pairs(SystemClass(dictionary, {"Version", "Comparer", "HashSize"},
                                  {MemberType::Of(PrimitiveType::Int32),
                                   MemberType::SystemClass(Kind<K>::ComparerName()),
                                   MemberType::Of(PrimitiveType::Int32)})),
        pair_class(SystemClass(pair, {"key", "value"}, {Kind<K>::Member(), Kind<V>::Member()})) {}
};

template <class R>
const WireClass& RecordClass() {
  static const WireClass c = [] {
    ClassInfo info;
    info.name = Record<R>::name;
    info.library = kGameLibrary;
    // Visited for its field types alone; its values do not reach the metadata. Names and types are
    // pushed in Visit order, which Members and Fields count on.
    R sample{};
    auto add = [&](const char* name, auto& field) {
      info.member_names.push_back(name);
      info.member_types.push_back(Kind<std::decay_t<decltype(field)>>::Member());
    };
    Record<R>::Visit(add, sample);
    return WireClass(std::move(info));
  }();
  return c;
}

const WireClass& AttributeTypeClass() {
  // The stream holds an enumeration as a class with the single integer member `value__`.
  static const WireClass c = [] {
    ClassInfo info;
    info.name = "Quarrow.AttributeType";
    info.library = kGameLibrary;
    info.member_names = {"value__"};
    info.member_types = {MemberType::Of(PrimitiveType::Int32)};
    return WireClass(std::move(info));
  }();
  return c;
}

const std::string& OrderTypeName() {
  static const std::string name = Qualified(Record<SaveCharacterOrder>::name, kGameLibrary);
  return name;
}
const std::string& OrderListName() {
  static const std::string name = std::string(kGeneric) + "List`1[" + Arg(OrderTypeName()) + "]";
  return name;
}
const MemberType& OrderElement() {
  static const MemberType t = MemberType::Class(Record<SaveCharacterOrder>::name, kGameLibrary);
  return t;
}
const WireClass& OrderListClass() {
  static const WireClass c(SystemClass(
      OrderListName(), {"_items", "_size", "_version"},
      {MemberType::Class(std::string(Record<SaveCharacterOrder>::name) + "[]", kGameLibrary),
       MemberType::Of(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32)}));
  return c;
}

// The .NET bucket sizes, so that the recorded hash size looks like the one its run time uses.
int32_t HashSize(size_t count) {
  // The result is the smallest listed prime that holds the count: 5 entries give 7, and 8 give 11.
  // The decoder does not read this number back.
  static const int32_t primes[] = {3,     7,     11,    17,    23,    29,    37,    47,     59,     71,    89,
                                   107,   131,   163,   197,   239,   293,   353,   431,    521,    631,   761,
                                   919,   1103,  1327,  1597,  1931,  2333,  2801,  3371,   4049,   4861,  5839,
                                   7013,  8419,  10103, 12143, 14591, 17519, 21023, 25229,  30293,  36353, 43627,
                                   52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307};
  if (count == 0) return 0;
  for (int32_t p : primes)
    if (static_cast<size_t>(p) >= count) return p;
  // Beyond the table, odd numbers from `count` upwards are tried by division until one is prime.
  // `count | 1` makes an even start odd, and the result is capped at the largest int32.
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
  // The stream stores lengths as signed 32-bit numbers, so a larger count has to stop the encoding
  // instead of wrapping. The exception passes through Encode to its caller.
  if (n > 0x7FFFFFFF) throw Nrbf::Error("a collection is too large for the file");
  return static_cast<int32_t>(n);
}

// --- writing, straight from the records

// The id each distinct text was written under: an open-addressing table over the records' own
// strings, which stay untouched while they are written.
class StringIds {
 public:
  // The id noted for `s`, 0 when it has none yet (the caller then notes one).
  int32_t& Find(std::string_view s) {
    // At least half the slots stay free, so the probe below always meets a free one and ends. The
    // first call finds an empty table and grows it to 64 slots; with 32 texts noted, the next call
    // doubles it to 128.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    uint64_t h = std::hash<std::string_view>()(s);
    size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.id == 0) {
        // Keeps a pointer to the text, not a copy, so the string must neither move nor change
        // until the encoder is done. The returned reference holds until the next call of Find,
        // which may move the slots.
        slot = {h, s.data(), s.size(), 0};
        ++count_;
        return slot.id;
      }
      // Hash and size are compared first, so that texts are compared byte by byte only when both
      // agree.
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
    // The size stays a power of two, which `hash & mask` needs to reach every slot.
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{0, nullptr, 0, 0});
    size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == 0) continue;
      // Slots are placed again by their stored hash. The texts are already known to differ, so the
      // first free slot will do.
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
    // The first id of a fresh writer, 1, goes to the root, because the header has to name it
    // before any object is written.
    int32_t root = w.NewId();
    w.Header(root);
    WriteRecord<SaveData>(*this, &data, root);
    while (next_ < pending_.size()) {
      // Copied out of the queue on purpose: the write function may add to `pending_`, and a
      // reference into the vector would dangle when it grows.
      Pending p = pending_[next_++];
      p.write(*this, p.object, p.id);
    }
    w.End();
    return w.Take();
  }

  Nrbf::Writer w;

  void Head(const WireClass& c, int32_t id) {
    // The root is a game record, so the library goes out right after the header, ahead of every
    // class head that names it.
    if (c.needs_library && library_ == 0) library_ = w.Library(kGameLibrary);
    // The entry is 0 until the class has been written once; ClassHead then stores the id there,
    // and later heads refer to it.
    if (c.slot >= metadata_.size()) metadata_.resize(c.slot + 1, 0);
    w.ClassHead(id, c.info, metadata_[c.slot]);
  }

  void String(const std::string& s) {
    // The reference is used up before the next Find. An empty string is written as a text like any
    // other, not as null.
    int32_t& id = strings_.Find(s);
    if (id != 0) {
      w.Reference(id);
      return;
    }
    id = w.NewId();
    w.String(id, s);
  }

  using WriteFn = void (*)(Encoder&, const void*, int32_t);
  // A reference to an object written later at the top level.
  void Refer(WriteFn write, const void* object) {
    // The id is fixed now, though the object follows later, so the reference can stand in the
    // member. The queue keeps a bare pointer: the object has to stay alive and in place until Run
    // has written it.
    int32_t id = w.NewId();
    pending_.push_back({write, object, id});
    w.Reference(id);
  }

  template <class R>
  void Members(const WireClass& c, int32_t id, const R& r) {
    // The head carries no values, so they have to follow at once and in the metadata's order. Both
    // come from the same Visit, which keeps them in step.
    Head(c, id);
    auto write = [this](const char*, const auto& field) { Kind<std::decay_t<decltype(field)>>::Write(*this, field); };
    Record<R>::Visit(write, r);
  }

  template <class R>
  static void WriteRecord(Encoder& e, const void* record, int32_t id) {
    e.Members(RecordClass<R>(), id, *static_cast<const R*>(record));
  }

  template <class R>
  void Inline(const R& r) {
    Members(RecordClass<R>(), w.NewValueId(), r);
  }

  void Attribute(AttributeType type) {
    Head(AttributeTypeClass(), w.NewValueId());
    w.Int32(static_cast<int32_t>(type));
  }

  template <class K, class V>
  static void WriteDictionary(Encoder& e, const void* object, int32_t id) {
    const auto& d = *static_cast<const Dictionary<K, V>*>(object);
    const auto& names = DictionaryClasses<K, V>::Get();
    // The choice of layout and the last line of this function go together: the reference to the
    // pairs may be written only if the metadata names that member.
    e.Head(d.empty() ? names.without_pairs : names.with_pairs, id);
    e.w.Int32(d.version());
    e.Comparer(ComparerClass<K>());
    e.w.Int32(HashSize(d.size()));
    if (!d.empty()) e.Refer(&WritePairs<K, V>, &d);
  }

  template <class K, class V>
  static void WritePairs(Encoder& e, const void* object, int32_t id) {
    const auto& d = *static_cast<const Dictionary<K, V>*>(object);
    const auto& names = DictionaryClasses<K, V>::Get();
    e.w.ArrayHead(id, names.pair_element, Length(d.size()));
    for (const auto& [key, value] : d) {
      // Pairs stand inside the array, but a record or collection held as a value is only referred
      // to here. Its own object comes after the whole array.
      e.Head(names.pair_class, e.w.NewValueId());
      Kind<K>::Write(e, key);
      Kind<V>::Write(e, value);
    }
  }

  static void WriteOrderList(Encoder& e, const void* object, int32_t id) {
    const auto& orders = *static_cast<const std::vector<SaveCharacterOrder>*>(object);
    e.Head(OrderListClass(), id);
    // Values follow the order of OrderListClass: `_items`, `_size`, `_version`. An empty list
    // still refers to an array, one of length 0.
    e.Refer(&WriteOrderItems, &orders);
    int32_t size = Length(orders.size());
    e.w.Int32(size);
    // Fills `_version` with the element count too; Orders does not read that member.
    e.w.Int32(size);
  }

  static void WriteOrderItems(Encoder& e, const void* object, int32_t id) {
    const auto& orders = *static_cast<const std::vector<SaveCharacterOrder>*>(object);
    // The list's backing array has its run time's capacity: 4, doubled as it fills.
    size_t capacity = orders.empty() ? 0 : std::max<size_t>(4, std::bit_ceil(orders.size()));
    // ArrayHead names a game class without going through Head, so the check for the library is
    // repeated here.
    if (e.library_ == 0) e.library_ = e.w.Library(kGameLibrary);
    e.w.ArrayHead(id, OrderElement(), Length(capacity));
    for (const SaveCharacterOrder& order : orders) e.Refer(&WriteRecord<SaveCharacterOrder>, &order);
    // The slots after the last order are null. Five orders give a capacity of 8 and three nulls;
    // three orders give 4 and one null.
    e.w.Nulls(capacity - orders.size());
  }

 private:
  struct Pending {
    WriteFn write;
    const void* object;
    int32_t id;
  };

  // One comparer object per key type, shared by every dictionary of the stream.
  void Comparer(const WireClass& c) {
    if (c.slot >= comparers_.size()) comparers_.resize(c.slot + 1, 0);
    // Noted by slot, as the metadata is, so each further dictionary with the same key type gets a
    // reference to the first comparer.
    int32_t& id = comparers_[c.slot];
    if (id != 0) {
      w.Reference(id);
      return;
    }
    id = w.NewId();
    // The queued object is the class description itself, which is a static and outlives the
    // encoder. WriteComparer needs nothing else, since a comparer is written without members.
    pending_.push_back({&WriteComparer, &c, id});
    w.Reference(id);
  }

  static void WriteComparer(Encoder& e, const void* object, int32_t id) {
    e.Head(*static_cast<const WireClass*>(object), id);
  }

  // Entries are not removed once written; `next_` marks the first one still to do.
  std::vector<Pending> pending_;
  size_t next_ = 0;
  int32_t library_ = 0;
  std::vector<int32_t> metadata_;   // by class slot
  std::vector<int32_t> comparers_;  // by class slot
  StringIds strings_;
};

// --- reading, by walking the parsed stream

struct Where {
  // Plain pointers to names, cheap to pass down with every member; the message text is put
  // together only when something fails.
  const char* cls;
  const char* member;
  std::string Text() const { return std::string("member ") + member + " of " + cls; }
};

const char* PrimitiveName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::DateTime: return "DateTime";
    default: return "primitive";
  }
}

// What a dictionary entry takes beyond its texts: the dictionary keeps it in its entries and its
// index.
template <class K, class V>
constexpr uint64_t kEntryCost = sizeof(std::pair<K, V>) * 2 + 32;

class Decoder {
 public:
  using Item = Nrbf::Stream::Item;

  // Keeps a reference to the stream, which has to outlive the decoder. One Match per class of the
  // stream is made up front.
  explicit Decoder(const Nrbf::Stream& s) : s_(s), matches_(s.class_count()) {}

  std::shared_ptr<SaveData> Run() {
    // The kind is tested before the name, since only a class object has a class whose name can be
    // looked up.
    const Item& root = s_.item(s_.root());
    if (root.kind != Object::Kind::Class || NameOf(root) != Record<SaveData>::name)
      throw Nrbf::Error(std::string("the root object is not a ") + Record<SaveData>::name);
    auto data = std::make_shared<SaveData>();
    Spend(sizeof(SaveData));
    Fields(Open(Value::Ref(s_.root()), RecordClass<SaveData>(), Where{"the stream", "root"}), *data);
    return data;
  }

  // A class object with its members laid out as `expected` names them: slot[i] is the index of
  // expected's i-th member in the object's own class, or -1 when the class lacks it.
  struct View {
    const Item* item;
    const Value* values;
    const MemberType* types;
    const int32_t* slot;
  };

  // The class object `v` refers to, which must be of the class `expected`.
  View Open(const Value& v, const WireClass& expected, const Where& w) {
    if (!v.IsObject()) throw Nrbf::Error(w.Text() + " is not a " + expected.normalized);
    const Item& o = s_.item(v.object);
    if (o.kind != Object::Kind::Class) throw Nrbf::Error(w.Text() + " is not a " + expected.normalized);
    // Each name is opened through one wire class only (a dictionary through the one with pairs),
    // so a class of the stream matches at most one.
    Match& m = matches_[o.type];
    // The layout is worked out when a class of the stream is first opened and reused for its other
    // objects. Comparing addresses is enough because the wire classes passed in are statics.
    if (m.cls != &expected) {
      const std::string& name = NameOf(o);
      if (name != expected.normalized) throw Nrbf::Error(w.Text() + " is a " + name + ", not a " + expected.normalized);
      m.cls = &expected;
      m.slots.clear();
      const ClassInfo& own = s_.cls(o);
      // Members are matched by name, so their order in the file is free: a class listing y, x, z
      // read as x, y, z gets the slots 1, 0, 2. Members that `expected` does not name are ignored.
      for (const std::string& member : expected.info.member_names) {
        auto at = std::find(own.member_names.begin(), own.member_names.end(), member);
        m.slots.push_back(at == own.member_names.end() ? -1 : static_cast<int32_t>(at - own.member_names.begin()));
      }
    }
    return {&o, s_.values(o).data(), s_.cls(o).member_types.data(), m.slots.data()};
  }

  // A one-dimensional array of objects of the class `element`.
  const Item& ArrayOf(const Value& v, const WireClass& element, const Where& w) {
    if (!v.IsObject() || s_.item(v.object).kind != Object::Kind::Array) throw Nrbf::Error(w.Text() + " is not an array");
    const Item& o = s_.item(v.object);
    if (o.rank != 1) throw Nrbf::Error(w.Text() + " is not a one-dimensional array");
    // An empty array of primitives passes, as it has no element that could be wrong. The elements
    // of other arrays are checked one by one when Open is called on them.
    if (s_.HoldsPrimitives(o) && s_.elements(o) > 0) throw Nrbf::Error(w.Text() + " is not a " + element.normalized);
    return o;
  }

  const Value& Prim(const Value& v, const MemberType& declared, PrimitiveType p, const Where& w) {
    // A member declared as a general object may hold a boxed primitive, so that declaration passes
    // too. The value itself must still be exactly of type `p`: an Int32 is not accepted for a
    // Single.
    bool declared_ok = (declared.binary == BinaryType::Primitive && declared.primitive == p) ||
                       declared.binary == BinaryType::Object;
    if (!declared_ok || !v.Is(p)) throw Nrbf::Error(w.Text() + " is not a " + PrimitiveName(p));
    return v;
  }

  void Str(const Value& v, std::string& out, const Where& w) {
    if (v.IsNull()) {
      out.clear();
      return;
    }
    if (!v.IsObject() || s_.item(v.object).kind != Object::Kind::String) throw Nrbf::Error(w.Text() + " is not a string");
    const Item& text = s_.item(v.object);
    // Charged before the copy is made, so an oversized text is refused without first taking the
    // memory.
    size_t raw = s_.TextSize(text);
    Spend(raw);
    s_.AssignText(text, out);
    if (out.size() > raw) Spend(out.size() - raw);  // replacement characters
  }

  template <class R>
  void Fields(const View& o, R& out) {
    // Counts along with Visit. The slots were laid out from RecordClass<R>, which the same Visit
    // produced, so the i-th call belongs to the i-th slot. The counter must advance for absent
    // members too.
    int i = 0;
    auto decode = [&](const char* name, auto& field) {
      int32_t at = o.slot[i++];
      if (at < 0) return;  // absent: the record's default stays
      Kind<std::decay_t<decltype(field)>>::Decode(*this, o.values[at], o.types[at], field, Where{Record<R>::name, name});
    };
    Record<R>::Visit(decode, out);
  }

  template <class R>
  std::shared_ptr<R> RecordRef(const Value& v, const Where& w) {
    if (v.IsNull()) return nullptr;
    View o = Open(v, RecordClass<R>(), w);
    // An object held twice is one record, as it was when written.
    bool shared = shared_ > 0 || o.item->holders > 1;
    if (shared) {
      auto it = memo_.find(v.object);
      // The pointer was stored without its type. Open has just checked the object's class against
      // R, which is what makes the cast valid.
      if (it != memo_.end()) return std::static_pointer_cast<R>(it->second);
    }
    Spend(sizeof(R));
    auto record = std::make_shared<R>();
    if (shared) memo_.emplace(v.object, record);
    // Must exist before the members are read, so that records below a shared object are looked up
    // in `memo_` as well.
    Inside inside(*this, *o.item);
    Fields(o, *record);
    return record;
  }

  template <class K, class V>
  void Dict(const Value& v, Dictionary<K, V>& out, const Where& w) {
    // Whatever the caller's dictionary held is dropped first; a null member therefore reads as an
    // empty dictionary.
    out = Dictionary<K, V>();
    if (v.IsNull()) return;
    const auto& names = DictionaryClasses<K, V>::Get();
    View d = Open(v, names.with_pairs, w);
    Inside inside(*this, *d.item);
    int32_t version = 0;
    // Slots 0 and 3 are Version and KeyValuePairs, by the order in `with_pairs`. Comparer and
    // HashSize are not read.
    if (int32_t i = d.slot[0]; i >= 0) version = Prim(d.values[i], d.types[i], PrimitiveType::Int32, w).AsInt32();
    // An empty dictionary may leave the pairs out or hold null there; both give no entries.
    if (int32_t i = d.slot[3]; i >= 0 && !d.values[i].IsNull()) {
      const Item& pairs = ArrayOf(d.values[i], names.pair_class, w);
      Inside inside_pairs(*this, pairs);
      for (const Value& element : s_.values(pairs)) {
        View pair = Open(element, names.pair_class, w);
        int32_t k = pair.slot[0];
        int32_t val = pair.slot[1];
        // A null key is refused, while a null value goes on to its Kind, which decides what it
        // means: a string becomes "", for example.
        if (k < 0 || val < 0 || pair.values[k].IsNull()) throw Nrbf::Error(w.Text() + " holds an entry without a key");
        Spend(kEntryCost<K, V>);
        K key{};
        V value{};
        Kind<K>::Decode(*this, pair.values[k], pair.types[k], key, w);
        // The dictionary keeps its key twice: in its entries and in its index.
        if constexpr (std::is_same_v<K, std::string>) Spend(key.size());
        Kind<V>::Decode(*this, pair.values[val], pair.types[val], value, w);
        if constexpr (IsSharedPtr<V>::value) {
          if (!value) {
            Spend(sizeof(typename V::element_type));
            value = std::make_shared<typename V::element_type>();
          }
        }
        // A repeated key refuses the file, so neither of two entries wins silently.
        if (!out.Add(key, std::move(value))) throw Nrbf::Error(w.Text() + " holds a key twice");
      }
    }
    // Set after the last Add, so that the dictionary ends with the number from the file whatever
    // adding does to it.
    out.set_version(version);
  }

  void Orders(const Value& v, std::vector<SaveCharacterOrder>& out, const Where& w) {
    out.clear();
    if (v.IsNull()) return;
    View list = Open(v, OrderListClass(), w);
    Inside inside(*this, *list.item);
    int32_t size = 0;
    // Slot 1 is `_size` and slot 0 is `_items`. If the size member is absent, the list reads as
    // empty.
    if (int32_t i = list.slot[1]; i >= 0) size = Prim(list.values[i], list.types[i], PrimitiveType::Int32, w).AsInt32();
    int32_t items_at = list.slot[0];
    if (items_at < 0 || list.values[items_at].IsNull()) {
      if (size != 0) throw Nrbf::Error(w.Text() + " has elements but no storage");
      return;
    }
    const WireClass& order_class = RecordClass<SaveCharacterOrder>();
    const Item& items = ArrayOf(list.values[items_at], order_class, w);
    // The sign is tested first; a negative size cast to unsigned would be huge. Elements are
    // counted by the stream, so a run of nulls counts with its full length.
    if (size < 0 || static_cast<uint64_t>(size) > s_.elements(items))
      throw Nrbf::Error(w.Text() + " has a size beyond its storage");
    Inside inside_items(*this, items);
    uint64_t at = 0;
    for (const Value& element : s_.values(items)) {
      if (at >= static_cast<uint64_t>(size)) break;
      if (element.IsNull()) {
        // A run of nulls is one value with its length in `bits`. With size 3 and the storage
        // "order, seven nulls", `at` goes to 1 and then to 8, and the loop ends with one order.
        // Nulls within the size are dropped, so the result can be shorter than `_size`.
        at += element.kind == Value::Kind::Nulls ? element.bits : 1;
        continue;
      }
      ++at;
      View order = Open(element, order_class, w);
      Spend(sizeof(SaveCharacterOrder));
      SaveCharacterOrder& decoded = out.emplace_back();
      Fields(order, decoded);
    }
  }

 private:
  struct Match {
    const WireClass* cls = nullptr;  // what the class was found to be
    std::vector<int32_t> slots;      // the layout of its members as that class names them
  };

  // Everything read from within an object held from two places is reachable twice.
  class Inside {
   public:
    // Counts instead of setting a flag, because shared objects can be nested: leaving the inner
    // one must not end the outer one. The destructor also restores the count when reading throws.
    Inside(Decoder& d, const Item& o) : d_(d), on_(o.holders > 1) { d_.shared_ += on_; }
    ~Inside() { d_.shared_ -= on_; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    Decoder& d_;
    int on_;
  };

  const std::string& NameOf(const Item& o) {
    auto it = names_.find(o.type);
    if (it != names_.end()) return it->second;
    // Each class name is parsed once per decoder. The returned reference stays valid as names are
    // added, since an unordered_map does not move its elements.
    return names_.emplace(o.type, NormalizeTypeName(s_.cls(o).name)).first->second;
  }

  // What the world state would hold once read, texts copied as often as they are used: a file
  // that shares one long text or one large collection from many places is refused.
  void Spend(uint64_t bytes) {
    // Compared before subtracting, as the unsigned budget would otherwise wrap round to a huge
    // one.
    if (bytes > budget_)
      throw Nrbf::Error("the world state would take more than " + std::to_string(kMaxDecodedSize >> 20) +
                        " MiB once read: its strings or collections are shared more often than a save can hold");
    budget_ -= bytes;
  }

  const Nrbf::Stream& s_;
  std::vector<Match> matches_;  // by class of the stream; never resized, so views stay valid
  std::unordered_map<uint32_t, std::string> names_;
  // Holds records by object id, and only those that can be reached more than once.
  std::unordered_map<int32_t, std::shared_ptr<void>> memo_;
  int shared_ = 0;
  uint64_t budget_ = kMaxDecodedSize;
};

// --- member kinds

template <>
struct Kind<int> {
  static std::string TypeName() { return Qualified("System.Int32", kSystemLibrary); }
  static MemberType Member() { return MemberType::Of(PrimitiveType::Int32); }
  static void Write(Encoder& e, int v) { e.w.Int32(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, int& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Int32, w).AsInt32();
  }
  // Primitives and strings have no class record in the stream, so they add no name to the accepted
  // ones.
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<float> {
  static std::string TypeName() { return Qualified("System.Single", kSystemLibrary); }
  static MemberType Member() { return MemberType::Of(PrimitiveType::Single); }
  static void Write(Encoder& e, float v) { e.w.Single(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, float& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Single, w).AsSingle();
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<bool> {
  // There is no TypeName here, so a dictionary with bool values would not compile until one is
  // added.
  static MemberType Member() { return MemberType::Of(PrimitiveType::Boolean); }
  static void Write(Encoder& e, bool v) { e.w.Boolean(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, bool& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Boolean, w).bits != 0;
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<DateTime> {
  static MemberType Member() { return MemberType::Of(PrimitiveType::DateTime); }
  static void Write(Encoder& e, const DateTime& v) { e.w.Fixed(v.ToBinary(), 8); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, DateTime& out, const Where& w) {
    // Not every 64-bit pattern is a date; FromBinary reports those that are not, and the load
    // fails.
    if (!DateTime::FromBinary(d.Prim(v, t, PrimitiveType::DateTime, w).bits, out))
      throw Nrbf::Error(w.Text() + " is not a valid date");
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<std::string> {
  static std::string TypeName() { return Qualified("System.String", kSystemLibrary); }
  // The comparer's class depends on the key: strings get the generic one, the enumeration its own.
  static std::string ComparerName() {
    return std::string(kGeneric) + "GenericEqualityComparer`1[" + Arg(TypeName()) + "]";
  }
  static MemberType Member() { return MemberType::String(); }
  static void Write(Encoder& e, const std::string& v) { e.String(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, std::string& out, const Where& w) {
    d.Str(v, out, w);
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<AttributeType> {
  static std::string TypeName() { return Qualified("Quarrow.AttributeType", kGameLibrary); }
  static std::string ComparerName() {
    return std::string(kGeneric) + "EnumEqualityComparer`1[" + Arg(TypeName()) + "]";
  }
  static MemberType Member() { return MemberType::Class("Quarrow.AttributeType", kGameLibrary); }
  static void Write(Encoder& e, AttributeType v) { e.Attribute(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, AttributeType& out, const Where& w) {
    // Another writer may box the enumeration as its underlying integer.
    if (v.Is(PrimitiveType::Int32)) {
      out = static_cast<AttributeType>(v.AsInt32());
      return;
    }
    // The usual form, a value object with a single member; without that member there is no number
    // to take, and the file is refused.
    Decoder::View o = d.Open(v, AttributeTypeClass(), w);
    int32_t i = o.slot[0];
    if (i < 0) throw Nrbf::Error(w.Text() + " is an enumeration without a value");
    out = static_cast<AttributeType>(d.Prim(o.values[i], o.types[i], PrimitiveType::Int32, w).AsInt32());
  }
  static void Register(std::unordered_set<std::string>& known) { known.insert("Quarrow.AttributeType"); }
};

template <class R>
struct ValueKind {
  static std::string TypeName() { return Qualified(Record<R>::name, kGameLibrary); }
  static MemberType Member() { return MemberType::Class(Record<R>::name, kGameLibrary); }
  static void Write(Encoder& e, const R& v) { e.Inline(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, R& out, const Where& w) {
    // Reset before anything else, so a null value and members missing from the file both give the
    // defaults of R.
    out = R{};
    if (v.IsNull()) return;
    d.Fields(d.Open(v, RecordClass<R>(), w), out);
  }
  static void Register(std::unordered_set<std::string>& known) { known.insert(Record<R>::name); }
};
template <>
struct Kind<Vector3Data> : ValueKind<Vector3Data> {};
template <>
struct Kind<QuaternionData> : ValueKind<QuaternionData> {};

template <class R>
void RegisterFields(std::unordered_set<std::string>& known) {
  // A record type already in the set has had its members registered, so the walk stops here and
  // also ends if types refer to each other.
  if (!known.insert(Record<R>::name).second) return;
  R sample{};
  auto reg = [&](const char*, auto& field) { Kind<std::decay_t<decltype(field)>>::Register(known); };
  Record<R>::Visit(reg, sample);
}

template <class R>
struct Kind<std::shared_ptr<R>> {
  static std::string TypeName() { return Qualified(Record<R>::name, kGameLibrary); }
  static MemberType Member() { return MemberType::Class(Record<R>::name, kGameLibrary); }
  static void Write(Encoder& e, const std::shared_ptr<R>& v) {
    if (v)
      e.Refer(&Encoder::WriteRecord<R>, v.get());
    else
      e.w.Null();
  }
  // A null reference gives a null pointer here. Within a dictionary, Dict replaces it with a fresh
  // record afterwards.
  static void Decode(Decoder& d, const Value& v, const MemberType&, std::shared_ptr<R>& out, const Where& w) {
    out = d.RecordRef<R>(v, w);
  }
  static void Register(std::unordered_set<std::string>& known) { RegisterFields<R>(known); }
};

template <class K, class V>
struct Kind<Dictionary<K, V>> {
  static MemberType Member() { return MemberType::SystemClass(DictionaryClasses<K, V>::Get().dictionary); }
  static void Write(Encoder& e, const Dictionary<K, V>& v) { e.Refer(&Encoder::WriteDictionary<K, V>, &v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, Dictionary<K, V>& out, const Where& w) {
    d.Dict(v, out, w);
  }
  static void Register(std::unordered_set<std::string>& known) {
    const auto& names = DictionaryClasses<K, V>::Get();
    // Stored in normalised form, because IsKnownClass looks up names without their libraries.
    known.insert(NormalizeTypeName(names.dictionary));
    known.insert(NormalizeTypeName(names.pair));
    Kind<K>::Register(known);
    Kind<V>::Register(known);
  }
};

template <>
struct Kind<std::vector<SaveCharacterOrder>> {
  static MemberType Member() { return MemberType::SystemClass(OrderListName()); }
  static void Write(Encoder& e, const std::vector<SaveCharacterOrder>& v) { e.Refer(&Encoder::WriteOrderList, &v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, std::vector<SaveCharacterOrder>& out,
                     const Where& w) {
    d.Orders(v, out, w);
  }
  static void Register(std::unordered_set<std::string>& known) {
    known.insert(NormalizeTypeName(OrderListName()));
    RegisterFields<SaveCharacterOrder>(known);
  }
};

const std::unordered_set<std::string>& KnownClasses() {
  static const std::unordered_set<std::string> known = [] {
    std::unordered_set<std::string> k;
    // Starts at the root and follows each member's kind, so a new record type is accepted as soon
    // as some visited member holds it.
    RegisterFields<SaveData>(k);
    return k;
  }();
  return known;
}

// A dictionary's key comparer, of whatever kind (the generic default, an ordinal or culture
// string comparer, another run time's own): the game never uses it, so reading ignores it.
bool IsComparerName(std::string_view normalized) {
  // Cuts the generic arguments, then the arity, then the namespace and outer classes:
  // "System.Collections.Generic.GenericEqualityComparer`1[[System.String]]" comes down to
  // "GenericEqualityComparer", which passes. Without a '[' the whole name is kept.
  std::string_view simple = normalized.substr(0, normalized.find('['));
  simple = simple.substr(0, simple.find('`'));
  size_t dot = simple.find_last_of(".+");
  if (dot != std::string_view::npos) simple.remove_prefix(dot + 1);
  return simple.ends_with("Comparer");
}

// --- type names

class TypeNameParser {
 public:
  explicit TypeNameParser(std::string_view s) : s_(s) {}

  // Copies a type name without its libraries: "List`1[[Quarrow.SaveCharacterOrder, SomeLibrary]]"
  // becomes "List`1[[Quarrow.SaveCharacterOrder]]". False means the name does not have this form,
  // and `out` may then hold part of it.
  bool Parse(std::string& out) {
    if (!Type(out, 0)) return false;
    Spaces();
    if (i_ < s_.size() && s_[i_] == ',') i_ = s_.size();  // the type's own library
    return i_ == s_.size();
  }

 private:
  static constexpr int kMaxDepth = 16;

  void Spaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }

  bool Type(std::string& out, int depth) {
    // Type calls itself for each nested argument, so names from a file need a bound on their depth
    // to keep the stack small.
    if (depth > kMaxDepth) return false;
    Spaces();
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '[' && s_[i_] != ']' && s_[i_] != ',') ++i_;
    std::string_view simple = s_.substr(start, i_ - start);
    while (!simple.empty() && simple.back() == ' ') simple.remove_suffix(1);
    if (simple.empty()) return false;
    out.append(simple);
    // A '[' followed by ']' or ',' opens an array suffix, not a list of arguments, and is left to
    // the loop at the end.
    if (i_ + 1 < s_.size() && s_[i_] == '[' && s_[i_ + 1] != ']' && s_[i_ + 1] != ',') {
      ++i_;
      out += '[';
      for (bool first = true;; first = false) {
        Spaces();
        if (!first) out += ',';
        // The output brackets every argument even where the input does not, so "A`1[B]" and
        // "A`1[[B, Lib]]" both give "A`1[[B]]" and compare equal.
        out += '[';
        if (i_ < s_.size() && s_[i_] == '[') {
          ++i_;
          if (!Type(out, depth + 1)) return false;
          Spaces();
          if (i_ < s_.size() && s_[i_] == ',') {  // the argument's library
            while (i_ < s_.size() && s_[i_] != ']' && s_[i_] != '[') ++i_;
          }
          if (i_ >= s_.size() || s_[i_] != ']') return false;
          ++i_;
        } else if (!Type(out, depth + 1)) {
          return false;
        }
        out += ']';
        Spaces();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (i_ < s_.size() && s_[i_] == ']') {
          ++i_;
          break;
        }
        return false;
      }
      out += ']';
    }
    // Array suffixes: "[]", "[,]".
    while (i_ < s_.size() && s_[i_] == '[') {
      // Commas within the brackets give the array's rank, so they are kept. The loop takes several
      // suffixes in a row, as in "A[][,]".
      size_t j = i_ + 1;
      while (j < s_.size() && s_[j] == ',') ++j;
      if (j >= s_.size() || s_[j] != ']') return false;
      out.append(s_.substr(i_, j + 1 - i_));
      i_ = j + 1;
    }
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::string NormalizeTypeName(std::string_view name) {
  std::string out;
  // A name that does not parse comes back unchanged, without the part already collected in `out`.
  if (!TypeNameParser(name).Parse(out)) return std::string(name);
  return out;
}

bool IsKnownClass(std::string_view class_name) {
  // Every save repeats the same few dozen names; remember those seen (a bounded number, since
  // a hostile file can make up any amount).
  static std::unordered_set<std::string> seen_known;
  // Keyed by the raw name as the file spells it, which saves the parsing as well as the look-up.
  if (seen_known.count(std::string(class_name))) return true;
  std::string normalized = NormalizeTypeName(class_name);
  bool known = KnownClasses().count(normalized) != 0 || IsComparerName(normalized);
  // Rejected names are not remembered. Once 512 are stored, further names are still accepted but
  // parsed each time.
  if (known && seen_known.size() < 512) seen_known.emplace(class_name);
  return known;
}

// Each call uses a new Encoder, as ids, noted strings and metadata belong to one stream.
std::string Encode(const SaveData& data) { return Encoder().Run(data); }

std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& error) {
  try {
    Nrbf::ReadOptions options;
    // Hands the list of accepted classes to the parser, so the check on class names is part of
    // parsing and comes before any record is built.
    options.accept_class = IsKnownClass;
    Nrbf::Stream stream = Nrbf::Stream::Parse(bytes, options);
    // The records own copies of their texts, so the parsed stream can go when this returns.
    return Decoder(stream).Run();
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, to give a plain message. On any failure the
    // result is null and `error` is set; on success `error` is left as it was.
    error = "out of memory";
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

}  // namespace Quarrow::SaveFormat
