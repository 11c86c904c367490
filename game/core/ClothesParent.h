#pragma once
#include "engine/runtime/Component.h"

// Marks a category group under a model: the garments directly below it belong to
// category `id` (0 accessories, 1 bottom, 2 outwear, 3 shoes, 4 top).
class ClothesParent : public hl::Component {
public:
    int id = 0;
};
