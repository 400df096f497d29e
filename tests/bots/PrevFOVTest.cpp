// Copies of a live mesh left behind every few physics steps.
#include <memory>

#include "EngineFixture.h"
#include "bots/PrevFOV.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using game::PrevFOV;
using testing_support::EngineTest;

namespace {

// Drives a component that leaves copies of another object's mesh under itself after a set number
// of physics steps. MakeTrail() wires the source, the trail and the template for the copies.
// PhysicsSteps() advances frames exactly one fixed step long, so that frames and physics steps can
// be counted as one. SourceMesh() returns a reference, which lets a test swap the source's mesh
// between copies.
class PrevFOVTest : public EngineTest {
protected:
    PrevFOV& MakeTrail(int itersPerMesh) {
        auto& source = SceneObject::Create("View");
        source.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>();
        auto& trail = SceneObject::Create("Trail");
        trail.transform().SetLocalPosition({2, 3, 0});
        auto& prev = trail.AddComponent<PrevFOV>();
        prev.itersPerMesh = itersPerMesh;
        prev.meshSource = source;
        // The template's filter has no mesh, so whatever CopyMesh() finds was put there by the
        // component.
        prev.emptyMeshTemplate = Template("Copy", [](SceneObject& root) {
            root.AddComponent<MeshFilter>();
            root.AddComponent<MeshRenderer>();
        });
        return prev;
    }
    void PhysicsSteps(int n) { engine.StepFrames(n, Time::fixedDeltaTime()); }
    static std::shared_ptr<Mesh>& SourceMesh(PrevFOV& p) {
        return p.meshSource->GetComponent<MeshFilter>()->mesh;
    }
    static std::shared_ptr<Mesh> CopyMesh(PrevFOV& p, int i) {
        return p.sceneObject().children()[i]->GetComponent<MeshFilter>()->mesh;
    }
};

}  // namespace

TEST_F(PrevFOVTest, EveryTenthStep_AChildHoldingTheSourcesCurrentMesh) {
    PrevFOV& prev = MakeTrail(10);
    const std::shared_ptr<Mesh> first = SourceMesh(prev);
    // Nine steps and then one pin the boundary: the counter reaches 9 with no copy, and the tenth
    // step makes one and sets it back to 0.
    PhysicsSteps(9);
    EXPECT_TRUE(prev.sceneObject().children().empty());
    EXPECT_EQ(prev.iters, 9);
    PhysicsSteps(1);
    ASSERT_EQ(prev.sceneObject().children().size(), 1u);
    EXPECT_EQ(prev.iters, 0);
    EXPECT_EQ(CopyMesh(prev, 0), first) << "shared, not duplicated";
    const Vec3 at = prev.sceneObject().children()[0]->transform().position();
    EXPECT_EQ(at, Vec3(2, 3, 0)) << "at its holder";

    // This replaces the source's pointer, not the mesh it pointed to, so the first copy must still
    // hold the old mesh.
    SourceMesh(prev) = std::make_shared<Mesh>();  // a re-enabled cone brings a fresh mesh
    PhysicsSteps(10);
    ASSERT_EQ(prev.sceneObject().children().size(), 2u);
    EXPECT_EQ(CopyMesh(prev, 0), first);
    EXPECT_EQ(CopyMesh(prev, 1), SourceMesh(prev));
}

TEST_F(PrevFOVTest, ZeroOrFewerStepsPerMesh_NeverACopy) {
    // A negative count needs its own check, since in C++ 10 % -10 is 0 and a bare remainder test
    // would make copies; with 0 it would divide by zero.
    for (int iters : {0, -1, -10}) {
        PrevFOV& prev = MakeTrail(iters);
        PhysicsSteps(30);
        EXPECT_TRUE(prev.sceneObject().children().empty()) << iters;
    }
}
