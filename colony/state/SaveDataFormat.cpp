#include "colony/state/SaveDataFormat.h"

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
using Nrbf::Graph;
using Nrbf::MemberType;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Nrbf::Value;
using SaveFields::Record;

const char* const kGeneric = "System.Collections.Generic.";

std::string Qualified(const std::string& type, const char* library) { return type + ", " + library; }
std::string Arg(const std::string& qualified_type) { return "[" + qualified_type + "]"; }

template <class T>
struct Kind;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// --- type names of the generic containers

template <class K, class V>
struct DictionaryClasses {
  std::string dictionary, pair, pair_array, comparer;
  std::shared_ptr<const ClassInfo> with_pairs, without_pairs, pair_info, comparer_info;

  static const DictionaryClasses& Get() {
    static const DictionaryClasses names;
    return names;
  }

 private:
  DictionaryClasses() {
    std::string args = "[" + Arg(Kind<K>::TypeName()) + "," + Arg(Kind<V>::TypeName()) + "]";
    dictionary = std::string(kGeneric) + "Dictionary`2" + args;
    pair = std::string(kGeneric) + "KeyValuePair`2" + args;
    pair_array = pair + "[]";
    comparer = Kind<K>::ComparerName();

    auto dict = std::make_shared<ClassInfo>();
    dict->name = dictionary;
    dict->system = true;
    dict->member_names = {"Version", "Comparer", "HashSize"};
    dict->member_types = {MemberType::Of(PrimitiveType::Int32), MemberType::SystemClass(comparer),
                          MemberType::Of(PrimitiveType::Int32)};
    without_pairs = std::make_shared<ClassInfo>(*dict);
    dict->member_names.push_back("KeyValuePairs");
    dict->member_types.push_back(MemberType::SystemClass(pair_array));
    with_pairs = dict;

    auto p = std::make_shared<ClassInfo>();
    p->name = pair;
    p->system = true;
    p->member_names = {"key", "value"};
    p->member_types = {Kind<K>::Member(), Kind<V>::Member()};
    pair_info = p;

    auto c = std::make_shared<ClassInfo>();
    c->name = comparer;
    c->system = true;
    comparer_info = c;
  }
};

const std::string& OrderTypeName() {
  static const std::string name = Qualified(Record<SaveCharacterOrder>::name, kGameLibrary);
  return name;
}
const std::string& OrderListName() {
  static const std::string name = std::string(kGeneric) + "List`1[" + Arg(OrderTypeName()) + "]";
  return name;
}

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

// --- record classes as class infos

template <class R>
const std::shared_ptr<const ClassInfo>& InfoOf() {
  static const std::shared_ptr<const ClassInfo> info = [] {
    auto c = std::make_shared<ClassInfo>();
    c->name = Record<R>::name;
    c->library = kGameLibrary;
    R sample{};
    auto add = [&](const char* name, auto& field) {
      c->member_names.push_back(name);
      c->member_types.push_back(Kind<std::decay_t<decltype(field)>>::Member());
    };
    Record<R>::Visit(add, sample);
    return std::shared_ptr<const ClassInfo>(c);
  }();
  return info;
}

const std::shared_ptr<const ClassInfo>& AttributeTypeInfo() {
  static const std::shared_ptr<const ClassInfo> info = [] {
    auto c = std::make_shared<ClassInfo>();
    c->name = "Quarrow.AttributeType";
    c->library = kGameLibrary;
    c->member_names = {"value__"};
    c->member_types = {MemberType::Of(PrimitiveType::Int32)};
    return std::shared_ptr<const ClassInfo>(c);
  }();
  return info;
}

const std::shared_ptr<const ClassInfo>& OrderListInfo() {
  static const std::shared_ptr<const ClassInfo> info = [] {
    auto c = std::make_shared<ClassInfo>();
    c->name = OrderListName();
    c->system = true;
    c->member_names = {"_items", "_size", "_version"};
    c->member_types = {MemberType::Class(std::string(Record<SaveCharacterOrder>::name) + "[]", kGameLibrary),
                       MemberType::Of(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32)};
    return std::shared_ptr<const ClassInfo>(c);
  }();
  return info;
}

// --- writing

class Encoder {
 public:
  Graph graph;

  Value Str(const std::string& s) {
    auto it = strings_.find(s);
    if (it != strings_.end()) return Value::Ref(it->second);
    Object o;
    o.kind = Object::Kind::String;
    o.text = s;
    int32_t index = graph.Add(std::move(o));
    strings_.emplace(s, index);
    return Value::Ref(index);
  }

  template <class R>
  Value ClassObject(const R& r) {
    std::vector<Value> values;
    values.reserve(InfoOf<R>()->member_names.size());
    auto encode = [&](const char*, const auto& field) {
      values.push_back(Kind<std::decay_t<decltype(field)>>::Encode(*this, field));
    };
    Record<R>::Visit(encode, r);
    return Add(InfoOf<R>(), Record<R>::value_type, std::move(values));
  }

  Value Attribute(AttributeType type) {
    return Add(AttributeTypeInfo(), true, {Value::Int32(static_cast<int32_t>(type))});
  }

  template <class K, class V>
  Value Dict(const Dictionary<K, V>& d) {
    const auto& names = DictionaryClasses<K, V>::Get();
    std::vector<Value> values{Value::Int32(d.version()), Comparer(names.comparer_info),
                              Value::Int32(HashSize(d.size()))};
    if (!d.empty()) {
      Object pairs;
      pairs.kind = Object::Kind::Array;
      pairs.element_type = MemberType::SystemClass(names.pair);
      pairs.lengths = {static_cast<int32_t>(d.size())};
      pairs.values.reserve(d.size());
      for (const auto& [key, value] : d) {
        Value k = Kind<K>::Encode(*this, key);
        Value v = Kind<V>::Encode(*this, value);
        pairs.values.push_back(Add(names.pair_info, true, {k, v}));
      }
      values.push_back(Value::Ref(graph.Add(std::move(pairs))));
    }
    return Add(d.empty() ? names.without_pairs : names.with_pairs, false, std::move(values));
  }

  Value Orders(const std::vector<SaveCharacterOrder>& orders) {
    // The list's backing array has its run time's capacity: 4, doubled as it fills.
    size_t capacity = orders.empty() ? 0 : std::max<size_t>(4, std::bit_ceil(orders.size()));
    Object items;
    items.kind = Object::Kind::Array;
    items.element_type = MemberType::Class(Record<SaveCharacterOrder>::name, kGameLibrary);
    items.lengths = {static_cast<int32_t>(capacity)};
    items.values.reserve(capacity);
    for (const SaveCharacterOrder& order : orders) items.values.push_back(ClassObject(order));
    items.values.resize(capacity, Value::Null());
    Value array = Value::Ref(graph.Add(std::move(items)));
    int32_t size = static_cast<int32_t>(orders.size());
    return Add(OrderListInfo(), false, {array, Value::Int32(size), Value::Int32(size)});
  }

 private:
  Value Add(const std::shared_ptr<const ClassInfo>& cls, bool inline_value, std::vector<Value> values) {
    Object o;
    o.kind = Object::Kind::Class;
    o.cls = cls;
    o.inline_value = inline_value;
    o.values = std::move(values);
    return Value::Ref(graph.Add(std::move(o)));
  }

  // One comparer object per key type, shared by every dictionary of the stream.
  Value Comparer(const std::shared_ptr<const ClassInfo>& cls) {
    auto it = comparers_.find(cls->name);
    if (it != comparers_.end()) return Value::Ref(it->second);
    Value v = Add(cls, false, {});
    comparers_.emplace(cls->name, v.object);
    return v;
  }

  std::unordered_map<std::string, int32_t> strings_;
  std::unordered_map<std::string, int32_t> comparers_;
};

// --- reading

struct Where {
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

class Decoder {
 public:
  Decoder(const Graph& g, size_t input_size) : g_(g) {
    uint64_t elements = g.objects.size();
    for (const Object& o : g.objects) elements += o.values.size();
    entry_budget_ = elements * 4 + 1024;
    string_budget_ = static_cast<uint64_t>(input_size) * 64 + (1u << 20);
  }

  const Object& Root() const { return g_.objects[g_.root]; }

  const std::string& NameOf(const Object& o) {
    auto it = normalized_.find(o.cls.get());
    if (it != normalized_.end()) return it->second;
    return normalized_.emplace(o.cls.get(), NormalizeTypeName(o.cls->name)).first->second;
  }

  // The class object `v` refers to, which must be of the class `expected` (a normalized name).
  const Object& ClassOf(const Value& v, const std::string& expected, const Where& w) {
    if (!v.IsObject()) throw Nrbf::Error(w.Text() + " is not a " + expected);
    const Object& o = g_.objects[v.object];
    if (o.kind != Object::Kind::Class) throw Nrbf::Error(w.Text() + " is not a " + expected);
    if (NameOf(o) != expected) throw Nrbf::Error(w.Text() + " is a " + NameOf(o) + ", not a " + expected);
    Charge(1);
    return o;
  }

  const Object& ArrayOf(const Value& v, const Where& w) {
    if (!v.IsObject() || g_.objects[v.object].kind != Object::Kind::Array)
      throw Nrbf::Error(w.Text() + " is not an array");
    const Object& o = g_.objects[v.object];
    if (o.lengths.size() != 1) throw Nrbf::Error(w.Text() + " is not a one-dimensional array");
    return o;
  }

  int32_t MemberIndex(const Object& o, std::string_view name) {
    auto it = lookups_.find(o.cls.get());
    if (it == lookups_.end()) {
      std::unordered_map<std::string_view, int32_t> names;
      for (size_t i = 0; i < o.cls->member_names.size(); ++i)
        names.emplace(o.cls->member_names[i], static_cast<int32_t>(i));
      it = lookups_.emplace(o.cls.get(), std::move(names)).first;
    }
    auto m = it->second.find(name);
    return m == it->second.end() ? -1 : m->second;
  }

  const Value& Prim(const Value& v, const MemberType& declared, PrimitiveType p, const Where& w) {
    bool declared_ok = (declared.binary == BinaryType::Primitive && declared.primitive == p) ||
                       declared.binary == BinaryType::Object;
    if (!declared_ok || !v.Is(p)) throw Nrbf::Error(w.Text() + " is not a " + PrimitiveName(p));
    return v;
  }

  std::string Str(const Value& v, const Where& w) {
    if (v.IsNull()) return {};
    if (!v.IsObject() || g_.objects[v.object].kind != Object::Kind::String)
      throw Nrbf::Error(w.Text() + " is not a string");
    const std::string& text = g_.objects[v.object].text;
    if (text.size() + 1 > string_budget_) throw Nrbf::Error("strings are shared more often than the file can hold");
    string_budget_ -= text.size() + 1;
    return text;
  }

  template <class R>
  void Fields(const Object& o, R& out) {
    auto decode = [&](const char* name, auto& field) {
      int32_t i = MemberIndex(o, name);
      if (i < 0) return;  // absent: the record's default stays
      Kind<std::decay_t<decltype(field)>>::Decode(*this, o.values[i], o.cls->member_types[i], field,
                                                  Where{Record<R>::name, name});
    };
    Record<R>::Visit(decode, out);
  }

  template <class R>
  std::shared_ptr<R> RecordRef(const Value& v, const Where& w) {
    if (v.IsNull()) return nullptr;
    const Object& o = ClassOf(v, Record<R>::name, w);
    // An object referenced twice is one record, as it was when written.
    auto it = memo_.find(v.object);
    if (it != memo_.end()) return std::static_pointer_cast<R>(it->second);
    auto record = std::make_shared<R>();
    memo_.emplace(v.object, record);
    Fields(o, *record);
    return record;
  }

  template <class K, class V>
  void Dict(const Value& v, Dictionary<K, V>& out, const Where& w) {
    out = Dictionary<K, V>();
    if (v.IsNull()) return;
    const auto& names = DictionaryClasses<K, V>::Get();
    const Object& o = ClassOf(v, Normalized(names.dictionary), w);
    int32_t version = 0;
    if (int32_t i = MemberIndex(o, "Version"); i >= 0)
      version = Prim(o.values[i], o.cls->member_types[i], PrimitiveType::Int32, Where{w.cls, w.member}).AsInt32();
    int32_t pairs_at = MemberIndex(o, "KeyValuePairs");
    if (pairs_at >= 0 && !o.values[pairs_at].IsNull()) {
      const Object& pairs = ArrayOf(o.values[pairs_at], w);
      const std::string& pair_name = Normalized(names.pair);
      for (const Value& element : pairs.values) {
        const Object& pair = ClassOf(element, pair_name, w);
        int32_t k = MemberIndex(pair, "key");
        int32_t val = MemberIndex(pair, "value");
        if (k < 0 || val < 0 || pair.values[k].IsNull())
          throw Nrbf::Error(w.Text() + " holds an entry without a key");
        K key{};
        V value{};
        Kind<K>::Decode(*this, pair.values[k], pair.cls->member_types[k], key, Where{w.cls, w.member});
        Kind<V>::Decode(*this, pair.values[val], pair.cls->member_types[val], value, Where{w.cls, w.member});
        if constexpr (IsSharedPtr<V>::value) {
          if (!value) value = std::make_shared<typename V::element_type>();
        }
        if (!out.Add(key, std::move(value))) throw Nrbf::Error(w.Text() + " holds a key twice");
      }
    }
    out.set_version(version);
  }

  void Orders(const Value& v, std::vector<SaveCharacterOrder>& out, const Where& w) {
    out.clear();
    if (v.IsNull()) return;
    const Object& o = ClassOf(v, Normalized(OrderListName()), w);
    int32_t size = 0;
    if (int32_t i = MemberIndex(o, "_size"); i >= 0)
      size = Prim(o.values[i], o.cls->member_types[i], PrimitiveType::Int32, w).AsInt32();
    int32_t items_at = MemberIndex(o, "_items");
    if (items_at < 0 || o.values[items_at].IsNull()) {
      if (size != 0) throw Nrbf::Error(w.Text() + " has elements but no storage");
      return;
    }
    const Object& items = ArrayOf(o.values[items_at], w);
    if (size < 0 || static_cast<size_t>(size) > items.values.size())
      throw Nrbf::Error(w.Text() + " has a size beyond its storage");
    const std::string& order_name = Normalized(Record<SaveCharacterOrder>::name);
    for (int32_t i = 0; i < size; ++i) {
      if (items.values[i].IsNull()) continue;
      const Object& order = ClassOf(items.values[i], order_name, w);
      SaveCharacterOrder decoded;
      Fields(order, decoded);
      out.push_back(std::move(decoded));
    }
  }

  const std::string& Normalized(const std::string& name) {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    return names_.emplace(name, NormalizeTypeName(name)).first->second;
  }

 private:
  void Charge(uint64_t n) {
    if (n > entry_budget_) throw Nrbf::Error("objects are shared more often than the file can hold");
    entry_budget_ -= n;
  }

  const Graph& g_;
  uint64_t entry_budget_ = 0;
  uint64_t string_budget_ = 0;
  std::unordered_map<int32_t, std::shared_ptr<void>> memo_;
  std::unordered_map<const ClassInfo*, std::unordered_map<std::string_view, int32_t>> lookups_;
  std::unordered_map<const ClassInfo*, std::string> normalized_;
  std::unordered_map<std::string, std::string> names_;
};

// --- member kinds

template <>
struct Kind<int> {
  static std::string TypeName() { return Qualified("System.Int32", kSystemLibrary); }
  static MemberType Member() { return MemberType::Of(PrimitiveType::Int32); }
  static Value Encode(Encoder&, int v) { return Value::Int32(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, int& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Int32, w).AsInt32();
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<float> {
  static std::string TypeName() { return Qualified("System.Single", kSystemLibrary); }
  static MemberType Member() { return MemberType::Of(PrimitiveType::Single); }
  static Value Encode(Encoder&, float v) { return Value::Single(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, float& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Single, w).AsSingle();
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<bool> {
  static MemberType Member() { return MemberType::Of(PrimitiveType::Boolean); }
  static Value Encode(Encoder&, bool v) { return Value::Bool(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, bool& out, const Where& w) {
    out = d.Prim(v, t, PrimitiveType::Boolean, w).bits != 0;
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<DateTime> {
  static MemberType Member() { return MemberType::Of(PrimitiveType::DateTime); }
  static Value Encode(Encoder&, const DateTime& v) { return Value::Prim(PrimitiveType::DateTime, v.ToBinary()); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, DateTime& out, const Where& w) {
    if (!DateTime::FromBinary(d.Prim(v, t, PrimitiveType::DateTime, w).bits, out))
      throw Nrbf::Error(w.Text() + " is not a valid date");
  }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<std::string> {
  static std::string TypeName() { return Qualified("System.String", kSystemLibrary); }
  static std::string ComparerName() {
    return std::string(kGeneric) + "GenericEqualityComparer`1[" + Arg(TypeName()) + "]";
  }
  static MemberType Member() { return MemberType::String(); }
  static Value Encode(Encoder& e, const std::string& v) { return e.Str(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, std::string& out, const Where& w) {
    out = d.Str(v, w);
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
  static Value Encode(Encoder& e, AttributeType v) { return e.Attribute(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType& t, AttributeType& out, const Where& w) {
    // Another writer may box the enumeration as its underlying integer.
    if (v.Is(PrimitiveType::Int32)) {
      out = static_cast<AttributeType>(v.AsInt32());
      return;
    }
    const Object& o = d.ClassOf(v, "Quarrow.AttributeType", w);
    int32_t i = d.MemberIndex(o, "value__");
    if (i < 0) throw Nrbf::Error(w.Text() + " is an enumeration without a value");
    out = static_cast<AttributeType>(d.Prim(o.values[i], o.cls->member_types[i], PrimitiveType::Int32, w).AsInt32());
  }
  static void Register(std::unordered_set<std::string>& known) { known.insert("Quarrow.AttributeType"); }
};

template <class R>
struct ValueKind {
  static std::string TypeName() { return Qualified(Record<R>::name, kGameLibrary); }
  static MemberType Member() { return MemberType::Class(Record<R>::name, kGameLibrary); }
  static Value Encode(Encoder& e, const R& v) { return e.ClassObject(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, R& out, const Where& w) {
    out = R{};
    if (v.IsNull()) return;
    d.Fields(d.ClassOf(v, Record<R>::name, w), out);
  }
  static void Register(std::unordered_set<std::string>& known) { known.insert(Record<R>::name); }
};
template <>
struct Kind<Vector3Data> : ValueKind<Vector3Data> {};
template <>
struct Kind<QuaternionData> : ValueKind<QuaternionData> {};

template <class R>
void RegisterFields(std::unordered_set<std::string>& known) {
  if (!known.insert(Record<R>::name).second) return;
  R sample{};
  auto reg = [&](const char*, auto& field) { Kind<std::decay_t<decltype(field)>>::Register(known); };
  Record<R>::Visit(reg, sample);
}

template <class R>
struct Kind<std::shared_ptr<R>> {
  static std::string TypeName() { return Qualified(Record<R>::name, kGameLibrary); }
  static MemberType Member() { return MemberType::Class(Record<R>::name, kGameLibrary); }
  static Value Encode(Encoder& e, const std::shared_ptr<R>& v) { return v ? e.ClassObject(*v) : Value::Null(); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, std::shared_ptr<R>& out, const Where& w) {
    out = d.RecordRef<R>(v, w);
  }
  static void Register(std::unordered_set<std::string>& known) { RegisterFields<R>(known); }
};

template <class K, class V>
struct Kind<Dictionary<K, V>> {
  static MemberType Member() { return MemberType::SystemClass(DictionaryClasses<K, V>::Get().dictionary); }
  static Value Encode(Encoder& e, const Dictionary<K, V>& v) { return e.Dict(v); }
  static void Decode(Decoder& d, const Value& v, const MemberType&, Dictionary<K, V>& out, const Where& w) {
    d.Dict(v, out, w);
  }
  static void Register(std::unordered_set<std::string>& known) {
    const auto& names = DictionaryClasses<K, V>::Get();
    known.insert(NormalizeTypeName(names.dictionary));
    known.insert(NormalizeTypeName(names.pair));
    // The comparer is not used by the game; accept the ones other run times record.
    std::string key = "[" + Arg(Kind<K>::TypeName()) + "]";
    for (const char* comparer : {"GenericEqualityComparer`1", "ObjectEqualityComparer`1", "EnumEqualityComparer`1"})
      known.insert(NormalizeTypeName(std::string(kGeneric) + comparer + key));
    Kind<K>::Register(known);
    Kind<V>::Register(known);
  }
};

template <>
struct Kind<std::vector<SaveCharacterOrder>> {
  static MemberType Member() { return MemberType::SystemClass(OrderListName()); }
  static Value Encode(Encoder& e, const std::vector<SaveCharacterOrder>& v) { return e.Orders(v); }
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
    RegisterFields<SaveData>(k);
    return k;
  }();
  return known;
}

// --- type names

class TypeNameParser {
 public:
  explicit TypeNameParser(std::string_view s) : s_(s) {}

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
    if (depth > kMaxDepth) return false;
    Spaces();
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '[' && s_[i_] != ']' && s_[i_] != ',') ++i_;
    std::string_view simple = s_.substr(start, i_ - start);
    while (!simple.empty() && simple.back() == ' ') simple.remove_suffix(1);
    if (simple.empty()) return false;
    out.append(simple);
    if (i_ + 1 < s_.size() && s_[i_] == '[' && s_[i_ + 1] != ']' && s_[i_ + 1] != ',') {
      ++i_;
      out += '[';
      for (bool first = true;; first = false) {
        Spaces();
        if (!first) out += ',';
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
  if (!TypeNameParser(name).Parse(out)) return std::string(name);
  return out;
}

bool IsKnownClass(std::string_view class_name) {
  // Every save repeats the same few dozen names; remember those seen (a bounded number, since
  // a hostile file can make up any amount).
  static std::unordered_set<std::string> seen_known;
  if (seen_known.count(std::string(class_name))) return true;
  bool known = KnownClasses().count(NormalizeTypeName(class_name)) != 0;
  if (known && seen_known.size() < 512) seen_known.emplace(class_name);
  return known;
}

std::string Encode(const SaveData& data) {
  Encoder e;
  e.graph.root = e.ClassObject(data).object;
  return Nrbf::Write(e.graph);
}

std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& error) {
  try {
    Nrbf::ReadOptions options;
    options.accept_class = IsKnownClass;
    Graph graph = Nrbf::Read(bytes, options);
    Decoder d(graph, bytes.size());
    const Object& root = d.Root();
    if (root.kind != Object::Kind::Class || d.NameOf(root) != Record<SaveData>::name)
      throw Nrbf::Error(std::string("the root object is not a ") + Record<SaveData>::name);
    auto data = std::make_shared<SaveData>();
    d.Fields(root, *data);
    return data;
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

}  // namespace Quarrow::SaveFormat
