/*
 * Steps the registered boot scene twice in a fresh process: it is still active after the first
 * frame, and after the second the run scene has replaced it and the boot object is gone.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/runtime/World.h"
#include "game/core/Vocabulary.h"
#include "tests/support/FreshProcess.h"

namespace hl::content {
namespace {

class ScenesTest : public hl::test::FreshProcess {};

TEST_F(ScenesTest, BootLeadsIntoTheRunStage) {
    RegisterScenes();
    World::Get().LoadScene(scenes::kBoot);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(World::Get().activeScene(), scenes::kBoot);
    EXPECT_NE(World::Get().Find("Boot"), nullptr);
    World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(World::Get().activeScene(), scenes::kRun);
    EXPECT_EQ(World::Get().Find("Boot"), nullptr) << "the boot object is not kept";
}

}  // namespace
}  // namespace hl::content
