#pragma once
// The .NET Remoting Binary Format (MS-NRBF), as far as a saved object graph of classes,
// strings and primitive arrays needs it: a record writer and a bounded, checking reader.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::nrbf {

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
    MethodCall = 21,
    MethodReturn = 22,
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
    Null = 17,
    String = 18,
};

/// The remoting type of one class member.
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  ///< Primitive and PrimitiveArray only
    std::string className;                           ///< SystemClass and Class only
    int32_t libraryId = 0;                           ///< Class only
};

struct Member {
    std::string name;
    MemberType type;
};

/// The shape of a class as its first record in the stream describes it.
struct ClassLayout {
    std::string name;
    std::vector<Member> members;
    int32_t libraryId = 0;  ///< 0 for system classes
    bool system = false;
};

/// Appends records to a byte buffer. The caller writes them in a legal order.
class Writer {
public:
    void SerializationHeader(int32_t rootId, int32_t headerId = -1);
    void BinaryLibrary(int32_t libraryId, std::string_view name);
    void ClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout);
    /// The head of an ArraySinglePrimitive; the caller then writes `length` untyped values.
    void ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type);
    void MemberReference(int32_t idRef);
    void ObjectNull();
    void MessageEnd();

    // Untyped primitive values, as class members and array items carry them.
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Byte(uint8_t v) { bytes_.push_back(v); }
    void Int32(int32_t v) { UInt32(static_cast<uint32_t>(v)); }
    void UInt32(uint32_t v);
    void LengthPrefixedString(std::string_view s);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void Record(RecordType t) { Byte(static_cast<uint8_t>(t)); }
    std::vector<uint8_t> bytes_;
};

/// A member's value after reading: nothing, a primitive, or the id of the object it names
/// (objects written in place are stored by id as well).
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  ///< Primitive
    /// Primitive: the value's little-endian bytes, zero-extended (a Char: its code point).
    uint64_t bits = 0;
    int32_t id = 0;  ///< Reference
};

struct ClassObject {
    size_t layout = 0;          ///< index into Document::layouts
    std::vector<Value> values;  ///< one per member, in layout order
};

/// A single-dimension array of a fixed-size primitive type, kept as its little-endian bytes.
struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Byte;
    std::vector<uint8_t> data;
    size_t size() const;
    uint64_t At(size_t i) const;
};

struct StringObject {
    std::string value;
};

using Object = std::variant<ClassObject, PrimitiveArray, StringObject>;

/// A whole decoded stream.
struct Document {
    int32_t rootId = 0;
    int32_t headerId = 0;
    std::map<int32_t, std::string> libraries;
    std::vector<ClassLayout> layouts;
    std::map<int32_t, Object> objects;

    const Object* Find(int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    const ClassLayout& LayoutOf(const ClassObject& c) const { return layouts[c.layout]; }
};

/// Decodes one stream: a header, then libraries, class records (with and without member
/// types given in place, and ones reusing earlier metadata), strings and primitive arrays
/// (ArraySinglePrimitive, or a BinaryArray of one dimension of primitives) in any legal
/// order, up to MessageEnd; bytes after it are ignored. Every reference must name an object of
/// the stream, and the header's root must exist. Records this game never needs (untyped class
/// records, object and string arrays, multi-dimensional, jagged or offset arrays, remoting
/// calls) are refused.
///
/// Safe on any input: reads stay within `bytes`, every count and length is checked against the
/// bytes left before anything is reserved, nesting is bounded. On failure returns nothing and
/// puts the reason, with its byte offset, in `error`.
std::optional<Document> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace platform::nrbf
