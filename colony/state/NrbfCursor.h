#pragma once
// The reader's two tools: a cursor over the input's bytes whose every read is checked against the
// end, and the table from the stream's object ids to the reader's items.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "colony/state/NrbfModel.h"
#include "colony/state/NrbfText.h"

namespace Quarrow::Nrbf {

// Bytes of the input, each read checked against the end.
class Cursor {
 public:
  explicit Cursor(std::string_view in, size_t pos = 0) : in_(in), pos_(pos) {}

  size_t pos() const { return pos_; }
  size_t Left() const { return in_.size() - pos_; }
  void Need(size_t n) const {
    if (n > Left()) [[unlikely]]
      EndsEarly();
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint64_t Fixed(int size) {
    Need(static_cast<size_t>(size));
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, in_.data() + pos_, static_cast<size_t>(size));
    } else {
      for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<size_t>(size);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4))); }
  void Skip(size_t n) {
    Need(n);
    pos_ += n;
  }

  // A length-prefixed text, as it stands in the input.
  std::string_view RawText() {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = U8();
      if (i == 4) {
        if (b > 0x07) throw Error("bad string length");
        len |= static_cast<uint32_t>(b) << 28;
        break;
      }
      len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    Need(len);
    std::string_view s = in_.substr(pos_, len);
    pos_ += len;
    return s;
  }

  // One primitive; a Decimal's text comes back in `decimal` and its value has no bits.
  Value Primitive(PrimitiveType p, std::string_view& decimal) {
    switch (p) {
      case PrimitiveType::Char: {
        Need(1);
        uint32_t cp;
        size_t n = DecodeUtf8(in_, pos_, cp);
        if (n == 0) throw Error("bad char value");
        pos_ += n;
        return Value::Prim(p, cp);
      }
      case PrimitiveType::Decimal:
        decimal = RawText();
        return Value::Prim(p, 0);
      default: {
        int size = PrimitiveSize(p);
        if (size == 0) throw Error("unknown primitive type " + std::to_string(static_cast<int>(p)));
        return Value::Prim(p, Fixed(size));
      }
    }
  }

 private:
  [[noreturn]] void EndsEarly() const {
    throw Error("the stream ends early (offset " + std::to_string(static_cast<int64_t>(pos_)) + ")");
  }

  std::string_view in_;
  size_t pos_;
};

// Object ids to item indexes. Writers number their objects densely from 1 up (and inline values
// from -1 down), so such ids index plain tables, which grow only with the objects actually read;
// any other id goes to a hash map.
class IdTable {
 public:
  int32_t Find(int32_t id) const {
    const std::vector<int32_t>& t = id > 0 ? up_ : down_;
    uint64_t k = Key(id);
    if (k < t.size() && t[k] >= 0) return t[k];
    if (far_.empty()) return -1;
    auto it = far_.find(id);
    return it == far_.end() ? -1 : it->second;
  }

  // False when the id is taken.
  bool Insert(int32_t id, int32_t index, size_t objects) {
    std::vector<int32_t>& t = id > 0 ? up_ : down_;
    uint64_t k = Key(id);
    if (k >= t.size() && k <= 2 * static_cast<uint64_t>(objects) + 1024)
      t.resize(std::max<size_t>(static_cast<size_t>(k) + 1, t.size() * 2), -1);
    if (k < t.size()) {
      if (t[k] >= 0 || (!far_.empty() && far_.count(id))) return false;
      t[k] = index;
      return true;
    }
    return far_.emplace(id, index).second;
  }

 private:
  static uint64_t Key(int32_t id) { return id > 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id)); }

  std::vector<int32_t> up_, down_;
  std::unordered_map<int32_t, int32_t> far_;
};

}  // namespace Quarrow::Nrbf
