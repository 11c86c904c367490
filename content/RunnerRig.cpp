#include "content/RunnerRig.h"

#include "game/run/ForwardMovement.h"
#include "game/run/InputMovement.h"
#include "game/run/MovementController.h"

hl::GameObject& BuildRunnerRig() {
    hl::GameObject& runner = hl::GameObject::Create("Runner");
    runner.AddComponent<ForwardMovement>();

    hl::GameObject& designer = hl::GameObject::Create("FashionDesigner", &runner.transform());
    // InputMovement first: MovementController finds it on wake.
    designer.AddComponent<InputMovement>();
    auto& controller = designer.AddComponent<MovementController>();

    hl::GameObject& heading = hl::GameObject::Create("Origin", &designer.transform());
    hl::GameObject& model = hl::GameObject::Create("Model", &heading.transform());
    controller.origin = hl::Ref<hl::GameObject>(&heading);
    controller.fashionDesignerModel = hl::Ref<hl::GameObject>(&model);
    return designer;
}
