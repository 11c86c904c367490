/*
 * Runs UI and material tweens by stepping the world and checks that they land exactly on their
 * targets. The tween calls only start the motion; the values change as time advances. Material
 * fades must also leave materials shared with other renderers alone.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

class UiTweensTest : public test::FreshProcess {
protected:
    // Advances in steps of 0.05 seconds until the time is covered. Rounding in the float sum may
    // add a step, so the tests run well past a tween's duration before checking its end.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) World::Get().Step(0.05f);
    }
};

TEST_F(UiTweensTest, FadesAndSlidesEndExactly) {
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    GameObject& go = GameObject::Create("doneBtn", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    auto& group = go.AddComponent<CanvasGroup>();
    auto& image = go.AddComponent<Image>();
    rt.SetAnchoredPosition({-300, 40});
    tween::Fade(group, 0.0f, 0.3f);
    tween::Fade(image, 0.25f, 0.3f);
    tween::FillAmount(image, 0.5f, 0.3f);
    tween::AnchorPosX(rt, 7.7f, 1.0f);
    Run(0.05f);
    EXPECT_LT(group.alpha, 1.0f);
    Run(0.5f);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(image.color.a, 0.25f);
    EXPECT_EQ(image.fillAmount, 0.5f);
    EXPECT_GT(rt.anchoredPosition().x, -300.0f);
    // Brings the total to at least 1.25 seconds, past the one-second slide.
    Run(0.7f);
    // Only x is tweened, so y keeps its starting 40.
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(7.7f, 40));
}

TEST_F(UiTweensTest, MaterialFadesTouchOnlyTheRenderersOwnCopies) {
    MaterialPtr shared = MakeMaterial("door", {1, 0.5f, 0.7f, 1});
    auto& door = GameObject::Create("Door").AddComponent<MeshRenderer>();
    auto& other = GameObject::Create("OtherDoor").AddComponent<MeshRenderer>();
    // One material fills both slots here and is also used by the other renderer, so fading it in
    // place would show up there.
    door.SetSharedMaterials({shared, shared});
    other.SetSharedMaterials({shared});
    tween::FadeMaterials(door, 0.2f, 0.5f);
    Run(0.7f);
    EXPECT_FLOAT_EQ(door.material(0)->color.a, 0.2f);
    EXPECT_FLOAT_EQ(door.material(1)->color.a, 0.2f);
    EXPECT_EQ(shared->color.a, 1.0f);
    EXPECT_EQ(other.sharedMaterials()[0]->color.a, 1.0f);
}

}  // namespace
}  // namespace hl
