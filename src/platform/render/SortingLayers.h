#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The named sorting layers, back to front. The order comes from the "sortingLayers" list of
/// assets/content/platform.json; a name missing from it sorts as "Default" (logged once).
class SortingLayers {
public:
    static void SetOrder(std::vector<std::string> backToFront);
    static const std::vector<std::string>& order();
    /// Position of `name` in the order; unknown names get the position of "Default".
    static int IndexOf(std::string_view name);
};

}  // namespace platform
