#pragma once
// Shows the zone's remaining countdown as minutes and seconds; red once it reaches zero.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class RedSquareTimer : public platform::Component {
public:
    platform::Ref<platform::Text> Text;
    /// The whole seconds last shown; the death overlay offers a revive only while it is not 0.
    int time = 0;

    /// Shows `seconds` as MM:SS (minutes unpadded from 10 on). The label only changes when the
    /// whole seconds do; at 0 it turns red.
    void SetTime(float seconds);

    /// "MM:SS" for `seconds`, as SetTime writes it.
    static std::string Format(float seconds);
};

}  // namespace game
