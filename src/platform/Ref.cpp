#include "platform/Ref.h"

#include <cstdlib>
#include <new>

namespace platform::detail {
namespace {
uint32_t* Grown(uint32_t* block, uint32_t& capacity) {
    const uint32_t more = capacity == 0 ? 4096 : capacity * 2;
    auto* grown = static_cast<uint32_t*>(std::realloc(block, sizeof(uint32_t) * more));
    if (!grown) throw std::bad_alloc();
    capacity = more;
    return grown;
}
}  // namespace

void LifeTable::GrowCounts() {
    counts = Grown(counts, capacity);
}

void LifeTable::GrowFree() {
    free = Grown(free, freeCapacity);
}

}  // namespace platform::detail
