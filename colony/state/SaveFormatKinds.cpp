/*
 * Builds the class descriptions that both directions of the save format share, each one in a
 * function-local static on first use and constant afterwards. Every WireClass draws its slot from
 * one process-wide counter, so slots follow the order of first use and mean nothing outside the
 * running process. The set of known names is gathered by walking the record types from SaveData
 * down.
 */
#include "colony/state/SaveFormatKinds.h"

#include <atomic>

namespace Quarrow::SaveFormat {
namespace {

using Nrbf::BinaryType;
using Nrbf::ClassInfo;
using Nrbf::MemberType;
using Nrbf::PrimitiveType;
using SaveFields::Record;

// Atomic because statics of different classes may be initialised on different threads at once.
// Slots stay dense, which keeps the encoder's vectors indexed by slot small.
size_t NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

const std::string& OrderTypeName() {
  static const std::string name = Qualified(Record<SaveCharacterOrder>::name, kGameLibrary);
  return name;
}

}  // namespace

// The parameter is moved from first, so the name is read from info; this relies on info being
// declared before normalized.
WireClass::WireClass(ClassInfo c) : info(std::move(c)), normalized(NormalizeTypeName(info.name)), slot(NextSlot()) {
  // A system class can need the library too: the order list's _items member is declared with a
  // game class.
  needs_library = !info.system;
  for (const MemberType& t : info.member_types) needs_library = needs_library || t.binary == BinaryType::Class;
}

ClassInfo SystemClass(std::string name, std::vector<std::string> members, std::vector<MemberType> types) {
  ClassInfo c;
  c.name = std::move(name);
  c.system = true;
  c.member_names = std::move(members);
  c.member_types = std::move(types);
  return c;
}

const WireClass& AttributeTypeClass() {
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

const std::unordered_set<std::string>& KnownClasses() {
  static const std::unordered_set<std::string> known = [] {
    std::unordered_set<std::string> k;
    RegisterFields<SaveData>(k);
    return k;
  }();
  return known;
}

}  // namespace Quarrow::SaveFormat
