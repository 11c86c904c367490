#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/AnotherModelManager.h"
#include "game/run/CameraShake.h"
#include "game/run/RunFeedback.h"
#include "game/ui/ValuePopUp.h"
#include "tests/support/RunStage.h"
#include "tests/support/SceneShot.h"

namespace hl::content {
namespace {

using test::SmallTrack;

constexpr int kShotWidth = 270;
constexpr int kShotHeight = 480;

struct Box {
    glm::ivec2 lo{0};
    glm::ivec2 hi{0};
};

using PixelTest = std::function<bool(const glm::ivec4&)>;

// The run stage played in process and drawn offscreen. Effects are checked by
// drawing one frame twice, with and without the effect, so the pixels that differ
// are the effect's own, whatever else the scene shows.
class RunFeedbackShotTest : public test::RunStageOn<test::SceneShotTest> {
protected:
    void SetUp() override {
        RunStageOn::SetUp();
        surface()->Resize(kShotWidth, kShotHeight);
    }
    void StartRun(const SmallTrack& track, int32_t startingMoney) {
        GameManager::SessionStarted = true;
        GameManager::SetStartingMoney(startingMoney);
        Load(track);
        TapToStart();
    }
    // Plays until her cash changes (the frame of the note, hazard or hire).
    void UntilCashChanges() {
        const int32_t cash = Runner().totalMoney;
        ASSERT_TRUE(RunUntil([&] { return Runner().totalMoney != cash; }, 10.0f)) << "she never reached it";
    }
    std::vector<uint8_t> Shot() {
        Render();
        return pixels();
    }
    // Screen pixels of a UI object's rectangle as drawn.
    static Box ScreenBox(const GameObject& object) {
        const UiRect r = object.GetComponent<RectTransform>()->rect();
        const glm::mat4 toScreen = object.transform().localToWorldMatrix();
        const glm::vec2 a(toScreen * glm::vec4(r.min, 0.0f, 1.0f));
        const glm::vec2 b(toScreen * glm::vec4(r.max, 0.0f, 1.0f));
        return Clamp({glm::ivec2(glm::min(a, b)), glm::ivec2(glm::max(a, b))});
    }
    static Box Around(glm::vec2 centre, int half) {
        return Clamp({glm::ivec2(centre) - half, glm::ivec2(centre) + half});
    }
    static Box Clamp(Box b) {
        b.lo = glm::clamp(b.lo, glm::ivec2(0), glm::ivec2(kShotWidth - 1, kShotHeight - 1));
        b.hi = glm::clamp(b.hi, glm::ivec2(0), glm::ivec2(kShotWidth - 1, kShotHeight - 1));
        return b;
    }
    static Box Whole() { return {{0, 0}, {kShotWidth - 1, kShotHeight - 1}}; }
    static glm::ivec4 At(const std::vector<uint8_t>& shot, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kShotWidth + x) * 4;
        return {shot[i], shot[i + 1], shot[i + 2], shot[i + 3]};
    }
    static int Count(const std::vector<uint8_t>& shot, Box box, const PixelTest& test) {
        int n = 0;
        for (int y = box.lo.y; y <= box.hi.y; ++y)
            for (int x = box.lo.x; x <= box.hi.x; ++x) n += test(At(shot, x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of `box` that differ clearly between two shots of the same frame.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Box box) {
        int n = 0;
        for (int y = box.lo.y; y <= box.hi.y; ++y)
            for (int x = box.lo.x; x <= box.hi.x; ++x) {
                const glm::ivec4 d = glm::abs(At(a, x, y) - At(b, x, y));
                n += (d.r + d.g + d.b > 40) ? 1 : 0;
            }
        return n;
    }
    static glm::vec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 p = Camera::main()->WorldToScreenPoint(world);
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        return {p.x, p.y};
    }
    static void ShowParticles(bool shown) {
        for (ParticleSystem* p : World::Get().FindObjectsOfType<ParticleSystem>(true))
            if (!shown) p->Stop();
    }
    // The pop-up on screen; resting ones wait hidden for the next note or hazard.
    static ValuePopUp* PopUp() {
        const auto all = World::Get().FindObjectsOfType<ValuePopUp>();
        return all.empty() ? nullptr : all.front();
    }
};

struct PopUpCase {
    const char* name;
    SmallTrack track;
    const char* text;
    PixelTest letters;
};

void PrintTo(const PopUpCase& c, std::ostream* os) { *os << c.name; }

class ValuePopUpShotTest : public RunFeedbackShotTest, public ::testing::WithParamInterface<PopUpCase> {};

// The value rises over the note or hazard in its colour, fades and goes within a second.
TEST_P(ValuePopUpShotTest, TheValueRisesOverWhatSheTouchedInItsColourAndGoes) {
    StartRun(GetParam().track, 50);
    ASSERT_NO_FATAL_FAILURE(UntilCashChanges());
    Frames(6);  // past the pop and the hazard's flash
    ShowParticles(false);
    ValuePopUp* popUp = PopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->text(), GetParam().text);

    const Box box = ScreenBox(popUp->gameObject());
    const std::vector<uint8_t> with = Shot();
    auto* group = popUp->gameObject().GetComponent<CanvasGroup>();
    const float alpha = group->alpha;
    group->alpha = 0.0f;
    const std::vector<uint8_t> without = Shot();
    group->alpha = alpha;
    const int letters = Count(with, box, GetParam().letters);
    EXPECT_GT(letters, 40) << "too few letter pixels in its colour";
    EXPECT_LT(Count(without, box, GetParam().letters), letters / 4) << "the colour was there without it";

    const float y0 = popUp->transform().position().y;
    Seconds(0.4f);
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_GT(popUp->transform().position().y, y0 + 5.0f) << "it does not rise";
    Seconds(0.3f);
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_LT(group->alpha, 0.8f) << "it does not fade";
    Seconds(0.3f);
    EXPECT_EQ(PopUp(), nullptr) << "still there after a second";
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ValuePopUpShotTest,
    ::testing::Values(PopUpCase{"Note", SmallTrack(100, 40).Note(4, 20), "+20",
                                [](const glm::ivec4& p) { return p.g > 190 && p.r < 150 && p.b < 170; }},
                      PopUpCase{"Hazard", SmallTrack(100, 40).Hazard(4, 30), "\u221230",
                                [](const glm::ivec4& p) { return p.r > 200 && p.g < 120 && p.b < 120; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunFeedbackShotTest, AHazardShakesTheViewAndFlashesTheScreenRedForAMoment) {
    StartRun(SmallTrack(100, 40).Hazard(4, 10), 50);
    ASSERT_NO_FATAL_FAILURE(UntilCashChanges());
    Frames(1);
    ShowParticles(false);
    RunFeedback& feedback = *RunFeedback::instance;
    Image& flash = *feedback.flash;
    ASSERT_GT(flash.color.a, 0.2f);

    // Red over the whole screen: more red, less green and blue than the same frame without it.
    const std::vector<uint8_t> flashed = Shot();
    const float alpha = flash.color.a;
    flash.SetAlpha(0.0f);
    const std::vector<uint8_t> clear = Shot();
    flash.SetAlpha(alpha);
    const auto redder = [&](int x, int y) {
        const glm::ivec4 a = At(flashed, x, y), b = At(clear, x, y);
        return a.g < b.g - 20 && a.b < b.b - 20 && a.r >= b.r - 5;
    };
    int reddened = 0, sampled = 0;
    for (int y = 0; y < kShotHeight; y += 8)
        for (int x = 0; x < kShotWidth; x += 8, ++sampled) reddened += redder(x, y) ? 1 : 0;
    EXPECT_GT(reddened, sampled * 3 / 4);

    // The shaken view stands off the running view's own pose (on the centre line, at its
    // offset from her), and the picture moves with it.
    ASSERT_TRUE(feedback.shake->shaking());
    const VirtualCamera& running = *Runner().followCvc->GetComponent<VirtualCamera>();
    glm::vec3 rest = Runner().transform().position() + running.followOffset;
    rest.x = 0.0f;
    Transform& camera = Camera::main()->transform();
    const glm::vec3 shaken = camera.position();
    const float offset = glm::length(shaken - rest);
    EXPECT_GT(offset, 0.01f);
    EXPECT_LT(offset, RunFeedback::kShakeAmplitude * 1.5f);
    camera.SetPosition(rest);
    const std::vector<uint8_t> unshaken = Shot();
    camera.SetPosition(shaken);
    EXPECT_GT(Changed(clear, unshaken, Whole()), kShotWidth * kShotHeight / 50) << "the picture does not move";

    Seconds(RunFeedback::kShakeSeconds + 0.2f);
    EXPECT_FALSE(feedback.shake->shaking());
    EXPECT_FLOAT_EQ(flash.color.a, 0.0f);
}

// A hire: a burst at the model, and her price leaves as a tag that flies to the cash label.
TEST_F(RunFeedbackShotTest, AHireBurstsAtTheModelAndHerTagFliesToTheCashLabel) {
    StartRun(SmallTrack(10, 40).Gate(4, {0}), 50);
    ASSERT_NO_FATAL_FAILURE(UntilCashChanges());
    Frames(3);
    RunFeedback& feedback = *RunFeedback::instance;
    ParticleSystem& burst = *feedback.hireBurst;
    ASSERT_TRUE(burst.isPlaying());
    GameObject* tag = World::Get().Find("FlyingTag");
    ASSERT_NE(tag, nullptr);

    // The burst's pieces around her, seen against the same frame without them.
    const std::vector<uint8_t> with = Shot();
    const std::vector<ParticleSystem::Particle> pieces = burst.particles();
    burst.Stop();
    tag->SetActive(false);
    const std::vector<uint8_t> bare = Shot();
    tag->SetActive(true);
    const glm::vec2 model = OnScreen(burst.transform().position());
    EXPECT_GT(Changed(with, bare, Around(model, 40)), 30) << "no burst around the hired model";
    EXPECT_GT(pieces.size(), 10u);

    // The tag: its green plate where it flies, absent without it.
    const Box box = ScreenBox(*tag);
    const PixelTest plate = [](const glm::ivec4& p) { return p.g > 170 && p.r < 120 && p.b < 150; };
    EXPECT_GT(Count(with, box, plate), 60) << "no tag plate";
    EXPECT_LT(Count(bare, box, plate), 10);

    // It closes in on the cash label and is gone once it lands.
    const glm::vec2 label(feedback.cashLabel->transform().position());
    const float before = glm::distance(glm::vec2(tag->transform().position()), label);
    Seconds(RunFeedback::kTagFlySeconds * 0.5f);
    ASSERT_NE(World::Get().Find("FlyingTag"), nullptr);
    EXPECT_LT(glm::distance(glm::vec2(tag->transform().position()), label), before * 0.8f);
    Seconds(RunFeedback::kTagFlySeconds * 0.5f + 0.1f);
    EXPECT_EQ(World::Get().Find("FlyingTag"), nullptr);
}

struct FinishCase {
    const char* name;
    SmallTrack track;
    bool passes;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class FinishConfettiShotTest : public RunFeedbackShotTest, public ::testing::WithParamInterface<FinishCase> {};

// Confetti rains over the finish arch when the run passes, and only then.
TEST_P(FinishConfettiShotTest, ConfettiFliesAtTheArchOnlyWhenTheRunPasses) {
    StartRun(GetParam().track, 50);
    const auto confettiFlies = [] {
        for (const Ref<ParticleSystem>& c : RunFeedback::instance->archConfetti)
            if (c && c->isPlaying()) return true;
        return false;
    };
    const auto failed = [this] { return Ui().failedPanel && Ui().failedPanel->gameObject().activeSelf(); };
    ASSERT_TRUE(RunUntil([&] { return confettiFlies() || failed(); }, 30.0f)) << "the run never ended";
    EXPECT_EQ(confettiFlies(), GetParam().passes);
    if (!GetParam().passes) return;

    Seconds(0.4f);  // the pieces spread out over the arch
    const std::vector<uint8_t> with = Shot();
    for (const Ref<ParticleSystem>& c : RunFeedback::instance->archConfetti) c->Stop();
    const std::vector<uint8_t> without = Shot();
    const Box upperHalf{{0, kShotHeight / 2}, {kShotWidth - 1, kShotHeight - 1}};
    EXPECT_GT(Changed(with, without, upperHalf), 150) << "no confetti in view";
}

INSTANTIATE_TEST_SUITE_P(Ends, FinishConfettiShotTest,
                         ::testing::Values(FinishCase{"TwoModelsPass", SmallTrack(10, 20).Gate(4, {0}).Gate(10, {0}), true},
                                           FinishCase{"OneModelFails", SmallTrack(10, 20).Gate(4, {0}), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three followers fall in beside and behind her: from the running view most of her
// shows. Her own pixels are those that go when her renderers are switched off.
TEST_F(RunFeedbackShotTest, WithThreeFollowersTheDesignerStaysInView) {
    StartRun(SmallTrack(10, 60).Gate(4, {0}).Gate(10, {0}).Gate(16, {0}), 100);
    ASSERT_TRUE(RunUntil([] { return AnotherModelManager::instance->activeAnotherModels.size() == 3; }, 20.0f));
    ASSERT_TRUE(RunUntil([this] { return Runner().transform().position().z > 30.0f; }, 20.0f));

    const auto show = [](const GameObject& root, bool shown) {
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(shown);
    };
    const auto showFollowers = [&](bool shown) {
        for (const Ref<AnotherModel>& m : AnotherModelManager::instance->activeAnotherModels) show(m->gameObject(), shown);
    };
    const GameObject& her = Runner().gameObject();
    const std::vector<uint8_t> all = Shot();
    show(her, false);
    const std::vector<uint8_t> withoutHer = Shot();
    showFollowers(false);
    const std::vector<uint8_t> empty = Shot();
    show(her, true);
    const std::vector<uint8_t> herAlone = Shot();
    showFollowers(true);

    const int silhouette = Changed(herAlone, empty, Whole());
    const int seen = Changed(all, withoutHer, Whole());
    ASSERT_GT(silhouette, 400) << "she is hardly on screen";
    EXPECT_GT(seen, silhouette * 85 / 100) << "followers hide " << (silhouette - seen) << " of her " << silhouette
                                           << " pixels";
}

}  // namespace
}  // namespace hl::content
