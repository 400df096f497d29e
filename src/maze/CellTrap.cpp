#include "maze/CellTrap.h"

#include "maze/CellScript.h"
#include "platform/Random.h"

namespace game {

void CellTrap::MazeBuilded() {
    platform::SceneObject& self = sceneObject();
    for (size_t i = 0; i < self.children().size(); ++i) self.children()[i]->SetActive(true);

    platform::Transform& t = transform();
    // The left wall is the one it was designed against: it keeps its rotation there.
    if (!cell->left) {
        if (cell->up)
            t.SetRotationZ(270);
        else if (cell->right)
            t.SetRotationZ(180);
        else if (cell->down)
            t.SetRotationZ(90);
        else
            self.SetActive(false);
    }
    if (platform::Random::Value() < 0.9f) self.SetActive(false);
}

}  // namespace game
