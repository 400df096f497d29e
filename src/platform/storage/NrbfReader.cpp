#include <string>

#include "platform/storage/Nrbf.h"

namespace platform::nrbf {
namespace {

// Nested classes written in place recurse; a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 32;
// BinaryArrayTypeEnum of a one-dimensional, zero-based array.
constexpr uint8_t kSingleArray = 0;

struct Failure {
    std::string what;
    size_t offset;
};

bool IsPrimitiveType(uint8_t v) {
    return v >= 1 && v <= 18 && v != 4;
}

/// Bytes of a fixed-size primitive; 0 for Char (variable UTF-8), Decimal, Null and String.
size_t FixedSize(PrimitiveType t) {
    switch (t) {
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
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> in) : in_(in) {}

    Document Run() {
        if (NextRecord() != RecordType::SerializedStreamHeader)
            Fail("the stream does not start with a serialization header");
        ReadHeader();
        for (;;) {
            RecordType t = NextRecord();
            switch (t) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                case RecordType::ClassWithId:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::SystemClassWithMembersAndTypes:
                    ReadClass(t, 0);
                    break;
                case RecordType::BinaryObjectString:
                    ReadString();
                    break;
                case RecordType::ArraySinglePrimitive:
                    ReadArray();
                    break;
                case RecordType::BinaryArray:
                    ReadBinaryArray();
                    break;
                case RecordType::MessageEnd:
                    Finish();
                    return std::move(doc_);
                default:
                    Fail("unexpected record type " + std::to_string(static_cast<int>(t)));
            }
        }
    }

private:
    [[noreturn]] void Fail(std::string what) const { throw Failure{std::move(what), pos_}; }

    size_t Left() const { return in_.size() - pos_; }

    void Need(size_t n) const {
        if (n > Left()) Fail("the stream ends in the middle of a record");
    }

    uint8_t U8() {
        Need(1);
        return in_[pos_++];
    }

    uint64_t Fixed(size_t n) {
        Need(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4))); }

    /// A count or length that must be non-negative and backed by at least `perItem` bytes each.
    size_t Count(const char* what, size_t perItem) {
        int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what);
        if (static_cast<size_t>(n) > Left() / perItem)
            Fail(std::string(what) + " " + std::to_string(n) + " exceeds the bytes left");
        return static_cast<size_t>(n);
    }

    std::string LengthPrefixedString() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8();
            if (i == 4 && b > 0x07) Fail("string length out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail("string length longer than five bytes");
        }
        if (length > Left())
            Fail("string of " + std::to_string(length) + " bytes runs past the end");
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    RecordType NextRecord() { return static_cast<RecordType>(U8()); }

    PrimitiveType ReadPrimitiveType(bool allowStringAndNull) {
        uint8_t v = U8();
        if (!IsPrimitiveType(v)) Fail("unknown primitive type " + std::to_string(v));
        auto t = static_cast<PrimitiveType>(v);
        if (!allowStringAndNull && (t == PrimitiveType::Null || t == PrimitiveType::String))
            Fail("a primitive value cannot be of type Null or String");
        return t;
    }

    void ReadHeader() {
        doc_.rootId = I32();
        doc_.headerId = I32();
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." +
                 std::to_string(minor));
    }

    void ReadLibrary() {
        int32_t id = I32();
        std::string name = LengthPrefixedString();
        if (!doc_.libraries.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " defined twice");
    }

    MemberType ReadAdditionalInfo(BinaryType bt) {
        MemberType t;
        t.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = ReadPrimitiveType(false);
                break;
            case BinaryType::SystemClass:
                t.className = LengthPrefixedString();
                break;
            case BinaryType::Class:
                t.className = LengthPrefixedString();
                t.libraryId = I32();
                break;
            default:
                break;
        }
        return t;
    }

    size_t ReadLayout(RecordType kind) {
        ClassLayout layout;
        layout.system = kind == RecordType::SystemClassWithMembersAndTypes;
        layout.name = LengthPrefixedString();
        size_t count = Count("member count", 2);  // a name and a type byte at least
        layout.members.resize(count);
        for (Member& m : layout.members) m.name = LengthPrefixedString();
        std::vector<BinaryType> types(count);
        for (BinaryType& bt : types) {
            uint8_t v = U8();
            if (v > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                Fail("unknown member type " + std::to_string(v));
            bt = static_cast<BinaryType>(v);
        }
        for (size_t i = 0; i < count; ++i) layout.members[i].type = ReadAdditionalInfo(types[i]);
        if (!layout.system) {
            layout.libraryId = I32();
            if (!doc_.libraries.count(layout.libraryId))
                Fail("class '" + layout.name + "' names library " +
                     std::to_string(layout.libraryId) + " before it is defined");
        }
        doc_.layouts.push_back(std::move(layout));
        return doc_.layouts.size() - 1;
    }

    int32_t ReadClass(RecordType kind, int depth) {
        int32_t id = I32();
        size_t layout = 0;
        if (kind == RecordType::ClassWithId) {
            int32_t metadataId = I32();
            auto it = layoutOfObject_.find(metadataId);
            if (it == layoutOfObject_.end())
                Fail("class metadata " + std::to_string(metadataId) + " is not defined earlier");
            layout = it->second;
        } else {
            layout = ReadLayout(kind);
            layoutOfObject_[id] = layout;
        }
        ClassObject obj;
        obj.layout = layout;
        ReadMembers(obj, depth);
        AddObject(id, std::move(obj));
        return id;
    }

    void ReadMembers(ClassObject& obj, int depth) {
        // Copy the types: a nested class may grow the layout list while we read.
        std::vector<MemberType> types;
        for (const Member& m : doc_.layouts[obj.layout].members) types.push_back(m.type);
        obj.values.reserve(types.size());
        size_t nulls = 0;  // members still covered by an ObjectNullMultiple run
        for (const MemberType& t : types) {
            if (t.binaryType == BinaryType::Primitive) {
                if (nulls) Fail("a run of nulls covers a primitive member");
                obj.values.push_back(ReadPrimitive(t.primitive));
            } else if (nulls) {
                --nulls;
                obj.values.push_back({});
            } else {
                obj.values.push_back(ReadMemberValue(depth, nulls));
            }
        }
        if (nulls) Fail("a run of nulls is longer than the members left");
    }

    Value ReadMemberValue(int depth, size_t& nulls) {
        RecordType t = NextRecord();
        while (t == RecordType::BinaryLibrary) {
            ReadLibrary();
            t = NextRecord();
        }
        switch (t) {
            case RecordType::MemberReference: {
                int32_t id = I32();
                if (id <= 0) Fail("a reference must name a positive id");
                references_.push_back(id);
                return Reference(id);
            }
            case RecordType::ObjectNull:
                return {};
            case RecordType::ObjectNullMultiple256:
                return NullRun(U8(), nulls);
            case RecordType::ObjectNullMultiple:
                return NullRun(I32(), nulls);
            case RecordType::BinaryObjectString:
                return Reference(ReadString());
            case RecordType::MemberPrimitiveTyped:
                return ReadPrimitive(ReadPrimitiveType(false));
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
                if (depth + 1 > kMaxDepth) Fail("classes nested too deeply");
                return Reference(ReadClass(t, depth + 1));
            default:
                Fail("unexpected record type " + std::to_string(static_cast<int>(t)) +
                     " as a member value");
        }
    }

    Value NullRun(int64_t count, size_t& nulls) {
        if (count < 1) Fail("a run of nulls must cover at least one value");
        nulls = static_cast<size_t>(count - 1);
        return {};
    }

    static Value Reference(int32_t id) {
        Value v;
        v.kind = Value::Kind::Reference;
        v.id = id;
        return v;
    }

    Value ReadPrimitive(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = type;
        if (size_t n = FixedSize(type)) {
            v.bits = Fixed(n);
        } else if (type == PrimitiveType::Char) {
            v.bits = ReadUtf8Char();
        } else {
            Fail("primitive type " + std::to_string(static_cast<int>(type)) + " is not supported");
        }
        return v;
    }

    uint32_t ReadUtf8Char() {
        uint8_t lead = U8();
        int extra = -1;  // continuation bytes after the lead byte
        if (lead < 0x80)
            extra = 0;
        else if ((lead >> 5) == 0x6)
            extra = 1;
        else if ((lead >> 4) == 0xE)
            extra = 2;
        else if ((lead >> 3) == 0x1E)
            extra = 3;
        if (extra < 0) Fail("a char is not valid UTF-8");
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("a char is not valid UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }

    int32_t ReadString() {
        int32_t id = I32();
        StringObject s{LengthPrefixedString()};
        AddObject(id, std::move(s));
        return id;
    }

    void ReadArray() {
        int32_t id = I32();
        int32_t length = I32();
        if (length < 0) Fail("negative array length");
        ReadArrayItems(id, length, ReadPrimitiveType(false));
    }

    // The general array record. Other writers may store a plain one-dimensional array of
    // primitives this way; it then reads exactly like an ArraySinglePrimitive.
    void ReadBinaryArray() {
        int32_t id = I32();
        uint8_t shape = U8();
        int32_t rank = I32();
        if (shape != kSingleArray || rank != 1)
            Fail("only single-dimension arrays are supported (array type " + std::to_string(shape) +
                 ", rank " + std::to_string(rank) + ")");
        int32_t length = I32();
        if (length < 0) Fail("negative array length");
        if (U8() != static_cast<uint8_t>(BinaryType::Primitive))
            Fail("only arrays of primitives are supported");
        ReadArrayItems(id, length, ReadPrimitiveType(false));
    }

    void ReadArrayItems(int32_t id, int32_t length, PrimitiveType type) {
        PrimitiveArray array;
        array.type = type;
        size_t size = FixedSize(array.type);
        if (!size)
            Fail("arrays of primitive type " + std::to_string(static_cast<int>(array.type)) +
                 " are not supported");
        if (static_cast<size_t>(length) > Left() / size)
            Fail("array length " + std::to_string(length) + " exceeds the bytes left");
        size_t bytes = static_cast<size_t>(length) * size;
        array.data.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                          in_.begin() + static_cast<std::ptrdiff_t>(pos_ + bytes));
        pos_ += bytes;
        AddObject(id, std::move(array));
    }

    void AddObject(int32_t id, Object obj) {
        if (!doc_.objects.emplace(id, std::move(obj)).second)
            Fail("object id " + std::to_string(id) + " defined twice");
    }

    void Finish() {
        for (int32_t id : references_)
            if (!doc_.objects.count(id))
                Fail("a reference names object " + std::to_string(id) + ", which the stream lacks");
        if (!doc_.objects.count(doc_.rootId))
            Fail("the root object " + std::to_string(doc_.rootId) + " is not in the stream");
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    Document doc_;
    std::map<int32_t, size_t> layoutOfObject_;
    std::vector<int32_t> references_;
};

}  // namespace

size_t PrimitiveArray::size() const {
    size_t n = FixedSize(type);
    return n ? data.size() / n : 0;
}

uint64_t PrimitiveArray::At(size_t i) const {
    size_t n = FixedSize(type);
    uint64_t v = 0;
    for (size_t k = 0; k < n; ++k) v |= static_cast<uint64_t>(data.at(i * n + k)) << (8 * k);
    return v;
}

const Object* Document::Find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::optional<Document> Decode(std::span<const uint8_t> bytes, std::string* error) {
    try {
        return Decoder(bytes).Run();
    } catch (const Failure& f) {
        if (error) *error = "byte " + std::to_string(f.offset) + ": " + f.what;
        return std::nullopt;
    }
}

}  // namespace platform::nrbf
