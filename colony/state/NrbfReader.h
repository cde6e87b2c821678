#pragma once
// Reads one binary object-graph stream. The bytes are outside input (a save file may be damaged
// or made by hand), so everything is checked before it is used: every length and count against
// the bytes left, object ids unique and every reference resolved, nesting depth and the total
// number of array elements bounded, class names passed through a filter. Nothing is reserved
// for what a count in the stream claims; tables grow as records actually arrive.
//
// Accepted: any well-formed stream, typed or untyped class records, metadata reused by id,
// library records anywhere before their first use, references to objects written later, null
// runs in arrays, objects in any order, bytes after the message end (ignored).
//
// Two forms of the result: a Stream, flat tables over the input that a decoder walks without
// building an object per record, and a Graph (the neutral model) made from it.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colony/state/NrbfModel.h"

namespace Quarrow::Nrbf {

struct ReadOptions {
  // Called with the full name of every class that has an object in the stream; false rejects it.
  // Unset accepts every class.
  std::function<bool(std::string_view class_name)> accept_class;
  // Deepest nesting of records inside records (inline values, inline arrays).
  int max_depth = 64;
};

// A parsed stream. It refers to the input's bytes for its texts, so the input must outlive it.
// Every reference is resolved to an item; runs of nulls in arrays stay runs (Value::Kind::Nulls).
class Stream {
 public:
  struct Item {
    Object::Kind kind = Object::Kind::Class;
    // Where the object is held from: references to it, plus one when it was written inside a
    // member or element; 2 stands for "twice or more".
    uint8_t holders = 0;
    bool clean_text = true;  // String: valid UTF-8 as it stands
    uint8_t rank = 0;        // Array
    int32_t id = 0;          // the stream's object id
    uint32_t type = 0;       // Class: index of its class; Array: index of its element type
    // Class, array of records: its first value and the number of its values (a run of nulls is
    // one). String, array of primitives: offset and byte length of its text or elements in the
    // input (PrimitiveElements reads them).
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t dims = 0;       // Array: index of its first length
  };

  // Throws Error with the reason when the stream is not well formed or breaks a limit.
  static Stream Parse(std::string_view bytes, const ReadOptions& options = {});

  int32_t root() const { return root_; }
  size_t size() const { return items_.size(); }
  const Item& item(int32_t index) const { return items_[static_cast<size_t>(index)]; }
  // Members of a class, elements of an array of records.
  std::span<const Value> values(const Item& o) const {
    if (o.kind == Object::Kind::String || HoldsPrimitives(o)) return {};
    return {values_.data() + o.first, o.count};
  }
  const ClassInfo& cls(const Item& o) const { return *classes_[o.type]; }
  const std::shared_ptr<const ClassInfo>& classPtr(uint32_t type) const { return classes_[type]; }
  size_t classCount() const { return classes_.size(); }
  const MemberType& elementType(const Item& o) const { return element_types_[o.type]; }
  std::span<const int32_t> lengths(const Item& o) const { return {lengths_.data() + o.dims, o.rank}; }
  // An array's number of elements, runs of nulls counted in full.
  uint64_t elements(const Item& o) const {
    uint64_t n = 1;
    for (int32_t len : lengths(o)) n *= static_cast<uint64_t>(len);
    return n;
  }
  bool HoldsPrimitives(const Item& o) const {
    return o.kind == Object::Kind::Array && elementType(o).binary == BinaryType::Primitive;
  }
  // The elements of an array of primitives; Decimal texts are appended to `decimals`, which the
  // values index.
  std::vector<Value> PrimitiveElements(const Item& o, std::vector<std::string>& decimals) const;
  // A string's text as the platform's decoder would give it: invalid UTF-8 becomes U+FFFD.
  void AssignText(const Item& o, std::string& out) const;
  size_t TextSize(const Item& o) const { return o.count; }
  // The text of a Decimal member (not of an array element: see PrimitiveElements).
  std::string Decimal(const Value& v) const;
  size_t decimalCount() const { return decimals_.size(); }
  const std::vector<std::string>& libraries() const { return libraries_; }

 private:
  friend class StreamParser;
  std::string_view input_;
  std::vector<Item> items_;
  std::vector<Value> values_;
  std::vector<std::shared_ptr<const ClassInfo>> classes_;
  std::vector<MemberType> element_types_;
  std::vector<int32_t> lengths_;
  std::vector<std::string_view> decimals_;
  std::vector<std::string> libraries_;
  int32_t root_ = -1;
};

// The stream as a graph: every object, runs of nulls spelled out, texts decoded.
// Throws Error with the reason when the stream is not well formed or breaks a limit.
Graph Read(std::string_view bytes, const ReadOptions& options = {});

}  // namespace Quarrow::Nrbf
