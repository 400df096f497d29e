#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}

namespace game {

/// A whole-second countdown on the label of its object: Seconds, Seconds - 1, ... 0, each
/// shown for one second of scaled time, then OnCounterComplete.
class Counter : public platform::Component {
public:
    int32_t Seconds = 5;
    platform::Event<> OnCounterComplete;
    platform::Ref<platform::Text> text;

    void OnCreate() override;

private:
    platform::Routine CountDown();
};

}  // namespace game
