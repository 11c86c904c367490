#include <gtest/gtest.h>

#include <vector>

#include "content/PropMeshes.h"
#include "content/RunEnvironment.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl::content {
namespace {

struct View {
    glm::vec3 eye, target;
};

class RunEnvironmentTest : public test::OffscreenTest {
protected:
    // The floor `name` is cut where what stands on it hides it: from each view, drawn by `cam`,
    // the frame is the one a full slab over the floor's bounds gives, and the cut floor is
    // still a closed solid (its underside skipped, not drawn and hidden).
    void ExpectLooksLikeAFullSlab(Camera& cam, const char* name, const std::vector<View>& views) {
        GameObject* object = World::Get().Find(name);
        ASSERT_NE(object, nullptr) << name;
        auto* floor = object->GetComponent<MeshRenderer>();
        const MeshPtr cut = floor->mesh;
        EXPECT_TRUE(IsClosedOutward(*cut)) << name;
        const auto [lo, hi] = cut->Bounds();
        const MeshPtr full = Primitives().AddBox((lo + hi) * 0.5f, hi - lo).BuildShared();
        for (const View& view : views) {
            cam.transform().SetPosition(view.eye);
            cam.transform().LookAt(view.target);
            floor->mesh = cut;
            Render();
            const std::vector<uint8_t> withCut = pixels();
            floor->mesh = full;
            Render();
            floor->mesh = cut;
            int differing = 0;
            for (size_t i = 0; i < withCut.size(); ++i) differing += withCut[i] != pixels()[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << name << " seen from " << view.eye.x << "," << view.eye.y << "," << view.eye.z;
        }
    }
};

void PlaceProp(const PropLook& look, const glm::vec3& at) {
    auto& r = GameObject::Create("Prop").AddComponent<MeshRenderer>();
    r.transform().SetPosition(at);
    r.mesh = look.mesh;
    r.SetSharedMaterials(look.materials);
}

TEST_F(RunEnvironmentTest, TrackRunsUpTheScreenUnderTheSky) {
    // The fixed sample points below, such as (135, 475) near the top centre, hold only for a 270 x
    // 480 surface.
    surface()->Resize(270, 480);
    BuildRunEnvironment();
    Camera& cam = BuildMainCamera();
    PlaceProp(MoneyNoteLook(), {0, 0, 6});
    PlaceProp(GateFrameLook(), {-1.1f, 0, 12});
    Render();
    const glm::ivec4 sky = Pixel(135, 475);
    EXPECT_TRUE(test::Near(sky, {158, 209, 250}, 3)) << test::Str(sky);
    // The catwalk below the centre of the screen, pink (red above blue above green).
    const glm::ivec4 track = Pixel(glm::vec2(cam.WorldToScreenPoint({0.8f, 0, 2})));
    EXPECT_GT(track.r, track.b);
    EXPECT_GT(track.b, track.g);
    // The note stands where the camera projects it, in its green.
    const glm::ivec4 note = Pixel(glm::vec2(cam.WorldToScreenPoint({0.2f, 0.35f, 6})));
    EXPECT_GT(note.g, note.r + 40) << test::Str(note);
    // Scenery on both sides: the screen's left and right edges are not track pink.
    int differentColours = 0;
    // With -1 as the start, the first sample counts as a change once any channel reaches 12.
    // Passing then still takes four real changes among the 60 samples of column x = 4.
    glm::ivec4 previous(-1);
    for (int y = 0; y < 480; y += 8) {
        const glm::ivec4 p = Pixel(4, y);
        differentColours += glm::any(glm::greaterThan(glm::abs(p - previous), glm::ivec4(12))) ? 1 : 0;
        previous = p;
    }
    EXPECT_GT(differentColours, 4);
}

// The plaza is cut away under the catwalk, where no view of the run can see it: from every
// view the run takes (behind the runner at both ends of her steering, her face at the start,
// the arch's door) the scenery looks the same as over the full slab the plaza was, and the
// cut plaza is still a closed solid, so its underside is skipped, not drawn and hidden.
TEST_F(RunEnvironmentTest, ThePlazaShowsNothingUnderTheCatwalk) {
    surface()->Resize(270, 480);
    RunEnvironmentLayout layout;
    BuildRunEnvironment(layout);
    Camera& cam = BuildMainCamera();
    const float end = layout.trackLength;
    const std::vector<View> views = {
        {{0, 4.6f, -5.8f}, {0, 0.4f, 4.5f}},                 // behind the runner at the start
        {{1.7f, 4.6f, 54.2f}, {1.7f, 0.4f, 64.5f}},          // mid-track, steered right
        {{-1.7f, 4.6f, end - 20}, {-1.7f, 0.4f, end - 10}},  // near the end, steered left
        {{0.4f, 1.1f, 2.4f}, {0, 0.9f, 0}},                  // her face at the start, the plaza behind her
        {{0, 3.8f, end - 9}, {0, 1.6f, end + 4}},            // the arch's door
    };
    ExpectLooksLikeAFullSlab(cam, "Plaza", views);

    // With the catwalk hidden, the sky shows where it lay: nothing of the plaza runs under it.
    cam.transform().SetPosition(views[0].eye);
    cam.transform().LookAt(views[0].target);
    World::Get().Find("Track")->SetActive(false);
    Render();
    const glm::ivec4 underTrack = Pixel(glm::vec2(cam.WorldToScreenPoint({0.5f, 0, 8})));
    EXPECT_TRUE(test::Near(underTrack, {158, 209, 250}, 3)) << test::Str(underTrack);
}

}  // namespace
}  // namespace hl::content

#include "content/StageRooms.h"

namespace hl::content {
namespace {

TEST_F(RunEnvironmentTest, StageRoomsFillTheViewOfTheirCameras) {
    struct Room {
        GameObject& (*build)();
        glm::vec3 eye, target;
    } rooms[] = {{BuildDressingRoom, {0, 2.5f, -6}, {0, 1.2f, 3}}, {BuildRunway, {0, 4, -4}, {0, 0.4f, 14}}};
    for (const Room& room : rooms) {
        World::Get().Reset();
        room.build();
        GameObject& camGo = GameObject::Create("Main Camera");
        camGo.transform().SetPosition(room.eye);
        camGo.transform().LookAt(room.target);
        auto& cam = camGo.AddComponent<Camera>();
        // Black stands for whatever no geometry covers, so dark surfaces in a room would count as
        // empty too.
        cam.backgroundColor = glm::vec4(0, 0, 0, 1);
        Render();
        int background = 0;
        for (int y = 0; y < kHeight; y += 4)
            for (int x = 0; x < kWidth; x += 4) background += test::Near(Pixel(x, y), {0, 0, 0}, 2) ? 1 : 0;
        // The limit is a tenth of the sampled grid. The subtraction gives the room's index, which
        // works only while room is a reference into the array.
        EXPECT_LT(background, (kWidth / 4) * (kHeight / 4) / 10) << "mostly empty view of room " << (&room - rooms);
    }
}

// The hall's floor is cut away under the catwalk standing on it: the show's view down the
// catwalk, the jury's view back along it and a view low over the audience see what they saw.
TEST_F(RunEnvironmentTest, TheRunwayHallShowsNothingUnderTheCatwalk) {
    surface()->Resize(270, 480);
    BuildRunway();
    GameObject& camGo = GameObject::Create("Main Camera");
    auto& cam = camGo.AddComponent<Camera>();
    cam.backgroundColor = glm::vec4(0, 0, 0, 1);
    ExpectLooksLikeAFullSlab(cam, "Hall",
                             {{{0, 3.0f, -3.5f}, {0, 1.3f, 9.0f}},
                              {{0, 2.0f, 22.9f}, {0, 1.45f, 27.5f}},
                              {{0, 2.6f, 30.0f}, {0, 0.4f, 6.0f}},
                              {{-6.0f, 0.8f, 2.0f}, {1.0f, 0.2f, 14.0f}}});
}

}  // namespace
}  // namespace hl::content
