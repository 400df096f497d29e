// Feeds arbitrary bytes to the save-file reader. Beyond not crashing, reading past the end or
// allocating wildly (the sanitizers and -malloc_limit_mb catch those), a record it accepts
// must survive being written again and read back unchanged.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/storage/Nrbf.h"
#include "profile/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    platform::nrbf::Decode(bytes);
    auto record = game::DecodePlayerData(bytes);
    if (!record) return 0;
    auto again = game::DecodePlayerData(game::EncodePlayerData(*record));
    if (!again || !(*again == *record)) {
        std::fprintf(stderr, "a record read from the input does not survive a round trip\n");
        std::abort();
    }
    return 0;
}
