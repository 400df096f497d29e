#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/Log.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void SortingLayers::SetOrder(std::vector<std::string> backToFront) {
    TheRenderWorld().sortingOrder = std::move(backToFront);
}

const std::vector<std::string>& SortingLayers::order() {
    return TheRenderWorld().sortingOrder;
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& list = order();
    auto at = [&](std::string_view n) {
        auto it = std::find(list.begin(), list.end(), n);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    if (int i = at(name); i >= 0) return i;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Warn("sorting layer '" + std::string(name) +
                  "' is not in the sorting layer list; "
                  "drawn as Default");
    return std::max(0, at("Default"));
}

}  // namespace platform
