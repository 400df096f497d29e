#pragma once
#include <string>

#include "platform/Component.h"

namespace game {

/// Puts the mesh renderer of its object into the sorting layer named `sortingLayer`.
class ChangeSortingLayer : public platform::Component {
public:
    std::string sortingLayer = "Default";

    void OnCreate() override;
};

}  // namespace game
