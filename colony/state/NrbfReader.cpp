#include "colony/state/NrbfReader.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace Quarrow::Nrbf {
namespace {

// The records that make an object (and so may stand at the top level or as a member's value).
bool IsObjectRecord(uint8_t r) {
  switch (static_cast<RecordType>(r)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

constexpr int kMaxRank = 32;

std::string Num(int64_t v) { return std::to_string(v); }

// Appends the UTF-8 of one code point.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = b(i);
  size_t len;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Text as the platform's own decoder would give it: invalid sequences become U+FFFD, so no
// malformed UTF-8 ever reaches the game (or a JSON writer downstream).
std::string SanitizeUtf8(std::string_view s) {
  size_t i = 0;
  const char* p = s.data();
  const size_t n = s.size();
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  while (i < s.size()) {
    uint32_t cp;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) break;
    i += n;
  }
  if (i == s.size()) return std::string(s);
  std::string out(s.substr(0, i));
  while (i < s.size()) {
    uint32_t cp;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      AppendUtf8(out, 0xFFFD);
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

class Reader {
 public:
  Reader(std::string_view in, const ReadOptions& options)
      : in_(in), options_(options), element_budget_(static_cast<uint64_t>(in.size()) * 2 + 1024) {}

  Graph Run() {
    if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) throw Error("the stream has no header");
    int32_t root_id = I32();
    I32();  // header id
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0) throw Error("unsupported stream version " + Num(major) + "." + Num(minor));

    for (;;) {
      uint8_t r = U8();
      if (r == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (r == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        continue;
      }
      if (!IsObjectRecord(r))
        throw Error("unexpected record " + Num(r) + " at the top level (offset " + Num(pos_ - 1) + ")");
      ReadObjectRecord(static_cast<RecordType>(r), 0);
    }

    for (const Fixup& f : fixups_) {
      auto it = index_of_.find(f.id);
      if (it == index_of_.end()) throw Error("reference to object " + Num(f.id) + ", which is not in the stream");
      g_.objects[f.object].values[f.value] = Value::Ref(it->second);
    }
    auto root = index_of_.find(root_id);
    if (root == index_of_.end()) throw Error("the root object " + Num(root_id) + " is not in the stream");
    g_.root = root->second;
    return std::move(g_);
  }

 private:
  struct Fixup {
    int32_t object;
    int32_t value;
    int32_t id;
  };

  // --- bytes

  size_t Left() const { return in_.size() - pos_; }
  void Need(size_t n) {
    if (n > Left()) throw Error("the stream ends early (offset " + Num(static_cast<int64_t>(pos_)) + ")");
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint64_t Fixed(int size) {
    Need(static_cast<size_t>(size));
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(size);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4))); }
  int32_t Count(const char* what) {
    int32_t n = I32();
    if (n < 0) throw Error(std::string("negative ") + what);
    return n;
  }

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
  std::string Text() { return SanitizeUtf8(RawText()); }

  Value Primitive(PrimitiveType p) {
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
        g_.decimals.push_back(Text());
        return Value::Prim(p, g_.decimals.size() - 1);
      default: {
        int size = PrimitiveSize(p);
        if (size == 0) throw Error("unknown primitive type " + Num(static_cast<int>(p)));
        return Value::Prim(p, Fixed(size));
      }
    }
  }

  PrimitiveType PrimitiveTypeByte() {
    uint8_t p = U8();
    if (!IsKnownPrimitive(p)) throw Error("unknown primitive type " + Num(p));
    return static_cast<PrimitiveType>(p);
  }

  // --- libraries, ids, metadata

  void ReadLibrary() {
    int32_t id = I32();
    std::string name = Text();
    if (!libraries_.emplace(id, name).second) throw Error("library " + Num(id) + " appears twice");
    g_.libraries.push_back(std::move(name));
  }

  const std::string& LibraryName(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) throw Error("unknown library " + Num(id));
    return it->second;
  }

  int32_t NewObject(Object o) {
    int32_t id = o.id;
    int32_t index = g_.Add(std::move(o));
    if (!index_of_.emplace(id, index).second) throw Error("object id " + Num(id) + " appears twice");
    return index;
  }

  MemberType AdditionalInfo(BinaryType t) {
    MemberType m;
    m.binary = t;
    switch (t) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        m.primitive = PrimitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        m.class_name = Text();
        break;
      case BinaryType::Class:
        m.class_name = Text();
        m.library = LibraryName(I32());
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        break;
      default:
        throw Error("unknown binary type " + Num(static_cast<int>(t)));
    }
    return m;
  }

  BinaryType BinaryTypeByte() {
    uint8_t t = U8();
    if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) throw Error("unknown binary type " + Num(t));
    return static_cast<BinaryType>(t);
  }

  // --- records

  int32_t ReadClass(RecordType r, int depth) {
    Object o;
    o.kind = Object::Kind::Class;
    o.id = I32();
    std::shared_ptr<const ClassInfo> cls;
    if (r == RecordType::ClassWithId) {
      int32_t metadata = I32();
      auto it = metadata_.find(metadata);
      if (it == metadata_.end()) throw Error("class metadata " + Num(metadata) + " is not defined before its use");
      cls = it->second;
    } else {
      auto info = std::make_shared<ClassInfo>();
      info->name = Text();
      int32_t count = Count("member count");
      // Every member name takes at least one byte.
      if (static_cast<size_t>(count) > Left()) throw Error("member count beyond the end of the stream");
      info->member_names.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) info->member_names.push_back(Text());
      std::unordered_set<std::string_view> seen;
      for (const std::string& name : info->member_names)
        if (!seen.insert(name).second) throw Error("class " + info->name + " names member " + name + " twice");
      bool typed = r == RecordType::SystemClassWithMembersAndTypes || r == RecordType::ClassWithMembersAndTypes;
      if (typed) {
        std::vector<BinaryType> kinds;
        kinds.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeByte());
        info->member_types.reserve(kinds.size());
        for (BinaryType k : kinds) info->member_types.push_back(AdditionalInfo(k));
      } else {
        // Untyped records carry every member as a record of its own.
        info->member_types.assign(static_cast<size_t>(count), MemberType{});
        info->typed = false;
      }
      info->system = r == RecordType::SystemClassWithMembers || r == RecordType::SystemClassWithMembersAndTypes;
      if (!info->system) info->library = LibraryName(I32());
      cls = std::move(info);
    }
    if (options_.accept_class && !accepted_.count(cls.get())) {
      if (!options_.accept_class(cls->name)) throw Error("unknown class " + cls->name);
      accepted_.insert(cls.get());
    }
    o.cls = cls;
    int32_t id = o.id;
    int32_t index = NewObject(std::move(o));
    if (!metadata_.emplace(id, cls).second) throw Error("object id " + Num(id) + " appears twice");

    std::vector<Value> values;
    values.reserve(cls->member_names.size());
    for (size_t i = 0; i < cls->member_types.size(); ++i) {
      const MemberType& t = cls->member_types[i];
      if (t.binary == BinaryType::Primitive) {
        values.push_back(Primitive(t.primitive));
      } else {
        int32_t nulls = 0;
        values.push_back(ReadValue(depth + 1, index, static_cast<int32_t>(i), nullptr, nulls));
      }
    }
    g_.objects[index].values = std::move(values);
    return index;
  }

  void ChargeElements(uint64_t n) {
    if (n > element_budget_) throw Error("arrays hold more elements than the stream can describe");
    element_budget_ -= n;
  }

  int32_t ReadArray(RecordType r, int depth) {
    Object o;
    o.kind = Object::Kind::Array;
    o.id = I32();
    if (r == RecordType::BinaryArray) {
      uint8_t shape = U8();
      if (shape > 5) throw Error("unknown array shape " + Num(shape));
      int32_t rank = I32();
      if (rank < 1 || rank > kMaxRank) throw Error("bad array rank " + Num(rank));
      uint64_t total = 1;
      for (int32_t i = 0; i < rank; ++i) {
        int32_t len = Count("array length");
        o.lengths.push_back(len);
        total *= static_cast<uint64_t>(len);
        if (total > 0x7FFFFFFF) throw Error("an array is too large");
      }
      if (shape >= 3)
        for (int32_t i = 0; i < rank; ++i) I32();  // lower bounds, not kept
      o.element_type = AdditionalInfo(BinaryTypeByte());
      if (o.element_type.binary == BinaryType::Primitive) return ReadPrimitiveElements(std::move(o), total);
      return ReadRecordElements(std::move(o), total, depth);
    }
    int32_t len = Count("array length");
    o.lengths.push_back(len);
    if (r == RecordType::ArraySinglePrimitive) {
      o.element_type = MemberType::Of(PrimitiveTypeByte());
      return ReadPrimitiveElements(std::move(o), static_cast<uint64_t>(len));
    }
    o.element_type.binary = r == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    return ReadRecordElements(std::move(o), static_cast<uint64_t>(len), depth);
  }

  int32_t ReadPrimitiveElements(Object o, uint64_t total) {
    int size = PrimitiveSize(o.element_type.primitive);
    uint64_t min_bytes = total * static_cast<uint64_t>(size == 0 ? 1 : size);
    if (min_bytes > Left()) throw Error("an array runs past the end of the stream");
    o.values.reserve(static_cast<size_t>(total));
    for (uint64_t i = 0; i < total; ++i) o.values.push_back(Primitive(o.element_type.primitive));
    return NewObject(std::move(o));
  }

  int32_t ReadRecordElements(Object o, uint64_t total, int depth) {
    ChargeElements(total);
    int32_t id = o.id;
    int32_t index = NewObject(std::move(o));
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(total));
    while (values.size() < total) {
      int32_t nulls = 0;
      Value v = ReadValue(depth + 1, index, static_cast<int32_t>(values.size()), &nulls, nulls);
      if (nulls > 0) {
        if (static_cast<uint64_t>(nulls) > total - values.size())
          throw Error("a run of nulls overflows array " + Num(id));
        values.insert(values.end(), static_cast<size_t>(nulls), Value::Null());
      } else {
        values.push_back(v);
      }
    }
    g_.objects[index].values = std::move(values);
    return index;
  }

  int32_t ReadObjectRecord(RecordType r, int depth) {
    if (depth > options_.max_depth) throw Error("records nest too deeply");
    switch (r) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(r, depth);
      case RecordType::BinaryObjectString: {
        Object o;
        o.kind = Object::Kind::String;
        o.id = I32();
        o.text = Text();
        return NewObject(std::move(o));
      }
      default:
        return ReadArray(r, depth);
    }
  }

  // One record in a member or element position. `run` is set only for array elements, which may
  // be runs of nulls; the count comes back in `nulls`. A reference is left for the fixup pass.
  Value ReadValue(int depth, int32_t owner, int32_t slot, int32_t* run, int32_t& nulls) {
    for (;;) {
      uint8_t r = U8();
      switch (static_cast<RecordType>(r)) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::ObjectNull:
          return Value::Null();
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!run) throw Error("a run of nulls outside an array");
          nulls = r == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? U8() : Count("null count");
          if (nulls == 0) throw Error("an empty run of nulls");
          return Value::Null();
        }
        case RecordType::MemberPrimitiveTyped:
          return Primitive(PrimitiveTypeByte());
        case RecordType::MemberReference: {
          int32_t id = I32();
          fixups_.push_back({owner, slot, id});
          return Value::Null();  // filled in by the fixup pass
        }
        default:
          if (IsObjectRecord(r)) return Value::Ref(ReadObjectRecord(static_cast<RecordType>(r), depth));
          throw Error("unexpected record " + Num(r) + " in a member (offset " + Num(pos_ - 1) + ")");
      }
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
  const ReadOptions& options_;
  uint64_t element_budget_;
  Graph g_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, int32_t> index_of_;
  std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::vector<Fixup> fixups_;
  std::unordered_set<const ClassInfo*> accepted_;
};

}  // namespace

Graph Read(std::string_view bytes, const ReadOptions& options) { return Reader(bytes, options).Run(); }

}  // namespace Quarrow::Nrbf
