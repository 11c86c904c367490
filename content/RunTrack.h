#pragma once
#include <vector>

#include "content/TrackLayout.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "game/run/RunStageController.h"

class AnotherModel;

namespace hl::content {

// The track's objects, for the run set-up to work on.
struct RunTrack {
    std::vector<Part1Controller::GateGroup> gateGroups;  // nearest first
    std::vector<Ref<AnotherModel>> models;               // every gate model, gate by gate
    std::vector<Ref<GameObject>> obstacles;
    std::vector<Ref<GameObject>> obstacleSlots;
};

// Builds the track of `layout` as top-level objects:
//   "Gate i"       HideAfterPlayer over its models "Model i.j" (tag "AnotherModel", a box as
//                  wide as her half of the gate, so the runner cannot slip between the two),
//                  each with her "Door" (frame, panel and ribbon: her doorParent) and a "Sign"
//                  whose plate she fades when bought
//   "Obstacle i"   a hazard ("Enemy") at its lane, swinging on a MovePath when it sweeps
//   "ObstacleSlot i", "Note k" ("Dollar"), "Hazard k" ("Enemy"), "End" ("PART2")
// and bakes the navmesh the models walk on.
RunTrack BuildRunTrack(const TrackLayout& layout);

}  // namespace hl::content
