/*
 * Turns the bytes of a serialized object graph into flat tables, and on request into a graph of
 * separate objects. Stream::Parse runs a StreamParser once over the input; ReadValue and
 * ReadObjectRecord recurse through nested records, and each object becomes an Item that points
 * into shared tables or back into the input. References are noted by id while reading and become
 * item indexes after the last record, so objects may refer forwards. Read expands such a Stream,
 * copying texts and spelling out null runs while object indexes stay the same. Malformed input
 * ends the parse with an Error.
 */
#include "colony/state/NrbfReader.h"

#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "colony/state/NrbfCursor.h"
#include "colony/state/NrbfText.h"

namespace Quarrow::Nrbf {
namespace {

// The records that make an object (and so may stand at the top level or as a member's value).
bool IsObjectRecord(uint8_t r) {
  // Keep this list in step with the switch in ReadObjectRecord: its default case reads whatever it
  // does not name as an array, so a new kind added only here would be parsed as one.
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

// Must stay below 256, since Item::rank holds the rank in one byte.
constexpr int kMaxRank = 32;
// Offsets into the input are kept in 32 bits.
constexpr size_t kMaxInput = 0x7FFFFFFF;

std::string Num(int64_t v) { return std::to_string(v); }

}  // namespace

// Single use: the constructor ties it to one input and one Stream, and Run fills that Stream once.
// Indexes, not pointers, link the tables, because the vectors may move as they grow.
class StreamParser {
 public:
  // The options are kept by reference and must outlive Run. The element budget grows with the
  // input: 100 bytes allow 100 * 2 + 1024 = 1224 elements. The scratch table gets its full size
  // here and is not resized later, so a reference to one of its vectors stays valid through nested
  // reads.
  StreamParser(std::string_view in, const ReadOptions& options, Stream& s)
      : in_(in),
        c_(in),
        options_(options),
        s_(s),
        element_budget_(static_cast<uint64_t>(in.size()) * 2 + 1024),
        scratch_(static_cast<size_t>(std::max(options.max_depth, 0)) + 2) {
    s_.input_ = in;
  }

  void Run() {
    // Comes before anything is stored, because items keep offsets and lengths as uint32_t.
    if (in_.size() > kMaxInput) throw Error("the stream is too large");
    // Sized by the bytes at hand (a world state has about one object per 35 bytes and one value
    // per 13), never by a count the stream claims.
    s_.items_.reserve(in_.size() / 32);
    s_.values_.reserve(in_.size() / 12);
    if (c_.U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) throw Error("the stream has no header");
    int32_t root_id = c_.I32();
    c_.I32();  // header id
    int32_t major = c_.I32();
    int32_t minor = c_.I32();
    if (major != 1 || minor != 0) throw Error("unsupported stream version " + Num(major) + "." + Num(minor));

    for (;;) {
      uint8_t r = c_.U8();
      if (r == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (r == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        continue;
      }
      if (!IsObjectRecord(r))
        throw Error("unexpected record " + Num(r) + " at the top level (offset " + Num(c_.pos() - 1) + ")");
      // The index is not needed here: the object is already in the tables and its id in ids_. A
      // top-level object gets no holder for its place, so it stays at 0 holders unless something
      // refers to it.
      ReadObjectRecord(static_cast<RecordType>(r), 0);
    }

    // Resolving waits until every id is known. An unresolved reference is an Object value with
    // index -1 and its id in bits; inline objects already have an index of 0 or more and are
    // skipped.
    if (references_ > 0) {
      for (Value& v : s_.values_) {
        if (v.kind != Value::Kind::Object || v.object >= 0) continue;
        int32_t id = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
        int32_t at = ids_.Find(id);
        if (at < 0) throw Error("reference to object " + Num(id) + ", which is not in the stream");
        v = Value::Ref(at);
        Hold(at);
      }
    }
    // Looked up only now, since the header names the root before any object has been read.
    int32_t root = ids_.Find(root_id);
    if (root < 0) throw Error("the root object " + Num(root_id) + " is not in the stream");
    s_.root_ = root;
  }

 private:
  using Item = Stream::Item;

  // An owned, valid UTF-8 copy, for names that are kept. Object strings and element type names use
  // RawText instead, to avoid a copy for each record.
  std::string Text() { return SanitizeUtf8(c_.RawText()); }
  // Rejects negative numbers only, so that later casts to unsigned types keep the value. Callers
  // must still bound the result from above.
  int32_t Count(const char* what) {
    int32_t n = c_.I32();
    if (n < 0) throw Error(std::string("negative ") + what);
    return n;
  }

  // A Decimal's text does not fit in a Value, so its bits become an index into decimals_. The text
  // is kept as it stands in the stream and sanitized when Stream::Decimal reads it.
  Value Primitive(PrimitiveType p) {
    std::string_view decimal;
    Value v = c_.Primitive(p, decimal);
    if (p == PrimitiveType::Decimal) {
      v.bits = s_.decimals_.size();
      s_.decimals_.push_back(decimal);
    }
    return v;
  }

  PrimitiveType PrimitiveTypeByte() {
    uint8_t p = c_.U8();
    if (!IsKnownPrimitive(p)) throw Error("unknown primitive type " + Num(p));
    return static_cast<PrimitiveType>(p);
  }

  BinaryType BinaryTypeByte() {
    uint8_t t = c_.U8();
    if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) throw Error("unknown binary type " + Num(t));
    return static_cast<BinaryType>(t);
  }

  // --- libraries, ids, metadata

  void ReadLibrary() {
    int32_t id = c_.I32();
    std::string name = Text();
    // emplace copies the name, which leaves it intact for the move into the stream's own list.
    if (!libraries_.emplace(id, name).second) throw Error("library " + Num(id) + " appears twice");
    s_.libraries_.push_back(std::move(name));
  }

  // Throws for an unknown id, so some callers use it purely as a check. The reference stays good
  // when more libraries arrive, as unordered_map does not move its elements.
  const std::string& LibraryName(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) throw Error("unknown library " + Num(id));
    return it->second;
  }

  // Registers the id and appends the item together, which keeps ids_ and items_ in agreement. A
  // parent is added before its inline children, so its index is lower than theirs.
  int32_t NewItem(Object::Kind kind, int32_t id) {
    int32_t index = static_cast<int32_t>(s_.items_.size());
    if (!ids_.Insert(id, index, s_.items_.size())) throw Error("object id " + Num(id) + " appears twice");
    Item& o = s_.items_.emplace_back();
    o.kind = kind;
    o.id = id;
    return index;
  }

  void Hold(int32_t index) {
    uint8_t& h = s_.items_[static_cast<size_t>(index)].holders;
    // Stops at 2, so the one-byte counter cannot wrap however many references there are.
    if (h < 2) ++h;
  }

  // Reads what follows a member's type byte. ElementType reads the same layout for arrays, so a
  // change to one needs the same change in the other.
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
        m.library = LibraryName(c_.I32());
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

  // The index of an element type, each distinct one kept once (a stream has thousands of arrays
  // of a handful of types).
  uint32_t ElementType(BinaryType t) {
    // The key is the type byte, a primitive byte where there is one, four bytes of library id,
    // then the raw name. The name has no fixed length and so comes last; otherwise two different
    // types could give the same key.
    key_.assign(1, static_cast<char>(t));
    std::string_view name;
    int32_t library = 0;
    PrimitiveType primitive = PrimitiveType::None;
    switch (t) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        primitive = PrimitiveTypeByte();
        key_ += static_cast<char>(primitive);
        break;
      case BinaryType::SystemClass:
        name = c_.RawText();
        break;
      case BinaryType::Class:
        name = c_.RawText();
        library = c_.I32();
        // Called for its check alone: an unknown library must fail here, before the id becomes
        // part of a key.
        LibraryName(library);
        break;
      default:
        break;
    }
    key_.append(reinterpret_cast<const char*>(&library), sizeof library);
    key_.append(name);
    auto it = element_types_.find(key_);
    if (it != element_types_.end()) return it->second;
    MemberType m;
    m.binary = t;
    m.primitive = primitive;
    m.class_name = SanitizeUtf8(name);
    if (t == BinaryType::Class) m.library = LibraryName(library);
    uint32_t index = static_cast<uint32_t>(s_.element_types_.size());
    s_.element_types_.push_back(std::move(m));
    element_types_.emplace(key_, index);
    return index;
  }

  // For the single-dimension array records, whose element type has no name or library. It builds
  // keys in the same layout as the other overload, so a string array gets the same entry whichever
  // record wrote it.
  uint32_t ElementType(const MemberType& m) {
    key_.assign(1, static_cast<char>(m.binary));
    if (m.binary == BinaryType::Primitive) key_ += static_cast<char>(m.primitive);
    int32_t library = 0;
    key_.append(reinterpret_cast<const char*>(&library), sizeof library);
    auto it = element_types_.find(key_);
    if (it != element_types_.end()) return it->second;
    uint32_t index = static_cast<uint32_t>(s_.element_types_.size());
    s_.element_types_.push_back(m);
    element_types_.emplace(key_, index);
    return index;
  }

  // --- records

  std::vector<Value>& Scratch(int depth) { return scratch_[static_cast<size_t>(depth)]; }

  // Moves a finished record's values into the shared table as one unbroken run. Inline children
  // are placed before their parent: if an outer object has two members, one of them an inline
  // object with two members of its own, the inner gets first 0, count 2 and the outer first 2,
  // count 2. Clearing readies the buffer for the next record at that depth.
  void Place(int32_t index, std::vector<Value>& values) {
    Item& o = s_.items_[static_cast<size_t>(index)];
    o.first = static_cast<uint32_t>(s_.values_.size());
    o.count = static_cast<uint32_t>(values.size());
    s_.values_.insert(s_.values_.end(), values.begin(), values.end());
    values.clear();
  }

  uint32_t ReadClassInfo(RecordType r) {
    auto info = std::make_shared<ClassInfo>();
    info->name = Text();
    int32_t count = Count("member count");
    // Every member name takes at least one byte.
    if (static_cast<size_t>(count) > c_.Left()) throw Error("member count beyond the end of the stream");
    for (int32_t i = 0; i < count; ++i) info->member_names.push_back(Text());
    // Built only after the names are complete: the set holds views into these strings, and growing
    // the vector could move short ones and leave the views dangling.
    std::unordered_set<std::string_view> seen;
    for (const std::string& name : info->member_names)
      if (!seen.insert(name).second) throw Error("class " + info->name + " names member " + name + " twice");
    bool typed = r == RecordType::SystemClassWithMembersAndTypes || r == RecordType::ClassWithMembersAndTypes;
    if (typed) {
      // The stream lists all the type bytes first and the additional details after them, so this
      // takes two passes.
      std::vector<BinaryType> kinds;
      for (int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeByte());
      for (BinaryType k : kinds) info->member_types.push_back(AdditionalInfo(k));
    } else {
      // Untyped records carry every member as a record of its own.
      info->member_types.assign(info->member_names.size(), MemberType{});
      info->typed = false;
    }
    info->system = r == RecordType::SystemClassWithMembers || r == RecordType::SystemClassWithMembersAndTypes;
    if (!info->system) info->library = LibraryName(c_.I32());
    // Runs once for each class definition, before the class enters the table. Objects that reuse
    // the metadata by id share the class accepted here.
    if (options_.accept_class && !options_.accept_class(info->name)) throw Error("unknown class " + info->name);
    s_.classes_.push_back(std::move(info));
    return static_cast<uint32_t>(s_.classes_.size() - 1);
  }

  int32_t ReadClass(RecordType r, int depth) {
    int32_t id = c_.I32();
    uint32_t type;
    if (r == RecordType::ClassWithId) {
      int32_t metadata = c_.I32();
      int32_t at = ids_.Find(metadata);
      // The metadata id must name a class object already read. Strings and arrays have ids too,
      // but their type field does not index classes_.
      if (at < 0 || s_.items_[static_cast<size_t>(at)].kind != Object::Kind::Class)
        throw Error("class metadata " + Num(metadata) + " is not defined before its use");
      type = s_.items_[static_cast<size_t>(at)].type;
    } else {
      type = ReadClassInfo(r);
    }
    int32_t index = NewItem(Object::Kind::Class, id);
    // Set before the members are read, because a nested ClassWithId may name this very object as
    // its metadata.
    s_.items_[static_cast<size_t>(index)].type = type;

    // The class stays alive in the stream's table while its members are read.
    const ClassInfo& cls = *s_.classes_[type];
    std::vector<Value>& values = Scratch(depth);
    for (const MemberType& t : cls.member_types) {
      // A primitive member is written bare, without a record byte; the others start with one,
      // which ReadValue reads.
      if (t.binary == BinaryType::Primitive) {
        values.push_back(Primitive(t.primitive));
      } else {
        int32_t nulls = 0;
        values.push_back(ReadValue(depth + 1, false, nulls));
      }
    }
    Place(index, values);
    return index;
  }

  // One budget serves all arrays of records together. A run of nulls takes a few bytes yet can
  // stand for a huge number of elements, so the bytes left do not bound the total. With a budget
  // of 1224, an array of 1000 leaves 224, and a further one of 300 is refused.
  void ChargeElements(uint64_t n) {
    if (n > element_budget_) throw Error("arrays hold more elements than the stream can describe");
    element_budget_ -= n;
  }

  int32_t ReadArray(RecordType r, int depth) {
    int32_t id = c_.I32();
    // Lengths are pushed before any element is read, so nested arrays cannot slip theirs in
    // between and dims plus rank marks one unbroken run.
    uint32_t dims = static_cast<uint32_t>(s_.lengths_.size());
    uint64_t total = 1;
    int32_t rank = 1;
    uint32_t type;
    if (r == RecordType::BinaryArray) {
      uint8_t shape = c_.U8();
      if (shape > 5) throw Error("unknown array shape " + Num(shape));
      rank = c_.I32();
      if (rank < 1 || rank > kMaxRank) throw Error("bad array rank " + Num(rank));
      for (int32_t i = 0; i < rank; ++i) {
        int32_t len = Count("array length");
        s_.lengths_.push_back(len);
        // Checked after every factor, so the product cannot overflow: both factors are at most
        // 0x7FFFFFFF, which keeps it below 2^62. For 65536 by 65536 the second step gives 2^32 and
        // throws. A zero length makes the array empty.
        total *= static_cast<uint64_t>(len);
        if (total > 0x7FFFFFFF) throw Error("an array is too large");
      }
      // The bounds must still be consumed, or the type byte would be read from the wrong place.
      if (shape >= 3)
        for (int32_t i = 0; i < rank; ++i) c_.I32();  // lower bounds, not kept
      type = ElementType(BinaryTypeByte());
    } else {
      int32_t len = Count("array length");
      s_.lengths_.push_back(len);
      total = static_cast<uint64_t>(len);
      if (r == RecordType::ArraySinglePrimitive)
        type = ElementType(MemberType::Of(PrimitiveTypeByte()));
      else
        type = ElementType(r == RecordType::ArraySingleString ? MemberType::String() : MemberType{});
    }
    // This reference is good only until the elements are read, since a nested array may add an
    // element type and move the table. It is used just to choose the call and pass the primitive
    // type by value.
    const MemberType& element = s_.element_types_[type];
    int32_t index = element.binary == BinaryType::Primitive ? ReadPrimitiveElements(id, element.primitive, total)
                                                            : ReadRecordElements(id, total, depth);
    // Fetched by index after the elements, because nested objects may have moved items_.
    Item& o = s_.items_[static_cast<size_t>(index)];
    o.type = type;
    o.rank = static_cast<uint8_t>(rank);
    o.dims = dims;
    return index;
  }

  // Kept as the bytes they are in; the reading here only checks them.
  int32_t ReadPrimitiveElements(int32_t id, PrimitiveType p, uint64_t total) {
    int size = PrimitiveSize(p);
    // A size of 0 marks a primitive of varying width, counted here as at least one byte. At 4
    // bytes each, 1000 elements need 4000 bytes, and the array is refused if fewer are left.
    uint64_t min_bytes = total * static_cast<uint64_t>(size == 0 ? 1 : size);
    if (min_bytes > c_.Left()) throw Error("an array runs past the end of the stream");
    size_t start = c_.pos();
    if (size == 0) {
      std::string_view decimal;
      for (uint64_t i = 0; i < total; ++i) c_.Primitive(p, decimal);
    } else {
      c_.Skip(static_cast<size_t>(min_bytes));
    }
    int32_t index = NewItem(Object::Kind::Array, id);
    Item& o = s_.items_[static_cast<size_t>(index)];
    o.first = static_cast<uint32_t>(start);
    // A byte length, not a number of elements; Stream::elements works that out from the lengths.
    o.count = static_cast<uint32_t>(c_.pos() - start);
    return index;
  }

  int32_t ReadRecordElements(int32_t id, uint64_t total, int depth) {
    ChargeElements(total);
    int32_t index = NewItem(Object::Kind::Array, id);
    std::vector<Value>& values = Scratch(depth);
    uint64_t read = 0;
    while (read < total) {
      // Reset for each element, since ReadValue writes it only for a run of nulls.
      int32_t nulls = 0;
      Value v = ReadValue(depth + 1, true, nulls);
      if (nulls > 0) {
        // Measured against what is still open. In an array of 5, one object, a run of 3 and one
        // more object fill it with three stored values; a run of 5 after the first object would
        // exceed the 4 left and throw.
        if (static_cast<uint64_t>(nulls) > total - read) throw Error("a run of nulls overflows array " + Num(id));
        values.push_back(Value::NullRun(static_cast<uint64_t>(nulls)));
        read += static_cast<uint64_t>(nulls);
      } else {
        values.push_back(v);
        ++read;
      }
    }
    Place(index, values);
    return index;
  }

  int32_t ReadObjectRecord(RecordType r, int depth) {
    // Comes before any use of Scratch(depth), so the index stays inside the table, and it also
    // bounds the recursion.
    if (depth > options_.max_depth) throw Error("records nest too deeply");
    switch (r) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(r, depth);
      case RecordType::BinaryObjectString: {
        int32_t id = c_.I32();
        std::string_view text = c_.RawText();
        int32_t index = NewItem(Object::Kind::String, id);
        Item& o = s_.items_[static_cast<size_t>(index)];
        // The text stays in the input; the item keeps only its offset and length.
        o.first = static_cast<uint32_t>(text.data() - in_.data());
        o.count = static_cast<uint32_t>(text.size());
        o.clean_text = ValidUtf8Prefix(text) == text.size();
        return index;
      }
      default:
        return ReadArray(r, depth);
    }
  }

  // One record in a member or element position. Runs of nulls are allowed only for array
  // elements (`in_array`); their count comes back in `nulls`. A reference keeps the id it names
  // (an object of index -1) until every object is read.
  Value ReadValue(int depth, bool in_array, int32_t& nulls) {
    for (;;) {
      uint8_t r = c_.U8();
      switch (static_cast<RecordType>(r)) {
        // A library record is not a value, so it is stored and the loop goes on to the next record
        // for the one this position needs.
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::ObjectNull:
          return Value::Null();
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!in_array) throw Error("a run of nulls outside an array");
          nulls = r == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? c_.U8() : Count("null count");
          // A count of 0 must not get through: ReadRecordElements takes it to mean a single value
          // and would add a null the run did not describe.
          if (nulls == 0) throw Error("an empty run of nulls");
          return Value::Null();
        }
        case RecordType::MemberPrimitiveTyped:
          return Primitive(PrimitiveTypeByte());
        case RecordType::MemberReference: {
          // The id passes through uint32_t and back in Run, so negative ids survive: -3 is held as
          // 4294967293 and becomes -3 again.
          Value v{Value::Kind::Object, PrimitiveType::None, -1, static_cast<uint32_t>(c_.I32())};
          ++references_;
          return v;
        }
        default:
          if (IsObjectRecord(r)) {
            int32_t index = ReadObjectRecord(static_cast<RecordType>(r), depth);
            // Being written inline counts as one holder; references to the same object are added
            // in Run.
            Hold(index);
            return Value::Ref(index);
          }
          throw Error("unexpected record " + Num(r) + " in a member (offset " + Num(c_.pos() - 1) + ")");
      }
    }
  }

  std::string_view in_;
  Cursor c_;
  const ReadOptions& options_;
  Stream& s_;
  uint64_t element_budget_;
  // Never lowered; Run uses it only to skip the scan over all values when there were no
  // references.
  uint64_t references_ = 0;
  IdTable ids_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<std::string, uint32_t> element_types_;
  // Reused between calls to save allocations; its content means something only within one
  // ElementType call.
  std::string key_;
  std::vector<std::vector<Value>> scratch_;  // one per depth: values of the records being read
};

Stream Stream::Parse(std::string_view bytes, const ReadOptions& options) {
  Stream s;
  // An Error thrown here leaves the caller with no half-filled Stream.
  StreamParser(bytes, options, s).Run();
  return s;
}

// Decodes the elements from the input on every call. An item that is not an array of primitives
// gives an empty result.
std::vector<Value> Stream::PrimitiveElements(const Item& o, std::vector<std::string>& decimals) const {
  std::vector<Value> out;
  if (!HoldsPrimitives(o)) return out;
  PrimitiveType p = elementType(o).primitive;
  const uint64_t n = elements(o);
  out.reserve(static_cast<size_t>(n));  // read and checked already
  // The cursor covers the input up to the end of this array and starts at its first byte. With
  // first 40 and count 12 it sees bytes 0 to 51 and begins at 40.
  Cursor c(input_.substr(0, static_cast<size_t>(o.first) + o.count), o.first);
  std::string_view decimal;
  for (uint64_t i = 0; i < n; ++i) {
    Value v = c.Primitive(p, decimal);
    if (p == PrimitiveType::Decimal) {
      v.bits = decimals.size();
      decimals.push_back(SanitizeUtf8(decimal));
    }
    out.push_back(v);
  }
  return out;
}

void Stream::AssignText(const Item& o, std::string& out) const {
  std::string_view raw = input_.substr(o.first, o.count);
  // Already valid text is copied straight into the caller's string, which can reuse its capacity.
  if (o.clean_text)
    out.assign(raw);
  else
    out = SanitizeUtf8(raw);
}

std::string Stream::Decimal(const Value& v) const {
  // Gives an empty string for a value of another type or an index outside the table.
  if (!v.Is(PrimitiveType::Decimal) || v.bits >= decimals_.size()) return {};
  return SanitizeUtf8(decimals_[static_cast<size_t>(v.bits)]);
}

Graph Read(std::string_view bytes, const ReadOptions& options) {
  Stream s = Stream::Parse(bytes, options);
  Graph g;
  g.libraries = s.libraries();
  // Must come before the objects. Class and record-array values keep their Decimal indexes
  // unchanged, so these texts have to sit at the same positions; primitive arrays append theirs
  // after them. With three here, the first array Decimal gets index 3.
  for (size_t i = 0; i < s.decimalCount(); ++i) g.decimals.push_back(s.Decimal(Value::Prim(PrimitiveType::Decimal, i)));
  g.objects.reserve(s.size());
  // One object for each item, in the same order, so the indexes in values and in root need no
  // translation.
  for (size_t i = 0; i < s.size(); ++i) {
    const Stream::Item& item = s.item(static_cast<int32_t>(i));
    Object& o = g.objects.emplace_back();
    o.kind = item.kind;
    o.id = item.id;
    switch (item.kind) {
      case Object::Kind::Class: {
        o.cls = s.classPtr(item.type);
        auto values = s.values(item);
        o.values.assign(values.begin(), values.end());
        break;
      }
      case Object::Kind::Array: {
        o.element_type = s.elementType(item);
        auto lengths = s.lengths(item);
        o.lengths.assign(lengths.begin(), lengths.end());
        if (s.HoldsPrimitives(item)) {
          o.values = s.PrimitiveElements(item, g.decimals);
          break;
        }
        o.values.reserve(static_cast<size_t>(s.elements(item)));  // within the element budget
        // Expands each run: a stored run of 1000 becomes 1000 separate nulls. The result has
        // exactly the reserved size, as ReadRecordElements stops only when the runs and single
        // values add up to the array's total.
        for (const Value& v : s.values(item)) {
          if (v.kind == Value::Kind::Nulls)
            o.values.insert(o.values.end(), static_cast<size_t>(v.bits), Value::Null());
          else
            o.values.push_back(v);
        }
        break;
      }
      case Object::Kind::String:
        s.AssignText(item, o.text);
        break;
    }
  }
  g.root = s.root();
  return g;
}

}  // namespace Quarrow::Nrbf
