#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace hl::content {

// The run stage's one fixed track (content/data/track.json), laid out along +Z:
//   {"gateGroups":    [{"z": Z, "models": [{"x": X}, {"x": X}]}, ...],   nearest first
//    "obstacles":     [{"position": [x,y,z], "lane": X, "value": N, "width": W, "sweep": [dx,dy,dz], "oneWay": B}, ...],
//    "obstacleSlots": [[x,y,z], ...],
//    "notes":         [{"position": [x,y,z], "value": N}, ...],
//    "hazards":       [{"position": [x,y,z], "value": N}, ...],          value optional
//    "end":           {"tag": "PART2", "z": Z}}
// Obstacle i belongs to gate group i (hidden with it). Its hazard stands at local X
// "lane" across its position, so a shuffle can move it into any slot; "sweep" makes the
// hazard swing from there by that offset and back ("oneWay": restart instead). Levels use the last
// gate groups of the list, so the first ones are the ones left out.
struct TrackLayout {
    static constexpr const char* kFileName = "track.json";
    // The walkable floor, which everything on the track stands on: across the centre line,
    // from behind the start line to beyond the end trigger, and at most kMaxHeight above it.
    static constexpr float kFloorHalfWidth = 2.8f;  // wider than the runner's steering bounds
    static constexpr float kFloorBehind = 10.0f;    // before z = 0
    static constexpr float kFloorBeyond = 30.0f;    // past the end trigger
    static constexpr float kMaxHeight = 5.0f;
    // Depths along Z of the trigger boxes a level's start must stay clear of, centred on their Z:
    // the designer standing there would meet a gate model or the end before the first tap.
    static constexpr float kRunnerBoxDepth = 0.6f;
    static constexpr float kGateModelBoxDepth = 0.6f;
    static constexpr float kEndBoxDepth = 1.0f;

    struct GateGroup {
        float z = 0.0f;              // world Z of the gate
        std::vector<float> modelsX;  // each model's local X in the gate; one or two models
    };
    struct Obstacle {
        glm::vec3 position{0.0f};     // world position of the obstacle, as of a slot
        float lane = 0.0f;            // the hazard's local X in the obstacle
        int32_t value = 0;            // cash taken
        float width = 1.0f;           // across the track, world units
        std::optional<glm::vec3> sweep;
        bool oneWay = false;
    };
    struct Pickup {
        glm::vec3 position{0.0f};
        std::optional<int32_t> value;  // notes always have one; hazards may leave the default
    };

    std::vector<GateGroup> gateGroups;
    std::vector<Obstacle> obstacles;
    std::vector<glm::vec3> obstacleSlots;
    std::vector<Pickup> notes;
    std::vector<Pickup> hazards;
    float endZ = 0.0f;  // world Z of the end trigger

    // Reads and checks the file; throws ContentError naming the file, the entry and the fault.
    // Every position, lane and sweep must keep its thing on the floor.
    static TrackLayout Load(const std::filesystem::path& file);
};

}  // namespace hl::content
