#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/runtime/World.h"

namespace hl::content {
namespace {

TEST(ScenesTest, BootLeadsIntoTheRunStage) {
    World::Get().Reset();
    RegisterScenes();
    World::Get().LoadScene(kBootScene);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(World::Get().activeScene(), kBootScene);
    EXPECT_NE(World::Get().Find("Boot"), nullptr);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(World::Get().activeScene(), kRunScene);
    EXPECT_EQ(World::Get().Find("Boot"), nullptr) << "the boot object is not kept";
    World::Get().Reset();
}

}  // namespace
}  // namespace hl::content
