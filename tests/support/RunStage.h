#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"

#include "content/RunContent.h"
#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/Haptics.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModel.h"
#include "game/core/GameManager.h"
#include "game/core/Vocabulary.h"
#include "game/run/FashionDesigner.h"
#include "game/ui/UIController.h"
#include "tests/support/FreshProcess.h"

namespace hl::test {

// A track for one test: gate groups of models at given local X, notes and hazards
// on the runner's straight line, the end trigger; one level that prices every model
// at `price` and starts the runner at z = 0.
struct SmallTrack {
    content::TrackLayout layout;
    Level level{0.0f, false, 0, 0, 0, 0, false, 0};

    explicit SmallTrack(int32_t price = 100, float endZ = 40.0f) {
        level.gateMoneyMinValue = price;
        layout.endZ = endZ;
    }
    SmallTrack& Gate(float z, std::vector<float> modelsX) {
        layout.gateGroups.push_back({z, std::move(modelsX)});
        level.gateCount = static_cast<int32_t>(layout.gateGroups.size());
        return *this;
    }
    SmallTrack& Note(float z, int32_t value, float x = 0.0f) {
        layout.notes.push_back({{x, 0.3f, z}, value});
        return *this;
    }
    SmallTrack& Hazard(float z, std::optional<int32_t> value, float x = 0.0f) {
        layout.hazards.push_back({{x, 0.0f, z}, value});
        return *this;
    }
    content::RunContent Content() const {
        content::RunContent c;
        c.levels.allLevels = {level};
        c.levels.allLevelsGeneral = {level};
        c.track = layout;
        return c;
    }
};

// Plays the real run scene, built from a SmallTrack (or the game's content), in
// process: boot first, then the run stage, stepped at 60 frames per second. `Base`
// is the fixture it builds on: a fresh launch, or an offscreen one for screenshots.
template <class Base = FreshProcess> class RunStageOn : public Base {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Base::SetUp();  // each base starts a fresh launch with an empty save in memory
        haptics.Clear();
    }

    // Boots into the run stage on `content` and runs its first frame.
    void Load(const content::RunContent& content) {
        content_ = content;
        content::RegisterScenes();
        World::Get().RegisterScene(scenes::kRun, [this] { content::BuildRunScene(content_); });
        World::Get().LoadScene(scenes::kBoot);
        Frames(3);  // the boot scene loads, starts and hands over; then the run stage's first frame
    }
    void Load(const SmallTrack& track) { Load(track.Content()); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            World::Get().Step(kDt);
            Input::EndFrame();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
    // Runs frames until `done` holds or `limit` seconds pass; false if it never held.
    template <class F> bool RunUntil(F done, float limit = 30.0f) {
        for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Plays input-script `lines` (t counted from now, in unscaled seconds) for `seconds`.
    void PlayScript(const std::vector<nlohmann::json>& lines, double seconds) {
        std::stringstream text;
        for (const nlohmann::json& line : lines) text << line.dump() << "\n";
        app::InputScript script = app::InputScript::Parse(
            text, "scenario", {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
        for (int frame = 0; frame < static_cast<int>(seconds / kDt + 0.5); ++frame) {
            script.FeedDue(frame * static_cast<double>(kDt));
            World::Get().Step(kDt);
            Input::EndFrame();
        }
    }

    // Presses and releases on the named control's centre, as a finger would.
    bool Click(const std::string& name) {
        const GameObject* control = World::Get().Find(name);
        if (control == nullptr) return false;
        const std::optional<glm::vec2> at = UiEventSystem::ScreenCenter(*control);
        if (!at) return false;
        Input::FeedDown(*at);
        Frames(1);
        Input::FeedUp();
        Frames(1);
        return true;
    }
    // The prompt shows on the next frame of a later run, after the intro on the first;
    // it takes taps once the cover has slid off the screen.
    void TapToStart() {
        ASSERT_TRUE(RunUntil([this] { return Shown(controls::kTapToStart) && CoverX() >= UIController::kCoverRight; }, 10.0f));
        ASSERT_TRUE(Click(controls::kTapToStart));
    }
    float CoverX() const { return Ui().transition->anchoredPosition().x; }

    FashionDesigner& Runner() const { return *FashionDesigner::instance; }
    UIController& Ui() const { return *UIController::instance; }
    GameManager& Session() const { return *GameManager::instance; }
    int RunnerState() const { return Runner().fashionDesignerModel->GetInteger(states::kParameter); }
    AnotherModel& Model(const std::string& name) const {
        for (AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>(true))
            if (m->gameObject().name == name) return *m;
        ADD_FAILURE() << "no model " << name;
        return *World::Get().FindObjectsOfType<AnotherModel>(true).front();
    }
    // Sets a gate model's price after the set-up and shows it on her tag.
    void Price(const std::string& name, int32_t value) {
        AnotherModel& m = Model(name);
        m.value = value;
        m.SetPrice();
    }
    int Events(std::string_view name) const {
        int n = 0;
        for (const auto& e : AnalyticsLog::Events()) n += e["event"] == name;
        return n;
    }
    bool Shown(const std::string& name) const { return World::Get().Find(name) != nullptr; }
    float FailedPanelAlpha() const { return Ui().failedPanel ? Ui().failedPanel->alpha : -1.0f; }

    HapticRecorder haptics;
    content::RunContent content_;
};

class RunStage : public RunStageOn<> {};

}  // namespace hl::test
