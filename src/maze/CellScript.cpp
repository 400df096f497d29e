#include "maze/CellScript.h"

#include <string>

#include "maze/MazeGenerator.h"
#include "platform/Objects.h"

namespace game {
namespace {

using platform::Ref;
using platform::SceneObject;

// The template supplies every trap object; a missing one is skipped rather than dereferenced.
void SwitchOn(const Ref<SceneObject>& obj) {
    if (obj) obj->SetActive(true);
}
void Remove(const Ref<SceneObject>& obj) {
    if (obj) platform::Destroy(*obj);
}
void Turn(const Ref<SceneObject>& obj, float degrees) {
    if (obj) obj->transform().SetLocalRotationZ(obj->transform().localEulerAngles().z + degrees);
}

}  // namespace

void CellScript::OnCreate() {
    if (MazeGenerator* generator = MazeGenerator::FindInScene())
        generator->MazeGenerationFinished.AddListener(*this, [this] { CellWalls(); });
}

void CellScript::CellWalls() {
    using T = TrapType;
    // A spike is designed on the left wall pointing +x; these turns carry it to its wall.
    auto spike = [this](float turn) {
        SwitchOn(TrapQuad);
        SwitchOn(Spike);
        Turn(Spike, turn);
        Remove(Saw);
    };
    if (!hasTrap) {
        Remove(TrapQuad);
        Remove(Saw);
        Remove(Spike);
    } else {
        switch (Trap) {
            case T::SawHoriz:
                SwitchOn(TrapQuad);
                SwitchOn(Saw);
                if (Saw) Saw->transform().SetRotationZ(90);
                Remove(Spike);
                break;
            case T::SawVert:
                SwitchOn(TrapQuad);
                SwitchOn(Saw);
                Remove(Spike);
                break;
            case T::SpikeU:
                spike(-90);
                break;
            case T::SpikeR:
                spike(-180);
                break;
            case T::SpikeD:
                spike(-270);
                break;
            case T::SpikeL:
                spike(0);
                break;
            case T::Visual:
                SwitchOn(TrapQuad);
                Remove(Spike);
                Remove(Saw);
                break;
            default:
                Remove(TrapQuad);
                Remove(Saw);
                Remove(Spike);
                break;
        }
    }
    CellStart.Invoke();
}

void CellScript::OnBecameVisible() {
    for (auto& obj : CullObjects)
        if (obj) obj->SetActive(true);
}

void CellScript::OnBecameInvisible() {
    for (auto& obj : CullObjects)
        if (obj) obj->SetActive(false);
}

const char* TrapTypeName(CellScript::TrapType type) {
    using T = CellScript::TrapType;
    switch (type) {
        case T::SawHoriz:
            return "SawHoriz";
        case T::SawVert:
            return "SawVert";
        case T::SpikeU:
            return "SpikeU";
        case T::SpikeR:
            return "SpikeR";
        case T::SpikeD:
            return "SpikeD";
        case T::SpikeL:
            return "SpikeL";
        case T::Visual:
            return "Visual";
        case T::None:
            return "None";
    }
    return "TrapType(other)";
}

}  // namespace game
