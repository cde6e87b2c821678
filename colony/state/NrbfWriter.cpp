/*
 * Each public call appends its bytes at once and nothing already written is changed, so the order
 * of calls is the order of the stream. Libraries go out before the class heads that name them,
 * because a head looks up the library's id, and a head is followed by its members or elements.
 * Fixed-size pieces gather in the buffer through Room, and long texts go straight to the output.
 * The bytes can be taken once the end record is written.
 */
#include "colony/state/NrbfWriter.h"

#include <cstring>

namespace Quarrow::Nrbf {

void Writer::Header(int32_t root_id) {
  Record(RecordType::SerializedStreamHeader);
  Int32(root_id);
  Int32(-1);  // header id
  Int32(1);   // major version
  Int32(0);   // minor version
}

// Library ids come from the same counter as object ids, so the two never collide. A name written
// twice gets two records, and LibraryId finds the first.
int32_t Writer::Library(std::string_view name) {
  int32_t id = NewId();
  Record(RecordType::BinaryLibrary);
  Int32(id);
  Text(name);
  libraries_.emplace_back(std::string(name), id);
  return id;
}

int32_t Writer::LibraryId(const std::string& name) const {
  for (const auto& [library, id] : libraries_)
    if (library == name) return id;
  throw Error("library " + name + " is used before it is written");
}

void Writer::Single(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Fixed(bits, 4);
}

// The length goes first, seven bits per byte with the lowest bits leading, and the high bit says
// another byte follows: 300 becomes 0xAC 0x02. An empty text still writes one zero byte.
void Writer::Text(std::string_view s) {
  if (s.size() > 0x7FFFFFFF) throw Error("a string is too long");
  uint32_t n = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    U8(b);
  } while (n);
  if (s.size() <= kBuffer) {
    if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
  } else {
    // The length and everything before it may still sit in the buffer; they must reach the output
    // before the text does.
    Flush();
    out_.append(s);
  }
}

void Writer::AdditionalInfo(const MemberType& t) {
  switch (t.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      // Char and Decimal pass whatever size PrimitiveSize gives them; for other types a size of 0
      // means none was set.
      if (PrimitiveSize(t.primitive) == 0 && t.primitive != PrimitiveType::Char && t.primitive != PrimitiveType::Decimal)
        throw Error("a member has no primitive type");
      U8(static_cast<uint8_t>(t.primitive));
      break;
    case BinaryType::SystemClass:
      Text(t.class_name);
      break;
    case BinaryType::Class:
      Text(t.class_name);
      Int32(LibraryId(t.library));
      break;
    default:
      break;
  }
}

void Writer::ClassHead(int32_t id, const ClassInfo& c, int32_t& metadata) {
  // Neither NewId nor NewValueId hands out 0, so 0 can stand for "not written yet".
  if (metadata != 0) {
    Record(RecordType::ClassWithId);
    Int32(id);
    Int32(metadata);
    return;
  }
  if (c.member_types.size() != c.member_names.size()) throw Error("class " + c.name + " has members without types");
  Record(c.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  Int32(id);
  Text(c.name);
  Int32(static_cast<int32_t>(c.member_names.size()));
  for (const std::string& name : c.member_names) Text(name);
  // All the type bytes come first, then the additional info in the same member order; the two
  // loops can't be merged.
  for (const MemberType& t : c.member_types) U8(static_cast<uint8_t>(t.binary));
  for (const MemberType& t : c.member_types) AdditionalInfo(t);
  if (!c.system) Int32(LibraryId(c.library));
  metadata = id;
}

void Writer::ArrayHead(int32_t id, const MemberType& element, int32_t length) {
  if (length < 0) throw Error("an array has a negative length");
  Record(RecordType::BinaryArray);
  Int32(id);
  U8(0);     // single
  Int32(1);  // rank
  Int32(length);
  U8(static_cast<uint8_t>(element.binary));
  AdditionalInfo(element);
}

void Writer::String(int32_t id, std::string_view text) {
  Record(RecordType::BinaryObjectString);
  Int32(id);
  Text(text);
}

// One null takes one byte, 2 to 255 take two, and longer runs take five. A count of 0x80000000
// gives a run of 0x7FFFFFFF and then a single null; zero writes nothing.
void Writer::Nulls(size_t count) {
  while (count > 0) {
    if (count == 1) {
      Null();
      return;
    }
    if (count < 256) {
      Record(RecordType::ObjectNullMultiple256);
      U8(static_cast<uint8_t>(count));
      return;
    }
    int32_t n = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(count);
    Record(RecordType::ObjectNullMultiple);
    Int32(n);
    count -= static_cast<size_t>(n);
  }
}

}  // namespace Quarrow::Nrbf
