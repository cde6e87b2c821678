#pragma once
// A neutral, in-memory form of one binary object-graph stream: the objects (class instances,
// arrays, strings) with their members, and which one is the root, with the record kinds and
// type codes of the wire. The reader turns bytes into a graph (NrbfReader.h); the writer writes
// records as its caller walks its own data (NrbfWriter.h). Neither knows what the classes mean.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarrow::Nrbf {

// Record kinds of the stream, by their byte on the wire.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// Declared type of a class member or of array elements.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string class_name;                         // SystemClass and Class
  std::string library;                            // Class: the library's full name

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static MemberType SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
  static MemberType Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
};

// Name, library and members of a class, shared by every object of that class in a graph.
struct ClassInfo {
  std::string name;
  std::string library;  // empty for system classes
  bool system = false;
  bool typed = true;  // the record carried member types (the reader notes untyped ones)
  std::vector<std::string> member_names;
  std::vector<MemberType> member_types;  // parallel to member_names
};

// One member value or array element: nothing, a primitive, or another object of the graph.
struct Value {
  // Nulls: a run of `bits` nulls in an array, as a Stream keeps it (a Graph never holds one).
  enum class Kind : uint8_t { Null, Primitive, Object, Nulls };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  int32_t object = -1;  // index into Graph::objects (or a Stream's items)
  // The primitive's bits, zero-extended (Single and Double as their IEEE bits, Char as its code
  // point, Decimal as an index into the texts of decimals of the Graph or Stream).
  uint64_t bits = 0;

  static Value Null() { return {}; }
  static Value Prim(PrimitiveType p, uint64_t bits) { return {Kind::Primitive, p, -1, bits}; }
  static Value Ref(int32_t index) { return {Kind::Object, PrimitiveType::None, index, 0}; }
  static Value NullRun(uint64_t count) { return {Kind::Nulls, PrimitiveType::None, -1, count}; }
  static Value Int32(int32_t v) { return Prim(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
  static Value Bool(bool v) { return Prim(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Single(float v);
  static Value Int64(int64_t v) { return Prim(PrimitiveType::Int64, static_cast<uint64_t>(v)); }

  bool IsNull() const { return kind == Kind::Null || kind == Kind::Nulls; }
  bool IsObject() const { return kind == Kind::Object; }
  bool Is(PrimitiveType p) const { return kind == Kind::Primitive && primitive == p; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float AsSingle() const;
};

struct Object {
  enum class Kind : uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  int32_t id = 0;  // the stream's object id
  std::shared_ptr<const ClassInfo> cls;  // Class
  MemberType element_type;               // Array
  std::vector<int32_t> lengths;          // Array: one per rank
  std::vector<Value> values;             // Class: one per member; Array: the elements
  std::string text;                      // String (UTF-8)
};

struct Graph {
  std::vector<Object> objects;
  std::vector<std::string> decimals;   // texts of Decimal primitives
  std::vector<std::string> libraries;  // names of the library records, in stream order
  int32_t root = -1;                  // index into objects
};

// Thrown by the reader and the writer; the message says what is wrong, for the log.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Byte size of a primitive on the wire; 0 for the variable ones (Char, Decimal) and for None.
constexpr int PrimitiveSize(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}
constexpr bool IsKnownPrimitive(uint8_t p) { return p >= 1 && p <= 16 && p != 4; }

}  // namespace Quarrow::Nrbf
