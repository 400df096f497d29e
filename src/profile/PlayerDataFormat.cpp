// The PlayerData record in MS-NRBF. Kept apart from PlayerData.cpp so that the save-file
// fuzzer links the format alone, without the engine.
#include <variant>

#include "platform/storage/Nrbf.h"
#include "profile/PlayerData.h"

namespace game {
namespace nrbf = platform::nrbf;
namespace {

constexpr int32_t kRecordId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;

nrbf::ClassLayout Layout() {
    using nrbf::BinaryType;
    using nrbf::PrimitiveType;
    nrbf::ClassLayout layout;
    layout.name = "PlayerData";
    layout.libraryId = kLibraryId;
    layout.members = {
        {"Money", {BinaryType::Primitive, PrimitiveType::UInt32, {}, 0}},
        {"Character", {BinaryType::Primitive, PrimitiveType::UInt32, {}, 0}},
        {"UnlockedCharacters", {BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, 0}},
    };
    return layout;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

/// Index of the member called `name`, or -1.
int MemberIndex(const nrbf::ClassLayout& layout, std::string_view name) {
    for (size_t i = 0; i < layout.members.size(); ++i)
        if (layout.members[i].name == name) return static_cast<int>(i);
    return -1;
}

bool ReadCount(const nrbf::Document& doc, const nrbf::ClassObject& obj, const char* name,
               uint32_t& out, std::string* error) {
    const nrbf::ClassLayout& layout = doc.LayoutOf(obj);
    int i = MemberIndex(layout, name);
    if (i < 0) return Fail(error, std::string("PlayerData has no member ") + name);
    const nrbf::MemberType& type = layout.members[i].type;
    if (type.binaryType != nrbf::BinaryType::Primitive ||
        type.primitive != nrbf::PrimitiveType::UInt32)
        return Fail(error, std::string("PlayerData.") + name + " is not an unsigned 32-bit number");
    out = static_cast<uint32_t>(obj.values[i].bits);
    return true;
}

bool ReadFlags(const nrbf::Document& doc, const nrbf::ClassObject& obj, std::vector<bool>& out,
               std::string* error) {
    const nrbf::ClassLayout& layout = doc.LayoutOf(obj);
    int i = MemberIndex(layout, "UnlockedCharacters");
    if (i < 0) return Fail(error, "PlayerData has no member UnlockedCharacters");
    const nrbf::MemberType& type = layout.members[i].type;
    if (type.binaryType != nrbf::BinaryType::PrimitiveArray ||
        type.primitive != nrbf::PrimitiveType::Boolean)
        return Fail(error, "PlayerData.UnlockedCharacters is not an array of booleans");
    const nrbf::Value& v = obj.values[i];
    out.clear();
    if (v.kind == nrbf::Value::Kind::Null) return true;
    const auto* array = v.kind == nrbf::Value::Kind::Reference
                            ? std::get_if<nrbf::PrimitiveArray>(doc.Find(v.id))
                            : nullptr;
    if (!array || array->type != nrbf::PrimitiveType::Boolean)
        return Fail(error, "PlayerData.UnlockedCharacters does not name an array of booleans");
    out.resize(array->size());
    for (size_t k = 0; k < array->size(); ++k) out[k] = array->At(k) != 0;
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePlayerData(const PlayerData& data) {
    nrbf::Writer w;
    w.SerializationHeader(kRecordId);
    w.BinaryLibrary(kLibraryId, kPlayerDataLibrary);
    w.ClassWithMembersAndTypes(kRecordId, Layout());
    w.UInt32(data.Money);
    w.UInt32(data.Character);
    w.MemberReference(kArrayId);
    w.ArraySinglePrimitive(kArrayId, static_cast<int32_t>(data.UnlockedCharacters.size()),
                           nrbf::PrimitiveType::Boolean);
    for (bool flag : data.UnlockedCharacters) w.Boolean(flag);
    w.MessageEnd();
    return w.bytes();
}

std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes, std::string* error) {
    std::optional<nrbf::Document> doc = nrbf::Decode(bytes, error);
    if (!doc) return std::nullopt;
    const auto* root = std::get_if<nrbf::ClassObject>(doc->Root());
    if (!root || doc->LayoutOf(*root).name != "PlayerData") {
        Fail(error, "the stream's root object is not a PlayerData");
        return std::nullopt;
    }
    PlayerData out;
    if (!ReadCount(*doc, *root, "Money", out.Money, error) ||
        !ReadCount(*doc, *root, "Character", out.Character, error) ||
        !ReadFlags(*doc, *root, out.UnlockedCharacters, error))
        return std::nullopt;
    return out;
}

}  // namespace game
