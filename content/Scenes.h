#pragma once

namespace hl::content {

// Build indices of the game's scenes.
constexpr int kBootScene = 0;
constexpr int kRunScene = 1;

// Registers every scene builder with the World; call once before the first LoadScene.
void RegisterScenes();

// One builder per scene, each in its own file. They run inside the World's BuildScope.
void BuildBootScene();
void BuildRunScene();

}  // namespace hl::content
