#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"

namespace game {

/// The shop's item strip: carries the character number a choice is about and announces it.
class Content : public platform::Component {
public:
    /// Scene-wired to SkinContent::SetPlayer, which makes `contentNum` the chosen character.
    platform::Event<> SetEvent;

    uint32_t contentNum() const { return contentNum_; }
    /// Stores `num` and invokes SetEvent.
    void Set(uint32_t num);

private:
    uint32_t contentNum_ = 0;
};

}  // namespace game
