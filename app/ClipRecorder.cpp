/*
 * Saves a screenshot at regular game-time intervals and measures how much of the designer can be
 * seen in it. AfterRender decides whether a shot is due, writes the PNG, then has MeasureDesigner
 * redraw the scene with her and her followers switched off in turn and compare the images. The
 * results gather in frames_, which Finish writes out as JSON once the clip is over.
 */
#include "app/ClipRecorder.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Screenshot.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/run/FashionDesigner.h"

namespace hl::app {
namespace {

// The sum must exceed this: differences of 14, 14 and 14 make 42 and count, while exactly 40 does
// not.
constexpr int kChangeThreshold = 40;  // summed rgb difference that counts as a changed pixel

int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    // Steps through four bytes per pixel and ignores the fourth; the bounds stop at the end of the
    // shorter image.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        n += d > kChangeThreshold ? 1 : 0;
    }
    return n;
}

void Show(const GameObject& root, bool shown) {
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(shown);
}

// Hired models walking behind her; one still at her gate is scenery like the rest.
std::vector<const GameObject*> Followers() {
    std::vector<const GameObject*> out;
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get())
        for (const Ref<AnotherModel>& m : registry->activeAnotherModels)
            if (const AnotherModel* model = m.get(); model && model->move) out.push_back(&model->gameObject());
    return out;
}

}  // namespace

bool ClipRecorder::AfterRender(Renderer& renderer, glm::ivec2 size, std::string* error) {
    // After a failed write later calls do nothing and return true, so the error is reported once.
    if (failed_ || Time::unscaledTimeAsDouble() + Time::kEpsilon < next_) return true;
    // Adding the interval to the due time, not to the current time, stops lateness from building
    // up: with 0.5 s, a shot taken at 0.52 is followed by one due at 1.0. After a long stall,
    // successive calls each take a shot until the schedule has caught up.
    next_ += every_;
    Frame frame;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04zu.png", frames_.size() + 1);
    frame.file = name;
    frame.time = Time::unscaledTimeAsDouble();
    frame.scene = World::Get().activeScene();
    // Must be read before MeasureDesigner, which draws over this image.
    const std::vector<uint8_t> shown = Renderer::ReadPixels(0, size.x, size.y);
    if (!WritePng((dir_ / frame.file).string(), size.x, size.y, shown, error)) {
        failed_ = true;
        return false;
    }
    MeasureDesigner(renderer, size, shown, frame);
    // Reached only after the PNG was written, so the JSON lists no frame whose write failed.
    frames_.push_back(frame);
    return true;
}

void ClipRecorder::MeasureDesigner(Renderer& renderer, glm::ivec2 size, const std::vector<uint8_t>& shown,
                                   Frame& frame) const {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    // Without a designer the three counts stay 0.
    if (runner == nullptr) return;
    const std::vector<const GameObject*> followers = Followers();
    frame.followers = static_cast<int>(followers.size());
    const auto draw = [&] {
        renderer.RenderFrame(0, size.x, size.y);
        return Renderer::ReadPixels(0, size.x, size.y);
    };
    const auto showFollowers = [&](bool on) {
        for (const GameObject* f : followers) Show(*f, on);
    };
    // The order gives three images: followers without her, neither, and her alone. The last
    // showFollowers call brings everyone back before the final redraw.
    Show(runner->gameObject(), false);
    const std::vector<uint8_t> withoutHer = draw();
    showFollowers(false);
    const std::vector<uint8_t> empty = draw();
    Show(runner->gameObject(), true);
    const std::vector<uint8_t> herAlone = draw();
    showFollowers(true);
    // If 300 pixels change here and 400 in the comparison below, the followers leave three
    // quarters of her in view.
    frame.designerSeen = ChangedPixels(shown, withoutHer);
    frame.designerPixels = ChangedPixels(herAlone, empty);
    renderer.RenderFrame(0, size.x, size.y);  // the window shows the frame as it was
}

bool ClipRecorder::Finish(std::string* error) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Frame& f : frames_)
        list.push_back({{"file", f.file}, {"time", f.time}, {"scene", f.scene}, {"followers", f.followers},
                        {"designerPixels", f.designerPixels}, {"designerSeen", f.designerSeen}});
    std::ofstream out(dir_ / "clip.json");
    out << list.dump(1) << "\n";
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!out) {
        if (error) *error = "cannot write " + (dir_ / "clip.json").string();
        return false;
    }
    return true;
}

}  // namespace hl::app
