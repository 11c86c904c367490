#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "app/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        dir_ = fs::temp_directory_path() / ("hemline-shot-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        World::Get().Reset();
        Screen::Reset();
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
        EXPECT_EQ(fs::exists(request.path), frame >= 3) << "frame " << frame << " at " << Time::unscaledTime();
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(request.path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    auto at = [&](int x, int y) { return data + (static_cast<size_t>(y) * w + x) * 4; };  // rows from the top
    EXPECT_EQ(at(45, 80)[1], 255);  // the box in the middle
    EXPECT_EQ(at(2, 2)[2], 255);    // sky in the corner
    EXPECT_EQ(at(2, 2)[1], 0);
    stbi_image_free(data);
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReportedWithItsName) {
    BuildScene();
    const std::string path = (dir_ / "missing" / "shot.png").string();
    std::string error;
    EXPECT_FALSE(TakeHeadlessScreenshot(path, 32, 32, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace hl
