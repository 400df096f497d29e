#include "platform/render/ShapeTable.h"

#include <algorithm>
#include <functional>

namespace platform {

ShapeTable& ShapeTable::Get() {
    static auto* table = new ShapeTable();  // never destroyed: see the class comment
    return *table;
}

ShapeTable::Slot& ShapeTable::Acquire() {
    if (free_.empty()) {
        if (used_ == kBlock * blocks_.size()) blocks_.push_back(std::make_unique<Slot[]>(kBlock));
        Slot& slot = blocks_[used_ / kBlock][used_ % kBlock];
        ++used_;
        return slot;
    }
    std::pop_heap(free_.begin(), free_.end(), std::greater<>());
    Slot* slot = free_.back();
    free_.pop_back();
    return *slot;
}

void ShapeTable::Release(Slot& slot) {
    slot = Slot{};
    free_.push_back(&slot);
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

}  // namespace platform
