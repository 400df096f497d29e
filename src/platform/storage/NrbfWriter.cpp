#include <stdexcept>

#include "platform/storage/Nrbf.h"

namespace platform::nrbf {

void Writer::UInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::LengthPrefixedString(std::string_view s) {
    if (s.size() > 0x7FFFFFFFu) throw std::length_error("nrbf: string longer than 2^31 - 1 bytes");
    // Seven bits per byte, low bits first; the high bit says another byte follows.
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        Byte(n ? (b | 0x80) : b);
    } while (n);
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void Writer::SerializationHeader(int32_t rootId, int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);  // major version
    Int32(0);  // minor version
}

void Writer::BinaryLibrary(int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(libraryId);
    LengthPrefixedString(name);
}

void Writer::ClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout) {
    Record(layout.system ? RecordType::SystemClassWithMembersAndTypes
                         : RecordType::ClassWithMembersAndTypes);
    Int32(objectId);
    LengthPrefixedString(layout.name);
    Int32(static_cast<int32_t>(layout.members.size()));
    for (const Member& m : layout.members) LengthPrefixedString(m.name);
    for (const Member& m : layout.members) Byte(static_cast<uint8_t>(m.type.binaryType));
    for (const Member& m : layout.members) {
        switch (m.type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(m.type.primitive)); break;
            case BinaryType::SystemClass: LengthPrefixedString(m.type.className); break;
            case BinaryType::Class:
                LengthPrefixedString(m.type.className);
                Int32(m.type.libraryId);
                break;
            default: break;  // String, Object and the object arrays carry nothing more
        }
    }
    if (!layout.system) Int32(layout.libraryId);
}

void Writer::ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

void Writer::MemberReference(int32_t idRef) {
    Record(RecordType::MemberReference);
    Int32(idRef);
}

void Writer::ObjectNull() { Record(RecordType::ObjectNull); }

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace platform::nrbf
