/*
 * Exercises the props and cameras along the track one at a time, each in a small scene built by
 * the test. Objects are created and wired by hand inside a build scope, then the world is stepped
 * at a fixed 60 frames per second and the visible result is read back. Pickups, hazards and the
 * vibration binding are triggered by calling their methods directly, while the gate, the moving
 * path, the pinned camera and the billboard react to positions and time as frames pass. Most timed
 * checks follow a first single frame, so the durations after it count from a component that is
 * already running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Text.h"
#include "game/run/Dollar.h"
#include "game/run/Enemy.h"
#include "game/run/FashionDesigner.h"
#include "game/run/ForVibration.h"
#include "game/run/HideAfterPlayer.h"
#include "game/run/LockCameraX.h"
#include "game/run/LookAtCamera.h"
#include "game/run/MovePath.h"
#include "tests/support/FreshProcess.h"

using hl::GameObject;
using hl::World;

namespace {

// The same fixed step drives Frames and Seconds, so a duration always turns into the same number
// of frames.
constexpr float kDt = 1.0f / 60.0f;

class TrackPropsTest : public hl::test::FreshProcess {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kDt);
    }
    // Rounds to the nearest frame instead of truncating: 0.6 s is 36 frames, and a quotient a hair
    // below 36 must not become 35.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

    hl::MeshRenderer& Mesh(GameObject& object) {
        auto& r = object.AddComponent<hl::MeshRenderer>();
        r.mesh = hl::Primitives().AddBox(glm::vec3(0), glm::vec3(1)).BuildShared();
        // Two opaque materials give the mesh two slots, so the gate test can tell whether a fade
        // reaches every slot or only the first.
        r.SetSharedMaterials({hl::MakeMaterial("a", {1, 0, 0, 1}), hl::MakeMaterial("b", {0, 1, 0, 1})});
        return r;
    }
    // Builds one object that carries the component under test and the parts it acts on, and
    // connects them through its public pointers. Since the parts sit on the same object, a test
    // can also find them with GetComponent. The tag doubles as the object's name.
    template <class T> T& Pickup(const char* tag) {
        World::BuildScope scope;
        GameObject& object = GameObject::Create(tag);
        object.tag = tag;
        auto& pickup = object.AddComponent<T>();
        pickup.meshRenderer = &Mesh(object);
        auto& box = object.AddComponent<hl::BoxCollider>();
        box.isTrigger = true;
        pickup.boxCollider = &box;
        pickup.particleSystem = &object.AddComponent<hl::ParticleSystem>();
        return pickup;
    }
    // A hazard on a path from its obstacle's origin to a second marker at `to`.
    static MovePath& Path(const glm::vec3& to, bool oneWay) {
        World::BuildScope scope;
        GameObject& root = GameObject::Create("Obstacle");
        GameObject& a = GameObject::Create("A", &root.transform());
        GameObject& b = GameObject::Create("B", &root.transform());
        b.transform().SetLocalPosition(to);
        auto& mover = GameObject::Create("Hazard", &root.transform()).AddComponent<MovePath>();
        mover.oneWay = oneWay;
        // Order matters: the first marker is the start and the second is the target.
        mover.pathObjects = {&a, &b};
        return mover;
    }
};

TEST_F(TrackPropsTest, ANoteOrHazardHitBurstsHidesItsMeshAndSwitchesItsBoxOff) {
    Dollar& note = Pickup<Dollar>("Dollar");
    Enemy& hazard = Pickup<Enemy>("Enemy");
    Frames(1);
    EXPECT_EQ(hazard.value, 50);
    note.Hit();
    hazard.Hit();
    // Going through the common base lets one set of checks cover both types.
    for (hl::Component* c : {static_cast<hl::Component*>(&note), static_cast<hl::Component*>(&hazard)}) {
        const GameObject& o = c->gameObject();
        EXPECT_FALSE(o.GetComponent<hl::MeshRenderer>()->enabled());
        EXPECT_FALSE(o.GetComponent<hl::BoxCollider>()->enabled());
        EXPECT_TRUE(o.GetComponent<hl::ParticleSystem>()->isPlaying());
    }
}

// There is nothing to expect here: the objects have no mesh, box or particles, and the test passes
// if both hits return without using the missing parts.
TEST_F(TrackPropsTest, AHitWithoutItsPartsDoesNothing) {
    World::BuildScope scope;
    GameObject::Create("Bare").AddComponent<Dollar>().Hit();
    GameObject::Create("Bare").AddComponent<Enemy>().Hit();
}

TEST_F(TrackPropsTest, TheGateFadesOnceWhenTheRunnerIsAUnitPastItEvenIfPushedBack) {
    HideAfterPlayer* fader = nullptr;
    FashionDesigner* runner = nullptr;
    hl::MeshRenderer* door = nullptr;
    hl::MeshRenderer* prize = nullptr;
    hl::Text* label = nullptr;
    {
        World::BuildScope scope;
        GameObject& gate = GameObject::Create("Gate");
        gate.transform().SetPosition({0, 0, 10});
        fader = &gate.AddComponent<HideAfterPlayer>();
        door = &Mesh(GameObject::Create("Door", &gate.transform()));
        prize = &Mesh(GameObject::Create("Prize", &gate.transform()));
        label = &GameObject::Create("Label", &gate.transform()).AddComponent<hl::Text>();
        fader->door = door;
        fader->tagPrizeList = {prize};
        fader->txt = label;
        runner = &GameObject::Create("Runner").AddComponent<FashionDesigner>();
    }
    // Taken before the fade, so it still refers to the material the mesh was given, even if the
    // renderer switches to its own copies later.
    const hl::MaterialPtr shared = door->sharedMaterials()[0];
    // The gate stands at z = 10 and the comparison is strict: at 11 the distance is exactly 1 and
    // nothing happens, at 11.01 the fade starts.
    runner->transform().SetPosition({0, 0, 11});  // exactly 1 past: not yet
    Frames(2);
    EXPECT_FALSE(fader->notAgain);
    runner->transform().SetPosition({0, 0, 11.01f});
    Frames(1);
    EXPECT_TRUE(fader->notAgain);
    // The fade is over within 36 frames and stops at 0.2, so the gate stays faintly visible.
    Seconds(0.6f);
    for (hl::MeshRenderer* r : {door, prize})
        for (size_t slot = 0; slot < 2; ++slot) EXPECT_FLOAT_EQ(r->material(slot)->color.a, 0.2f);
    EXPECT_FLOAT_EQ(label->color.a, 0.2f);
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f);  // its own copies fade, not the shared material

    // Restoring the label by hand makes a repeated fade visible; left at 0.2, it would look the
    // same with or without one.
    label->color.a = 1.0f;
    runner->transform().SetPosition({0, 0, 5});  // pushed back behind it
    Frames(2);
    runner->transform().SetPosition({0, 0, 20});
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);  // no second fade
}

TEST_F(TrackPropsTest, APathSwingsBetweenItsStartAndTheSecondMarkerEveryTwoSeconds) {
    MovePath* mover = &Path({2, 0, 0}, false);
    const auto x = [&] { return mover->transform().localPosition().x; };
    // The first frame lets the mover fill its path from the markers before the timing starts.
    Frames(1);
    EXPECT_EQ(mover->path[1], glm::vec3(2, 0, 0));
    // One leg takes a second: out to x = 2, back to 0 after two, and halfway out again at 2.5. The
    // last check has a wider tolerance because the hazard moves fastest in the middle of an eased
    // leg.
    Seconds(1.0f);
    EXPECT_NEAR(x(), 2.0f, 0.02f);
    Seconds(1.0f);
    EXPECT_NEAR(x(), 0.0f, 0.02f);
    Seconds(0.5f);
    EXPECT_NEAR(x(), 1.0f, 0.05f);  // the eased middle of the way out again
}

TEST_F(TrackPropsTest, AOneWayPathRestartsFromItsStart) {
    MovePath* mover = &Path({0, 0, 3}, true);
    Frames(1);
    Seconds(0.9f);
    EXPECT_GT(mover->transform().localPosition().z, 2.5f);
    // This is 1.1 s in, so a one-way path has jumped back and covered only a tenth of its second
    // leg. A swinging path would still be close to z = 3 here.
    Seconds(0.2f);
    EXPECT_LT(mover->transform().localPosition().z, 0.5f);
}

TEST_F(TrackPropsTest, APathWithoutItsTargetStaysPut) {
    MovePath* mover = nullptr;
    {
        World::BuildScope scope;
        GameObject& a = GameObject::Create("A");
        mover = &GameObject::Create("Hazard").AddComponent<MovePath>();
        mover->transform().SetLocalPosition({1, 2, 3});
        // With only the start marker there is no leg to travel. The hazard must keep its own (1,
        // 2, 3) and not jump to the marker at the origin.
        mover->pathObjects = {&a};
    }
    Seconds(1.0f);
    EXPECT_EQ(mover->transform().localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TrackPropsTest, TheLockedCameraKeepsItsXWhateverTheRunnersAndItsAimIsUntouched) {
    GameObject* target = nullptr;
    hl::Camera* camera = nullptr;
    hl::VirtualCamera* view = nullptr;
    LockCameraX* lock = nullptr;
    {
        World::BuildScope scope;
        GameObject& main = GameObject::Create("Main Camera");
        main.tag = hl::Camera::kMainCameraTag;
        camera = &main.AddComponent<hl::Camera>();
        main.AddComponent<hl::CameraBrain>();
        target = &GameObject::Create("Runner");
        GameObject& viewObject = GameObject::Create("Follow");
        view = &viewObject.AddComponent<hl::VirtualCamera>();
        view->follow = target;
        // With no sideways offset the camera would take the runner's x, such as -1.7, if it were
        // not pinned. Its z is 10 - 6 = 4.
        view->followOffset = {0, 4, -6};
        view->lookAt = target;
        lock = &viewObject.AddComponent<LockCameraX>();
        lock->m_XPosition = 0.25f;
    }
    for (float x : {-1.7f, 0.0f, 1.7f}) {
        SCOPED_TRACE(x);
        target->transform().SetPosition({x, 0, 10});
        Frames(1);
        // The checks read the main camera, not the virtual one, so the pinned x has to survive the
        // hand-over between them within a single frame.
        EXPECT_FLOAT_EQ(camera->transform().position().x, 0.25f);
        EXPECT_FLOAT_EQ(camera->transform().position().z, 4.0f);
        // The aim still follows her: the view points at her from the pinned place.
        const glm::vec3 toHer = glm::normalize(target->transform().position() - camera->transform().position());
        EXPECT_NEAR(glm::dot(camera->transform().forward(), toHer), 1.0f, 1e-4f);
    }
}

TEST_F(TrackPropsTest, ABillboardTurnsItsForwardAxisToTheMainCamera) {
    LookAtCamera* board = nullptr;
    GameObject* cameraObject = nullptr;
    {
        World::BuildScope scope;
        cameraObject = &GameObject::Create("Main Camera");
        cameraObject->tag = hl::Camera::kMainCameraTag;
        cameraObject->AddComponent<hl::Camera>();
        board = &GameObject::Create("Note").AddComponent<LookAtCamera>();
        board->transform().SetPosition({0, 0, 10});
    }
    // From the board at z = 10 the first place lies along -z and the second along +x. Both are
    // level with the board, so its up axis has to stay vertical.
    for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 10)}) {
        cameraObject->transform().SetPosition(at);
        Frames(1);
        const glm::vec3 toCamera = glm::normalize(at - board->transform().position());
        EXPECT_NEAR(glm::dot(board->transform().forward(), toCamera), 1.0f, 1e-5f);
        EXPECT_NEAR(board->transform().up().y, 1.0f, 1e-5f);
    }
}

TEST_F(TrackPropsTest, AVibrationBindingPulsesOnlyWhileAllowed) {
    // Created before the first call, so a pulse sent while the binding is still inactive would
    // also land in the list and break the comparison.
    hl::HapticRecorder pulses;
    World::BuildScope scope;
    auto& vibration = GameObject::Create("Binding").AddComponent<ForVibration>();
    vibration.PlayVibrate();
    vibration.isActive = true;
    vibration.PlayVibrate();
    EXPECT_EQ(pulses.pulses(), std::vector<hl::HapticKind>{hl::HapticKind::RigidImpact});
}

}  // namespace
