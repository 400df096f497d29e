#pragma once
// A maze size choice for a menu: small, medium or large.
#include "platform/Component.h"

namespace game {

class MazeSize : public platform::Component {
public:
    int size = 22;

    void SizeLow() { size = 16; }
    void SizeMedium() { size = 22; }
    void SizeLarge() { size = 30; }
};

}  // namespace game
