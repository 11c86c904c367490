#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/Vocabulary.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

constexpr int kShotWidth = 270;
constexpr int kShotHeight = 480;

bool MarkerPink(const glm::ivec4& p) { return p.r > 200 && p.g < 160 && p.b > 120 && p.b < 220 && p.r - p.g > 70; }

// The run stage's opening view, with the marker over the designer's head.
class RunnerMarkerShotTest : public test::SceneShotTest {
protected:
    void SetUp() override {
        SceneShotTest::SetUp();
        surface()->Resize(kShotWidth, kShotHeight);
        World::Get().LoadScene(scenes::kBoot);
        for (int i = 0; i < 90; ++i) World::Get().Step(1.0f / 60.0f);  // the cover slides away
    }
    // The marker's pink pixels on screen around the overhead tag, as a mask.
    std::vector<bool> MarkerMask() {
        Render();
        const glm::vec3 tag = World::Get().Find("Overhead")->transform().position();
        glm::vec2 lo(kShotWidth, kShotHeight), hi(0.0f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 offset((corner & 1) ? kReach : -kReach, (corner & 2) ? kReach : -kReach, (corner & 4) ? kReach : -kReach);
            const glm::vec3 at = Camera::main()->WorldToScreenPoint(tag + offset);
            lo = glm::min(lo, glm::vec2(at)), hi = glm::max(hi, glm::vec2(at));
        }
        std::vector<bool> mask(static_cast<size_t>(kShotWidth) * kShotHeight, false);
        for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(kShotHeight, static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(kShotWidth, static_cast<int>(hi.x)); ++x)
                mask[static_cast<size_t>(y) * kShotWidth + x] = MarkerPink(Pixel(x, y));
        return mask;
    }
    static constexpr float kReach = 0.3f;  // world units around the tag's centre that its graphic can cover
    // Widths of the mask's rows from its top row down to its bottom row.
    static std::vector<int> RowWidths(const std::vector<bool>& mask) {
        std::vector<int> widths;
        for (int y = kShotHeight - 1; y >= 0; --y) {
            int lo = kShotWidth, hi = -1;
            for (int x = 0; x < kShotWidth; ++x)
                if (mask[static_cast<size_t>(y) * kShotWidth + x]) lo = std::min(lo, x), hi = std::max(hi, x);
            if (hi >= 0) widths.push_back(hi - lo + 1);
            else if (!widths.empty()) break;
        }
        return widths;
    }
};

TEST_F(RunnerMarkerShotTest, TheMarkerPointsDownAtHerAndIsNotAGem) {
    GameObject* marker = World::Get().Find("Marker");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeInHierarchy());
    const std::vector<bool> shown = MarkerMask();
    const std::vector<int> widths = RowWidths(shown);
    ASSERT_GT(widths.size(), 12u) << "the marker is on screen";

    // An arrow: narrower at its top (the shaft) than where its head is widest, and
    // narrowing to a point at the bottom.
    const int widest = *std::max_element(widths.begin(), widths.end());
    const size_t n = widths.size();
    EXPECT_LT(widths[n / 8], widest * 6 / 10) << "a shaft on top";
    EXPECT_LT(widths[n - 1 - n / 16], widest * 3 / 10) << "a point at the bottom";

    // The same place drawn as the gem the pickups use shares little of its outline.
    marker->GetComponent<Image>()->shape = Shape::Diamond;
    const std::vector<bool> gem = MarkerMask();
    int both = 0, either = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        both += shown[i] && gem[i] ? 1 : 0;
        either += shown[i] || gem[i] ? 1 : 0;
    }
    ASSERT_GT(either, 0);
    EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.6f) << "the marker's outline overlaps the gem's";
}

}  // namespace
}  // namespace hl::content
