#pragma once

namespace hl::content {

struct RunContent;

// Registers every scene builder with the World; call once before the first LoadScene.
void RegisterScenes();

// One builder per scene, each in its own file. They run inside the World's BuildScope.
void BuildBootScene();
void BuildRunScene();
// The run stage on given levels and track (tests lay out small tracks of their own).
void BuildRunScene(const RunContent& content);
void BuildDressingScene();
void BuildRunwayScene();

}  // namespace hl::content
