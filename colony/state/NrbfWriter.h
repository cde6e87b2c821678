#pragma once
// Writes one binary object-graph stream record by record, as its caller walks its own data: the
// caller decides which objects are written where (inline in the member that holds them, or at the
// top level and referred to), and writes each record's members in order after its head. The
// writer numbers objects, writes a class's typed metadata in full the first time and refers to it
// by id afterwards, and folds runs of nulls.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colony/state/NrbfModel.h"

namespace Quarrow::Nrbf {

class Writer {
 public:
  // Ids of objects written at the top level or referred to (1, 2, ...) and of values written
  // inside the member that holds them (-1, -2, ...).
  int32_t NewId() { return next_id_++; }
  int32_t NewValueId() { return next_value_id_--; }

  void Header(int32_t root_id);
  void End() { Record(RecordType::MessageEnd); }
  // A library record under a new id, which is returned.
  int32_t Library(std::string_view name);

  // The head of a class record. `metadata` is the caller's note of where this class's metadata
  // was written: 0 the first time (the metadata is written in full and the note becomes `id`),
  // then a reference to it. The libraries the class needs must be written before.
  void ClassHead(int32_t id, const ClassInfo& c, int32_t& metadata);
  // The head of a one-dimensional array of `length` elements; the elements follow.
  void ArrayHead(int32_t id, const MemberType& element, int32_t length);
  void String(int32_t id, std::string_view text);
  void Reference(int32_t id) {
    char* p = Room(5);
    p[0] = static_cast<char>(RecordType::MemberReference);
    Put32(p + 1, static_cast<uint32_t>(id));
  }
  void Null() { Record(RecordType::ObjectNull); }
  void Nulls(size_t count);

  // Primitive members, as their bytes.
  void Int32(int32_t v) { Put32(Room(4), static_cast<uint32_t>(v)); }
  void Single(float v);
  void Boolean(bool v) { *Room(1) = v ? 1 : 0; }
  void Fixed(uint64_t bits, int size) {
    char* p = Room(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) p[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }

  std::string Take() {
    Flush();
    return std::move(out_);
  }

 private:
  static constexpr size_t kBuffer = 8192;

  // `n` (at most kBuffer) bytes at the end of the output, to be filled in. Small writes gather in
  // a buffer and reach the output in blocks.
  char* Room(size_t n) {
    if (kBuffer - used_ < n) Flush();
    char* p = buffer_ + used_;
    used_ += n;
    return p;
  }
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }
  static void Put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void Record(RecordType r) { *Room(1) = static_cast<char>(r); }
  void U8(uint8_t v) { *Room(1) = static_cast<char>(v); }
  void Text(std::string_view s);
  void AdditionalInfo(const MemberType& t);
  int32_t LibraryId(const std::string& name) const;

  std::string out_;
  char buffer_[kBuffer];
  size_t used_ = 0;
  int32_t next_id_ = 1;
  int32_t next_value_id_ = -1;
  std::vector<std::pair<std::string, int32_t>> libraries_;
};

}  // namespace Quarrow::Nrbf
