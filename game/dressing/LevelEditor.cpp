/*
 * Copies the garment's scale to all three axes; an object without `Clothes` keeps its own.
 */
#include "game/dressing/LevelEditor.h"

#include "engine/runtime/GameObject.h"
#include "game/core/Clothes.h"

void LevelEditor::Start() {
    if (const Clothes* garment = gameObject().GetComponent<Clothes>())
        transform().SetLocalScale(glm::vec3(garment->scale));
}
