#pragma once
// The classes of a save file as the encoder and the decoder both use them (included only by the
// format's own sources; the contract is SaveDataFormat.h): each class's metadata, built once, and
// per member kind `Kind<T>` what a member of type T is declared as:
//   Member()        its member type in a class's metadata;
//   TypeName()      its type with library, as a generic argument (the kinds a dictionary holds);
//   ComparerName()  the comparer a dictionary keyed by it records (the kinds used as keys);
//   Register(known) the normalized names of the classes it brings into a save file.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "colony/state/NrbfModel.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveDataFields.h"
#include "colony/state/SaveDataFormat.h"
#include "colony/state/SaveFormatTypeNames.h"

namespace Quarrow::SaveFormat {

inline constexpr const char* kGeneric = "System.Collections.Generic.";

// "type, library", as a generic argument names its type.
inline std::string Qualified(const std::string& type, const char* library) { return type + ", " + library; }
// One generic argument: "[type, library]".
inline std::string Arg(const std::string& qualified_type) { return "[" + qualified_type + "]"; }

template <class T>
struct Kind;

// A class as both directions use it: its metadata, its name as reading compares it (without
// libraries), and a slot where an encoder notes the id under which it wrote the metadata.
struct WireClass {
  Nrbf::ClassInfo info;
  std::string normalized;
  size_t slot;         // distinct per class, counted from 0
  bool needs_library;  // the game's library must be written before the class

  explicit WireClass(Nrbf::ClassInfo c);
};

// The metadata of one of the system's classes.
Nrbf::ClassInfo SystemClass(std::string name, std::vector<std::string> members, std::vector<Nrbf::MemberType> types);

// The comparer a dictionary records for keys of type K.
template <class K>
const WireClass& ComparerClass() {
  static const WireClass c(SystemClass(Kind<K>::ComparerName(), {}, {}));
  return c;
}

// The classes of a dictionary from K to V. An empty one is written without its pairs member.
template <class K, class V>
struct DictionaryClasses {
  std::string dictionary, pair, pair_array;
  Nrbf::MemberType pair_element;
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
        pair_element(Nrbf::MemberType::SystemClass(pair)),
        with_pairs(SystemClass(dictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                               {Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32),
                                Nrbf::MemberType::SystemClass(Kind<K>::ComparerName()),
                                Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32),
                                Nrbf::MemberType::SystemClass(pair_array)})),
        without_pairs(SystemClass(dictionary, {"Version", "Comparer", "HashSize"},
                                  {Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32),
                                   Nrbf::MemberType::SystemClass(Kind<K>::ComparerName()),
                                   Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32)})),
        pair_class(SystemClass(pair, {"key", "value"}, {Kind<K>::Member(), Kind<V>::Member()})) {}
};

// A record class of the game: its members by name and in order, as SaveDataFields.h lists them.
template <class R>
const WireClass& RecordClass() {
  static const WireClass c = [] {
    Nrbf::ClassInfo info;
    info.name = SaveFields::Record<R>::name;
    info.library = kGameLibrary;
    R sample{};
    auto add = [&](const char* name, auto& field) {
      info.member_names.push_back(name);
      info.member_types.push_back(Kind<std::decay_t<decltype(field)>>::Member());
    };
    SaveFields::Record<R>::Visit(add, sample);
    return WireClass(std::move(info));
  }();
  return c;
}

// The enumeration AttributeType, boxed with its one member value__.
const WireClass& AttributeTypeClass();

// A character's orders: a generic list of SaveCharacterOrder records.
const std::string& OrderListName();
const Nrbf::MemberType& OrderElement();  // the list's backing array's element type
const WireClass& OrderListClass();

// The normalized names of every class the world state brings into a save file (comparers aside).
const std::unordered_set<std::string>& KnownClasses();

// --- member kinds

template <>
struct Kind<int> {
  static std::string TypeName() { return Qualified("System.Int32", kSystemLibrary); }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32); }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<float> {
  static std::string TypeName() { return Qualified("System.Single", kSystemLibrary); }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Of(Nrbf::PrimitiveType::Single); }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<bool> {
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Of(Nrbf::PrimitiveType::Boolean); }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<DateTime> {
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Of(Nrbf::PrimitiveType::DateTime); }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<std::string> {
  static std::string TypeName() { return Qualified("System.String", kSystemLibrary); }
  static std::string ComparerName() {
    return std::string(kGeneric) + "GenericEqualityComparer`1[" + Arg(TypeName()) + "]";
  }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::String(); }
  static void Register(std::unordered_set<std::string>&) {}
};

template <>
struct Kind<AttributeType> {
  static std::string TypeName() { return Qualified("Quarrow.AttributeType", kGameLibrary); }
  static std::string ComparerName() {
    return std::string(kGeneric) + "EnumEqualityComparer`1[" + Arg(TypeName()) + "]";
  }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Class("Quarrow.AttributeType", kGameLibrary); }
  static void Register(std::unordered_set<std::string>& known) { known.insert("Quarrow.AttributeType"); }
};

// A record written inside the member that holds it.
template <class R>
struct ValueKind {
  static std::string TypeName() { return Qualified(SaveFields::Record<R>::name, kGameLibrary); }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Class(SaveFields::Record<R>::name, kGameLibrary); }
  static void Register(std::unordered_set<std::string>& known) { known.insert(SaveFields::Record<R>::name); }
};
template <>
struct Kind<Vector3Data> : ValueKind<Vector3Data> {};
template <>
struct Kind<QuaternionData> : ValueKind<QuaternionData> {};

// Registers the record class R and, once, the classes its members bring.
template <class R>
void RegisterFields(std::unordered_set<std::string>& known) {
  if (!known.insert(SaveFields::Record<R>::name).second) return;
  R sample{};
  auto reg = [&](const char*, auto& field) { Kind<std::decay_t<decltype(field)>>::Register(known); };
  SaveFields::Record<R>::Visit(reg, sample);
}

// A record written at the top level and referred to; null when absent.
template <class R>
struct Kind<std::shared_ptr<R>> {
  static std::string TypeName() { return Qualified(SaveFields::Record<R>::name, kGameLibrary); }
  static Nrbf::MemberType Member() { return Nrbf::MemberType::Class(SaveFields::Record<R>::name, kGameLibrary); }
  static void Register(std::unordered_set<std::string>& known) { RegisterFields<R>(known); }
};

template <class K, class V>
struct Kind<Dictionary<K, V>> {
  static Nrbf::MemberType Member() { return Nrbf::MemberType::SystemClass(DictionaryClasses<K, V>::Get().dictionary); }
  static void Register(std::unordered_set<std::string>& known) {
    const auto& names = DictionaryClasses<K, V>::Get();
    known.insert(NormalizeTypeName(names.dictionary));
    known.insert(NormalizeTypeName(names.pair));
    Kind<K>::Register(known);
    Kind<V>::Register(known);
  }
};

template <>
struct Kind<std::vector<SaveCharacterOrder>> {
  static Nrbf::MemberType Member() { return Nrbf::MemberType::SystemClass(OrderListName()); }
  static void Register(std::unordered_set<std::string>& known) {
    known.insert(NormalizeTypeName(OrderListName()));
    RegisterFields<SaveCharacterOrder>(known);
  }
};

}  // namespace Quarrow::SaveFormat
