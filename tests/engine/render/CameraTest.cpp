/*
 * Checks the camera's conversions between screen, viewport and world space, and how Camera::main()
 * chooses a camera. The conversions rest on the screen size set in SetUp(), so the pixel values in
 * the tests hold for 1080 by 1920 only.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

class CameraTest : public test::FreshProcess {
protected:
    void SetUp() override {
        // The base class sets up first, so the screen size is applied on top of its fresh state.
        FreshProcess::SetUp();
        Screen::SetSize(1080, 1920);
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        // Clears the camera left by the previous pass.
        World::Get().Reset();
        GameObject& go = GameObject::Create("Cam");
        go.transform().SetPosition({1, 5, -8});
        go.transform().SetEulerAngles({25, 10, 0});
        auto& cam = go.AddComponent<Camera>();
        cam.orthographic = ortho;
        const glm::vec3 world(2, 0.5f, 3);
        const glm::vec3 screen = cam.WorldToScreenPoint(world);
        // The z of the screen point carries the depth, which is what lets the same world point be
        // recovered.
        const glm::vec3 back = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);

        // The ray through that pixel passes through the point.
        const ScreenRay ray = cam.ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // This is a distance along the ray only because the direction has unit length, as checked
        // above.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 1e-3f);

        // 540 / 1080 is 0.5 and 480 / 1920 is 0.25; z passes through unchanged.
        const glm::vec3 viewport = cam.ScreenToViewportPoint(glm::vec3(540, 480, 7));
        EXPECT_FLOAT_EQ(viewport.x, 0.5f);
        EXPECT_FLOAT_EQ(viewport.y, 0.25f);
        EXPECT_FLOAT_EQ(viewport.z, 7.0f);
    }
}

TEST_F(CameraTest, CentreOfTheScreenIsStraightAhead) {
    GameObject& go = GameObject::Create("Cam");
    go.transform().SetPosition({0, 2, 0});
    auto& cam = go.AddComponent<Camera>();
    const glm::vec3 p = cam.ScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(glm::distance(p, glm::vec3(0, 2, 10)), 0.0f, 1e-4f);
    // The top edge is half the field of view up.
    const glm::vec3 top = cam.ScreenToWorldPoint({540, 1920, 10});
    // The expected half angle is 30°, so at depth 10 the top edge is about 5.77 above the camera.
    // Screen y therefore grows upwards.
    EXPECT_NEAR(top.y - 2.0f, 10.0f * std::tan(glm::radians(30.0f)), 1e-3f);
    const glm::vec3 ahead = cam.WorldToScreenPoint({0, 2, 4});
    EXPECT_NEAR(ahead.z, 4.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& first = GameObject::Create("A").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    GameObject& tagged = GameObject::Create("B");
    tagged.tag = "MainCamera";
    auto& second = tagged.AddComponent<Camera>();
    // The tag outweighs creation order: this camera was made second.
    EXPECT_EQ(Camera::main(), &second);
    // A disabled camera is passed over even though its object keeps the tag.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
}

}  // namespace
}  // namespace hl
