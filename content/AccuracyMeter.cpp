#include "content/AccuracyMeter.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnotherModel.h"
#include "game/dressing/AccuracyRateControl.h"

namespace hl::content {
namespace {

constexpr glm::vec3 kMeterPos{0.0f, 2.3f, 0.0f};  // over her head, clear of hats
constexpr glm::vec2 kCanvasSize{340.0f, 90.0f};    // canvas units
constexpr float kCanvasScale = 0.0034f;            // world units per canvas unit

}  // namespace

AccuracyRateControl& AccuracyMeter::Build(AnotherModel& model) {
    GameObject& meter = GameObject::Create("AccuracyRate", &model.transform());
    meter.transform().SetLocalPosition(kMeterPos);
    meter.transform().SetLocalScale(glm::vec3(kCanvasScale));
    auto& canvas = meter.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kCanvasSize;
    auto& control = meter.AddComponent<AccuracyRateControl>();
    control.anotherModel = &model;
    model.accuracyRateControl = &control;
    model.accuracyRateCanvas = &meter;
    return control;
}

}  // namespace hl::content
