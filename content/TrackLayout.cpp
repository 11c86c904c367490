#include "content/TrackLayout.h"

#include "content/ContentEntry.h"
#include "game/core/Vocabulary.h"

namespace hl::content {
namespace {

constexpr size_t kMaxModelsPerGate = 2;
// The navmesh is baked and the scenery laid along the whole track, so its length is bounded.
constexpr float kMaxEndZ = 2000.0f;

TrackLayout::GateGroup ReadGateGroup(const ContentEntry& e) {
    TrackLayout::GateGroup group;
    group.z = e.Float("z");
    const auto models = e.Array("models", 1);
    if (models.size() > kMaxModelsPerGate) e.Fail("models", "a gate holds one or two models");
    for (const ContentEntry& m : models) group.modelsX.push_back(m.Float("x"));
    return group;
}

TrackLayout::Obstacle ReadObstacle(const ContentEntry& e) {
    TrackLayout::Obstacle obstacle;
    obstacle.position = e.Vec3("position");
    if (e.Has("lane")) obstacle.lane = e.Float("lane");
    obstacle.value = e.Int("value");
    if (obstacle.value < 0) e.Fail("value", "must not be below 0");
    obstacle.width = e.Float("width");
    if (obstacle.width <= 0.0f) e.Fail("width", "must be above 0");
    if (e.Has("sweep")) obstacle.sweep = e.Vec3("sweep");
    if (e.Has("oneWay")) obstacle.oneWay = e.Bool("oneWay");
    return obstacle;
}

TrackLayout::Pickup ReadPickup(const ContentEntry& e, bool valueRequired) {
    TrackLayout::Pickup pickup;
    pickup.position = e.Vec3("position");
    pickup.value = valueRequired ? std::optional(e.Int("value")) : e.OptionalInt("value");
    if (pickup.value && *pickup.value < 0) e.Fail("value", "must not be below 0");
    return pickup;
}

std::vector<glm::vec3> ReadSlots(const ContentEntry& top, const nlohmann::json& json) {
    std::vector<glm::vec3> slots;
    const auto& list = json.at("obstacleSlots");
    if (!list.is_array()) top.Fail("obstacleSlots", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        // Each slot is a bare [x, y, z]; wrap it so the reader names the slot.
        const nlohmann::json wrapped = {{"position", list[i]}};
        slots.push_back(ContentEntry(top.file(), "obstacleSlots[" + std::to_string(i) + "]", wrapped).Vec3("position"));
    }
    return slots;
}

}  // namespace

TrackLayout TrackLayout::Load(const std::filesystem::path& file) {
    const nlohmann::json json = ContentEntry::ReadFile(file);
    const ContentEntry top(file.string(), "", json);
    TrackLayout track;

    const auto groups = top.Array("gateGroups", 1);
    for (size_t i = 0; i < groups.size(); ++i) {
        track.gateGroups.push_back(ReadGateGroup(groups[i]));
        if (i > 0 && track.gateGroups[i].z <= track.gateGroups[i - 1].z)
            groups[i].Fail("z", "gate groups must stand in order of increasing z");
    }
    for (const ContentEntry& e : top.Array("obstacles")) track.obstacles.push_back(ReadObstacle(e));
    if (!top.Has("obstacleSlots")) top.Fail("obstacleSlots", "is missing");
    track.obstacleSlots = ReadSlots(top, json);
    for (const ContentEntry& e : top.Array("notes")) track.notes.push_back(ReadPickup(e, true));
    for (const ContentEntry& e : top.Array("hazards")) track.hazards.push_back(ReadPickup(e, false));

    const ContentEntry end = top.Object("end");
    if (end.String("tag") != tags::kPart2) end.Fail("tag", std::string("must be \"") + tags::kPart2 + "\"");
    track.endZ = end.Float("z");
    if (track.endZ <= track.gateGroups.back().z) end.Fail("z", "must lie beyond the last gate group");
    if (track.endZ > kMaxEndZ) end.Fail("z", "must be at most " + std::to_string(static_cast<int>(kMaxEndZ)));
    return track;
}

}  // namespace hl::content
