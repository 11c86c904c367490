/*
 * Loads the run stage scene as soon as the component starts.
 */
#include "content/BootLoader.h"

#include "content/Scenes.h"
#include "engine/runtime/World.h"
#include "game/core/Vocabulary.h"

namespace hl::content {

void BootLoader::Start() { World::Get().LoadScene(scenes::kRun); }

}  // namespace hl::content
