#pragma once
#include "content/GarmentCatalogue.h"
#include "engine/runtime/GameObject.h"

class ClothesManager;

// The outfit generator of a run scene, with the catalogue's pools and hair and pose
// sequences. A later copy (the next run scene's) removes itself while one lives.
ClothesManager& BuildClothesManager(const GarmentCatalogue& catalogue = GarmentCatalogue::Default());
// The persisting registry of hired models; a later copy removes itself.
hl::GameObject& BuildAnotherModelManager();
