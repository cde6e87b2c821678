#include "colony/state/SaveFormatDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "colony/state/NrbfReader.h"
#include "colony/state/SaveFormatKinds.h"
#include "colony/state/SaveFormatTypeNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Quarrow::SaveFormat {
namespace {

using Nrbf::BinaryType;
using Nrbf::ClassInfo;
using Nrbf::MemberType;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Nrbf::Value;
using SaveFields::Record;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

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

// What a dictionary entry takes beyond its texts: the dictionary keeps it in its entries and its
// index.
template <class K, class V>
constexpr uint64_t kEntryCost = sizeof(std::pair<K, V>) * 2 + 32;

class Decoder {
 public:
  using Item = Nrbf::Stream::Item;

  // Counting only, texts are not copied and dictionaries keep no entries: the walk only finds
  // whether the world would fit, so that a file that would not is refused before it takes memory.
  Decoder(const Nrbf::Stream& s, bool counting) : s_(s), matches_(s.classCount()), counting_(counting) {}

  std::shared_ptr<SaveData> Run() {
    const Item& root = s_.item(s_.root());
    if (root.kind != Object::Kind::Class || NameOf(root) != Record<SaveData>::name)
      throw Nrbf::Error(std::string("the root object is not a ") + Record<SaveData>::name);
    auto data = std::make_shared<SaveData>();
    Spend(sizeof(SaveData));
    Fields(Open(Value::Ref(s_.root()), RecordClass<SaveData>(), Where{"the stream", "root"}), *data);
    if (not_finite_ > kNotFiniteShown)
      engine::Log::Warning("Save: " + std::to_string(not_finite_) +
                           " values were NaN or infinite; each was read as its default");
    return data;
  }

 private:
  // A class object with its members laid out as `expected` names them: slot[i] is the index of
  // expected's i-th member in the object's own class, or -1 when the class lacks it.
  struct View {
    const Item* item;
    const Value* values;
    const MemberType* types;
    const int32_t* slot;
  };

  struct Match {
    const WireClass* cls = nullptr;  // what the class was found to be
    std::vector<int32_t> slots;      // the layout of its members as that class names them
  };

  // Everything read from within an object held from two places is reachable twice.
  class Inside {
   public:
    Inside(Decoder& d, const Item& o) : d_(d), on_(o.holders > 1) { d_.shared_ += on_; }
    ~Inside() { d_.shared_ -= on_; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    Decoder& d_;
    int on_;
  };

  // --- one member, by its kind

  void Read(const Value& v, const MemberType& t, int& out, const Where& w) {
    out = Prim(v, t, PrimitiveType::Int32, w).AsInt32();
  }

  void Read(const Value& v, const MemberType& t, float& out, const Where& w) {
    const float read = Prim(v, t, PrimitiveType::Single, w).AsSingle();
    // NaN or infinity would stick for good (a clock at NaN never moves again): the default stays.
    if (std::isfinite(read)) {
      out = read;
    } else if (++not_finite_ <= kNotFiniteShown) {
      engine::Log::Warning("Save: " + w.Text() + " is " + (std::isnan(read) ? "NaN" : "infinite") + "; read as " +
                           engine::format("{0}", out));
    }
  }

  void Read(const Value& v, const MemberType& t, bool& out, const Where& w) {
    out = Prim(v, t, PrimitiveType::Boolean, w).bits != 0;
  }

  void Read(const Value& v, const MemberType& t, DateTime& out, const Where& w) {
    if (!DateTime::FromBinary(Prim(v, t, PrimitiveType::DateTime, w).bits, out))
      throw Nrbf::Error(w.Text() + " is not a valid date");
  }

  void Read(const Value& v, const MemberType&, std::string& out, const Where& w) {
    if (v.IsNull()) {
      out.clear();
      return;
    }
    if (!v.IsObject() || s_.item(v.object).kind != Object::Kind::String) throw Nrbf::Error(w.Text() + " is not a string");
    const Item& text = s_.item(v.object);
    size_t raw = s_.TextSize(text);
    Spend(raw);
    if (counting_ && text.clean_text) return;
    s_.AssignText(text, out);
    if (out.size() > raw) Spend(out.size() - raw);  // replacement characters
    if (counting_) out = std::string();
  }

  void Read(const Value& v, const MemberType&, AttributeType& out, const Where& w) {
    // Another writer may box the enumeration as its underlying integer.
    if (v.Is(PrimitiveType::Int32)) {
      out = static_cast<AttributeType>(v.AsInt32());
      return;
    }
    View o = Open(v, AttributeTypeClass(), w);
    int32_t i = o.slot[0];
    if (i < 0) throw Nrbf::Error(w.Text() + " is an enumeration without a value");
    out = static_cast<AttributeType>(Prim(o.values[i], o.types[i], PrimitiveType::Int32, w).AsInt32());
  }

  void Read(const Value& v, const MemberType&, Vector3Data& out, const Where& w) { ReadValue(v, out, w); }
  void Read(const Value& v, const MemberType&, QuaternionData& out, const Where& w) { ReadValue(v, out, w); }

  template <class R>
  void Read(const Value& v, const MemberType&, std::shared_ptr<R>& out, const Where& w) {
    out = RecordRef<R>(v, w);
  }

  template <class K, class V>
  void Read(const Value& v, const MemberType&, Dictionary<K, V>& out, const Where& w) {
    out = Dictionary<K, V>();
    if (v.IsNull()) return;
    const auto& names = DictionaryClasses<K, V>::Get();
    View d = Open(v, names.with_pairs, w);
    Inside inside(*this, *d.item);
    int32_t version = 0;
    if (int32_t i = d.slot[0]; i >= 0) version = Prim(d.values[i], d.types[i], PrimitiveType::Int32, w).AsInt32();
    if (int32_t i = d.slot[3]; i >= 0 && !d.values[i].IsNull()) {
      const Item& pairs = ArrayOf(d.values[i], names.pair_class, w);
      Inside inside_pairs(*this, pairs);
      for (const Value& element : s_.values(pairs)) {
        View pair = Open(element, names.pair_class, w);
        int32_t k = pair.slot[0];
        int32_t val = pair.slot[1];
        if (k < 0 || val < 0 || pair.values[k].IsNull()) throw Nrbf::Error(w.Text() + " holds an entry without a key");
        Spend(kEntryCost<K, V>);
        K key{};
        V value{};
        Read(pair.values[k], pair.types[k], key, w);
        // The dictionary keeps its key twice: in its entries and in its index.
        if constexpr (std::is_same_v<K, std::string>) Spend(key.size());
        Read(pair.values[val], pair.types[val], value, w);
        if constexpr (IsSharedPtr<V>::value) {
          if (!value) {
            Spend(sizeof(typename V::element_type));
            value = std::make_shared<typename V::element_type>();
          }
        }
        if (counting_) continue;
        if (!out.Add(key, std::move(value))) throw Nrbf::Error(w.Text() + " holds a key twice");
      }
    }
    out.SetVersion(version);
  }

  void Read(const Value& v, const MemberType&, std::vector<SaveCharacterOrder>& out, const Where& w) {
    out.clear();
    if (v.IsNull()) return;
    View list = Open(v, OrderListClass(), w);
    Inside inside(*this, *list.item);
    int32_t size = 0;
    if (int32_t i = list.slot[1]; i >= 0) size = Prim(list.values[i], list.types[i], PrimitiveType::Int32, w).AsInt32();
    int32_t items_at = list.slot[0];
    if (items_at < 0 || list.values[items_at].IsNull()) {
      if (size != 0) throw Nrbf::Error(w.Text() + " has elements but no storage");
      return;
    }
    const WireClass& order_class = RecordClass<SaveCharacterOrder>();
    const Item& items = ArrayOf(list.values[items_at], order_class, w);
    if (size < 0 || static_cast<uint64_t>(size) > s_.elements(items))
      throw Nrbf::Error(w.Text() + " has a size beyond its storage");
    Inside inside_items(*this, items);
    uint64_t at = 0;
    for (const Value& element : s_.values(items)) {
      if (at >= static_cast<uint64_t>(size)) break;
      if (element.IsNull()) {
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

  // --- objects

  // The class object `v` refers to, which must be of the class `expected`.
  View Open(const Value& v, const WireClass& expected, const Where& w) {
    if (!v.IsObject()) throw Nrbf::Error(w.Text() + " is not a " + expected.normalized);
    const Item& o = s_.item(v.object);
    if (o.kind != Object::Kind::Class) throw Nrbf::Error(w.Text() + " is not a " + expected.normalized);
    // Each name is opened through one wire class only (a dictionary through the one with pairs),
    // so a class of the stream matches at most one.
    Match& m = matches_[o.type];
    if (m.cls != &expected) {
      const std::string& name = NameOf(o);
      if (name != expected.normalized) throw Nrbf::Error(w.Text() + " is a " + name + ", not a " + expected.normalized);
      m.cls = &expected;
      m.slots.clear();
      const ClassInfo& own = s_.cls(o);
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
    if (s_.HoldsPrimitives(o) && s_.elements(o) > 0) throw Nrbf::Error(w.Text() + " is not a " + element.normalized);
    return o;
  }

  const Value& Prim(const Value& v, const MemberType& declared, PrimitiveType p, const Where& w) {
    bool declared_ok = (declared.binary == BinaryType::Primitive && declared.primitive == p) ||
                       declared.binary == BinaryType::Object;
    if (!declared_ok || !v.Is(p)) throw Nrbf::Error(w.Text() + " is not a " + PrimitiveName(p));
    return v;
  }

  template <class R>
  void Fields(const View& o, R& out) {
    int i = 0;
    auto decode = [&](const char* name, auto& field) {
      int32_t at = o.slot[i++];
      if (at < 0) return;  // absent: the record's default stays
      Read(o.values[at], o.types[at], field, Where{Record<R>::name, name});
    };
    Record<R>::Visit(decode, out);
  }

  // A record held inside the member that holds it.
  template <class R>
  void ReadValue(const Value& v, R& out, const Where& w) {
    out = R{};
    if (v.IsNull()) return;
    Fields(Open(v, RecordClass<R>(), w), out);
  }

  template <class R>
  std::shared_ptr<R> RecordRef(const Value& v, const Where& w) {
    if (v.IsNull()) return nullptr;
    View o = Open(v, RecordClass<R>(), w);
    // An object held twice is one record, as it was when written.
    bool shared = shared_ > 0 || o.item->holders > 1;
    if (shared) {
      auto it = memo_.find(v.object);
      if (it != memo_.end()) return std::static_pointer_cast<R>(it->second);
    }
    Spend(sizeof(R));
    auto record = std::make_shared<R>();
    if (shared) memo_.emplace(v.object, record);
    Inside inside(*this, *o.item);
    Fields(o, *record);
    return record;
  }

  const std::string& NameOf(const Item& o) {
    auto it = names_.find(o.type);
    if (it != names_.end()) return it->second;
    return names_.emplace(o.type, NormalizeTypeName(s_.cls(o).name)).first->second;
  }

  // What the world state would hold once read, texts copied as often as they are used: a file
  // that shares one long text or one large collection from many places is refused.
  void Spend(uint64_t bytes) {
    if (bytes > budget_)
      throw Nrbf::Error("the world state would take more than " + std::to_string(kMaxDecodedSize >> 20) +
                        " MiB once read: its strings or collections are shared more often than a save can hold");
    budget_ -= bytes;
  }

  const Nrbf::Stream& s_;
  std::vector<Match> matches_;  // by class of the stream; never resized, so views stay valid
  std::unordered_map<uint32_t, std::string> names_;
  std::unordered_map<int32_t, std::shared_ptr<void>> memo_;
  int shared_ = 0;
  uint64_t budget_ = kMaxDecodedSize;
  static constexpr uint64_t kNotFiniteShown = 8;
  uint64_t not_finite_ = 0;
  bool counting_ = false;
};

// Whether the world read from `s` could hold its texts past half the bound on its size. When no
// record or collection of the stream is held from two places, every member is read once, so the
// texts its members refer to, as often as they do, are all the texts the world holds; everything
// else it takes is bounded by the file's size.
bool MayBeLarge(const Nrbf::Stream& s) {
  uint64_t texts = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const Nrbf::Stream::Item& o = s.item(static_cast<int32_t>(i));
    if (o.kind == Object::Kind::String) continue;
    if (o.holders > 1) return true;
    for (const Value& v : s.values(o)) {
      if (!v.IsObject() || s.item(v.object).kind != Object::Kind::String) continue;
      const Nrbf::Stream::Item& text = s.item(v.object);
      texts += (text.clean_text ? 1 : 3) * static_cast<uint64_t>(s.TextSize(text));  // replacement characters
    }
    if (texts > kMaxDecodedSize / 2) return true;
  }
  return false;
}

// A dictionary's key comparer, of whatever kind (the generic default, an ordinal or culture
// string comparer, another run time's own): the game never uses it, so reading ignores it.
bool IsComparerName(std::string_view normalized) {
  std::string_view simple = normalized.substr(0, normalized.find('['));
  simple = simple.substr(0, simple.find('`'));
  size_t dot = simple.find_last_of(".+");
  if (dot != std::string_view::npos) simple.remove_prefix(dot + 1);
  return simple.ends_with("Comparer");
}

}  // namespace

bool IsKnownClass(std::string_view class_name) {
  // Every save repeats the same few dozen names; remember those seen (a bounded number, since
  // a hostile file can make up any amount).
  static std::unordered_set<std::string> seen_known;
  if (seen_known.count(std::string(class_name))) return true;
  std::string normalized = NormalizeTypeName(class_name);
  bool known = KnownClasses().count(normalized) != 0 || IsComparerName(normalized);
  if (known && seen_known.size() < 512) seen_known.emplace(class_name);
  return known;
}

std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& error) {
  try {
    Nrbf::ReadOptions options;
    options.accept_class = IsKnownClass;
    Nrbf::Stream stream = Nrbf::Stream::Parse(bytes, options);
    // Refused before anything large is built: a world past the bound is found by counting first.
    if (MayBeLarge(stream)) Decoder(stream, /*counting=*/true).Run();
    return Decoder(stream, /*counting=*/false).Run();
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

}  // namespace Quarrow::SaveFormat
