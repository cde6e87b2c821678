#include "colony/state/NrbfWriter.h"

#include <deque>
#include <unordered_map>

namespace Quarrow::Nrbf {
namespace {

constexpr int kMaxInlineDepth = 64;

class Writer {
 public:
  explicit Writer(const Graph& graph) : g_(graph), ids_(graph.objects.size(), 0) {}

  std::string Run() {
    if (g_.root < 0 || g_.root >= static_cast<int32_t>(g_.objects.size())) throw Error("the graph has no root");
    out_.reserve(g_.objects.size() * 48 + 64);
    const Object& root = g_.objects[g_.root];
    if (root.kind == Object::Kind::Class && root.inline_value) throw Error("the root cannot be an inline value");
    int32_t root_id = AssignId(g_.root);
    Byte(RecordType::SerializedStreamHeader);
    Int32(root_id);
    Int32(-1);  // header id
    Int32(1);   // major version
    Int32(0);   // minor version
    queue_.push_back(g_.root);
    while (!queue_.empty()) {
      int32_t index = queue_.front();
      queue_.pop_front();
      WriteTopLevel(index);
    }
    Byte(RecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  // --- bytes

  void Byte(RecordType r) { out_.push_back(static_cast<char>(r)); }
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Fixed(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void Int32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
  void Text(std::string_view s) {
    if (s.size() > 0x7FFFFFFF) throw Error("a string is too long");
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      U8(b);
    } while (n);
    out_.append(s);
  }

  void Utf8(uint32_t cp) {
    if (cp < 0x80) {
      U8(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
  }

  void RawPrimitive(PrimitiveType p, const Value& v) {
    if (!v.Is(p)) throw Error("a value does not match its declared primitive type");
    switch (p) {
      case PrimitiveType::Char:
        if (v.bits > 0x10FFFF) throw Error("a char is out of range");
        Utf8(static_cast<uint32_t>(v.bits));
        return;
      case PrimitiveType::Decimal:
        if (v.bits >= g_.decimals.size()) throw Error("a decimal has no text");
        Text(g_.decimals[v.bits]);
        return;
      default: {
        int size = PrimitiveSize(p);
        if (size == 0) throw Error("unknown primitive type");
        Fixed(v.bits, size);
      }
    }
  }

  // --- ids, libraries, metadata

  int32_t AssignId(int32_t index) {
    if (ids_[index] == 0) ids_[index] = next_id_++;
    return ids_[index];
  }

  const Object& At(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(g_.objects.size())) throw Error("a reference is out of range");
    return g_.objects[index];
  }

  int32_t Library(const std::string& name) {
    if (name.empty()) throw Error("a class has no library");
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    int32_t id = next_id_++;
    libraries_.emplace(name, id);
    Byte(RecordType::BinaryLibrary);
    Int32(id);
    Text(name);
    return id;
  }

  void EnsureLibraries(const ClassInfo& c) {
    if (!c.system) Library(c.library);
    for (const MemberType& t : c.member_types)
      if (t.binary == BinaryType::Class) Library(t.library);
  }

  static std::string MetadataKey(const ClassInfo& c) {
    std::string key = c.name;
    key += '\0';
    key += c.library;
    for (size_t i = 0; i < c.member_names.size(); ++i) {
      const MemberType& t = c.member_types[i];
      key += '\0';
      key += c.member_names[i];
      key += '\1';
      key += static_cast<char>(t.binary);
      key += static_cast<char>(t.primitive);
      key += t.class_name;
      key += '\1';
      key += t.library;
    }
    return key;
  }

  void AdditionalInfo(const MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (PrimitiveSize(t.primitive) == 0 && t.primitive != PrimitiveType::Char && t.primitive != PrimitiveType::Decimal)
          throw Error("a member has no primitive type");
        U8(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        Text(t.class_name);
        break;
      case BinaryType::Class:
        Text(t.class_name);
        Int32(libraries_.at(t.library));
        break;
      default:
        break;
    }
  }

  // --- records

  void WriteTopLevel(int32_t index) {
    const Object& o = g_.objects[index];
    switch (o.kind) {
      case Object::Kind::Class:
        WriteClass(index, ids_[index], 0);
        break;
      case Object::Kind::Array:
        WriteArray(index, 0);
        break;
      case Object::Kind::String:
        Byte(RecordType::BinaryObjectString);
        Int32(ids_[index]);
        Text(o.text);
        break;
    }
  }

  void WriteClass(int32_t index, int32_t id, int depth) {
    const Object& o = g_.objects[index];
    if (!o.cls) throw Error("a class object has no class");
    const ClassInfo& c = *o.cls;
    if (c.member_types.size() != c.member_names.size()) throw Error("class " + c.name + " has members without types");
    if (o.values.size() != c.member_names.size()) throw Error("an object of " + c.name + " has the wrong member count");
    EnsureLibraries(c);

    int32_t metadata = 0;
    auto by_ptr = metadata_by_ptr_.find(&c);
    if (by_ptr != metadata_by_ptr_.end()) {
      metadata = by_ptr->second;
    } else {
      auto by_key = metadata_by_key_.find(MetadataKey(c));
      if (by_key != metadata_by_key_.end()) {
        metadata = by_key->second;
        metadata_by_ptr_.emplace(&c, metadata);
      }
    }
    if (metadata != 0) {
      Byte(RecordType::ClassWithId);
      Int32(id);
      Int32(metadata);
    } else {
      Byte(c.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      Int32(id);
      Text(c.name);
      Int32(static_cast<int32_t>(c.member_names.size()));
      for (const std::string& name : c.member_names) Text(name);
      for (const MemberType& t : c.member_types) U8(static_cast<uint8_t>(t.binary));
      for (const MemberType& t : c.member_types) AdditionalInfo(t);
      if (!c.system) Int32(libraries_.at(c.library));
      metadata_by_ptr_.emplace(&c, id);
      metadata_by_key_.emplace(MetadataKey(c), id);
    }
    for (size_t i = 0; i < o.values.size(); ++i) {
      if (c.member_types[i].binary == BinaryType::Primitive)
        RawPrimitive(c.member_types[i].primitive, o.values[i]);
      else
        WriteValueRecord(o.values[i], depth + 1);
    }
  }

  void WriteValueRecord(const Value& v, int depth) {
    if (depth > kMaxInlineDepth) throw Error("inline values nest too deeply");
    switch (v.kind) {
      case Value::Kind::Null:
        Byte(RecordType::ObjectNull);
        return;
      case Value::Kind::Primitive:
        Byte(RecordType::MemberPrimitiveTyped);
        U8(static_cast<uint8_t>(v.primitive));
        RawPrimitive(v.primitive, v);
        return;
      case Value::Kind::Object:
        break;
    }
    const Object& o = At(v.object);
    if (o.kind == Object::Kind::String) {
      if (ids_[v.object] != 0) {
        Byte(RecordType::MemberReference);
        Int32(ids_[v.object]);
      } else {
        Byte(RecordType::BinaryObjectString);
        Int32(AssignId(v.object));
        Text(o.text);
      }
      return;
    }
    if (o.kind == Object::Kind::Class && o.inline_value) {
      WriteClass(v.object, next_value_id_--, depth);
      return;
    }
    if (ids_[v.object] == 0) {
      AssignId(v.object);
      queue_.push_back(v.object);
    }
    Byte(RecordType::MemberReference);
    Int32(ids_[v.object]);
  }

  void WriteNullRun(size_t count) {
    while (count > 0) {
      if (count == 1) {
        Byte(RecordType::ObjectNull);
        return;
      }
      if (count < 256) {
        Byte(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(count));
        return;
      }
      int32_t n = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(count);
      Byte(RecordType::ObjectNullMultiple);
      Int32(n);
      count -= static_cast<size_t>(n);
    }
  }

  void WriteElements(const Object& o, int depth) {
    size_t i = 0;
    while (i < o.values.size()) {
      if (o.values[i].IsNull()) {
        size_t j = i;
        while (j < o.values.size() && o.values[j].IsNull()) ++j;
        WriteNullRun(j - i);
        i = j;
      } else {
        WriteValueRecord(o.values[i], depth + 1);
        ++i;
      }
    }
  }

  void WriteArray(int32_t index, int depth) {
    const Object& o = g_.objects[index];
    int32_t id = ids_[index];
    if (o.lengths.empty()) throw Error("an array has no rank");
    uint64_t total = 1;
    for (int32_t len : o.lengths) {
      if (len < 0) throw Error("an array has a negative length");
      total *= static_cast<uint64_t>(len);
      if (total > 0x7FFFFFFF) throw Error("an array is too large");
    }
    if (total != o.values.size()) throw Error("an array's lengths do not match its elements");
    const MemberType& t = o.element_type;
    bool single = o.lengths.size() == 1;
    if (single && t.binary == BinaryType::Primitive) {
      Byte(RecordType::ArraySinglePrimitive);
      Int32(id);
      Int32(o.lengths[0]);
      U8(static_cast<uint8_t>(t.primitive));
      for (const Value& v : o.values) RawPrimitive(t.primitive, v);
      return;
    }
    if (single && (t.binary == BinaryType::String || t.binary == BinaryType::Object)) {
      Byte(t.binary == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
      Int32(id);
      Int32(o.lengths[0]);
      WriteElements(o, depth);
      return;
    }
    if (t.binary == BinaryType::Class) Library(t.library);
    Byte(RecordType::BinaryArray);
    Int32(id);
    U8(single ? 0 : 2);  // single or rectangular
    Int32(static_cast<int32_t>(o.lengths.size()));
    for (int32_t len : o.lengths) Int32(len);
    U8(static_cast<uint8_t>(t.binary));
    AdditionalInfo(t);
    if (t.binary == BinaryType::Primitive) {
      for (const Value& v : o.values) RawPrimitive(t.primitive, v);
    } else {
      WriteElements(o, depth);
    }
  }

  const Graph& g_;
  std::string out_;
  std::vector<int32_t> ids_;  // stream id of each object once it has one, else 0
  int32_t next_id_ = 1;
  int32_t next_value_id_ = -1;
  std::deque<int32_t> queue_;
  std::unordered_map<std::string, int32_t> libraries_;
  std::unordered_map<const ClassInfo*, int32_t> metadata_by_ptr_;
  std::unordered_map<std::string, int32_t> metadata_by_key_;
};

}  // namespace

std::string Write(const Graph& graph) { return Writer(graph).Run(); }

}  // namespace Quarrow::Nrbf
