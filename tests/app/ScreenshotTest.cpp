/*
 * Renders a small known scene without a display and checks the PNG that results. One test steps
 * the world frame by frame and offers each finished frame to the screenshot object, which must
 * write its file once the requested time is reached; the other takes a shot directly and looks at
 * the error. Files go to a directory that each test creates and removes itself.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/PngFile.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // The process id and the test name together keep test processes that run side by side out
        // of each other's files.
        dir_ = fs::temp_directory_path() / ("hemline-shot-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        FreshProcess::TearDown();
        fs::remove_all(dir_);
    }
    // A camera looking at a green box that fills the middle of the frame, over a blue sky.
    void BuildScene() {
        GameObject& camGo = GameObject::Create("Main Camera");
        camGo.transform().SetPosition({0, 0, -5});
        camGo.AddComponent<Camera>().backgroundColor = glm::vec4(0, 0, 1, 1);
        auto& r = GameObject::Create("Box").AddComponent<MeshRenderer>();
        r.mesh = Primitives().AddBox(glm::vec3(0), glm::vec3(1)).BuildShared();
        r.SetSharedMaterials({MakeMaterial("green", {0, 1, 0, 1}, false)});
    }
    fs::path dir_;
};

TEST_F(ScreenshotTest, WritesTheFrameAtTheRequestedTimeAndGoesOn) {
    BuildScene();
    HeadlessScreenshot::Request request;
    request.path = (dir_ / "shot.png").string();
    request.at = 0.05f;
    request.width = 90;
    request.height = 160;
    std::string error;
    auto shot = HeadlessScreenshot::Create(request, &error);
    ASSERT_NE(shot, nullptr) << error;
    for (int frame = 1; frame <= 6; ++frame) {
        World::Get().Step(1.0f / 60.0f);
        ASSERT_TRUE(shot->AfterFrame(&error)) << error;
        // Steps of 1/60 s give about 0.017, 0.033 and 0.05 s, so the file must be absent after
        // frames 1 and 2 and present from frame 3. The remaining frames check that AfterFrame
        // keeps succeeding once the shot is taken.
        EXPECT_EQ(fs::exists(request.path), frame >= 3) << "frame " << frame << " at " << Time::unscaledTime();
    }
    const test::PngFile png = test::PngFile::Load(request.path);
    EXPECT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    EXPECT_EQ(png.At(45, 80).g, 255);  // the box in the middle
    EXPECT_EQ(png.At(2, 2).b, 255);    // sky in the corner
    EXPECT_EQ(png.At(2, 2).g, 0);
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReportedWithItsName) {
    BuildScene();
    // The "missing" folder is never created, so the write has to fail.
    const std::string path = (dir_ / "missing" / "shot.png").string();
    std::string error;
    EXPECT_FALSE(TakeHeadlessScreenshot(path, 32, 32, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace hl
