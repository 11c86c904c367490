/*
 * Reads the track file into a TrackLayout and refuses it at the first fault. Load reads the end
 * trigger first, because its z sets the far limit for every position checked after it, then the
 * gate groups, obstacles, slots, notes and hazards. Each reader fills its record from one entry
 * and reports a fault through that entry, so the message names the place. Rules that span entries,
 * such as the order of the gates and the end lying beyond the last one, are checked in Load
 * itself.
 */
#include "content/TrackLayout.h"

#include <sstream>
#include <string>

#include "content/ContentEntry.h"
#include "game/core/Vocabulary.h"

namespace hl::content {
namespace {

using Layout = TrackLayout;

constexpr size_t kMaxModelsPerGate = 2;
// The navmesh is baked and the scenery laid along the whole track, so its length is bounded.
constexpr float kMaxEndZ = 2000.0f;

// Streams the value because std::to_string would print 2.8 as 2.800000 in the messages.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// `axis` names the coordinate of a position ("x"), or is empty for a plain number.
void CheckRange(const ContentEntry& e, std::string_view field, std::string_view axis, float value, float lo, float hi) {
    // Both limits are allowed. Testing for "inside" also refuses a NaN, since it fails both
    // comparisons.
    if (value >= lo && value <= hi) return;
    const std::string prefix = axis.empty() ? "" : std::string(axis) + " ";
    e.Fail(field, prefix + "must be from " + Number(lo) + " to " + Number(hi));
}

// A point the track puts something at lies on the walkable floor, whose far end follows the end trigger.
void CheckOnFloor(const ContentEntry& e, std::string_view field, const glm::vec3& at, float endZ) {
    CheckRange(e, field, "x", at.x, -Layout::kFloorHalfWidth, Layout::kFloorHalfWidth);
    CheckRange(e, field, "y", at.y, 0.0f, Layout::kMaxHeight);
    // With the end at 100, z may run from -10 to 130.
    CheckRange(e, field, "z", at.z, -Layout::kFloorBehind, endZ + Layout::kFloorBeyond);
}

float ReadEndZ(const ContentEntry& top) {
    const ContentEntry end = top.Object("end");
    if (end.String("tag") != tags::kPart2) end.Fail("tag", std::string("must be \"") + tags::kPart2 + "\"");
    const float z = end.Float("z");
    // Only the upper bound is checked here; the lower one depends on the last gate group, which
    // Load has not read yet.
    if (z > kMaxEndZ) end.Fail("z", "must be at most " + std::to_string(static_cast<int>(kMaxEndZ)));
    return z;
}

TrackLayout::GateGroup ReadGateGroup(const ContentEntry& e, float endZ) {
    TrackLayout::GateGroup group;
    group.z = e.Float("z");
    CheckRange(e, "z", "", group.z, -Layout::kFloorBehind, endZ + Layout::kFloorBeyond);
    const auto models = e.Array("models", 1);
    if (models.size() > kMaxModelsPerGate) e.Fail("models", "a gate holds one or two models");
    for (const ContentEntry& m : models) {
        group.modelsX.push_back(m.Float("x"));
        CheckRange(m, "x", "", group.modelsX.back(), -Layout::kFloorHalfWidth, Layout::kFloorHalfWidth);
    }
    return group;
}

TrackLayout::Obstacle ReadObstacle(const ContentEntry& e, float endZ) {
    TrackLayout::Obstacle obstacle;
    obstacle.position = e.Vec3("position");
    CheckOnFloor(e, "position", obstacle.position, endZ);
    if (e.Has("lane")) obstacle.lane = e.Float("lane");
    // The hazard stands `lane` away from the obstacle's position, so it needs a check of its own:
    // position x 2 passes, but with lane 1.5 the hazard is at 3.5, past the limit of 2.8.
    const glm::vec3 hazard = obstacle.position + glm::vec3(obstacle.lane, 0.0f, 0.0f);
    CheckOnFloor(e, "lane", hazard, endZ);
    obstacle.value = e.Int("value");
    if (obstacle.value < 0) e.Fail("value", "must not be below 0");
    obstacle.width = e.Float("width");
    if (obstacle.width <= 0.0f) e.Fail("width", "must be above 0");
    if (obstacle.width > 2.0f * Layout::kFloorHalfWidth)
        e.Fail("width", "must be at most " + Number(2.0f * Layout::kFloorHalfWidth) + ", the floor's width");
    if (e.Has("sweep")) {
        obstacle.sweep = e.Vec3("sweep");
        // The offset counts from the hazard, not from the obstacle's position: position x 1, lane
        // 1 and sweep x 1 end at 3 and are refused.
        CheckOnFloor(e, "sweep", hazard + *obstacle.sweep, endZ);
    }
    if (e.Has("oneWay")) obstacle.oneWay = e.Bool("oneWay");
    return obstacle;
}

TrackLayout::Pickup ReadPickup(const ContentEntry& e, bool valueRequired, float endZ) {
    TrackLayout::Pickup pickup;
    pickup.position = e.Vec3("position");
    CheckOnFloor(e, "position", pickup.position, endZ);
    // A note must give a value. A hazard without one keeps an empty optional, which stays distinct
    // from a value of 0.
    pickup.value = valueRequired ? std::optional(e.Int("value")) : e.OptionalInt("value");
    if (pickup.value && *pickup.value < 0) e.Fail("value", "must not be below 0");
    return pickup;
}

std::vector<glm::vec3> ReadSlots(const ContentEntry& top, const nlohmann::json& json, float endZ) {
    std::vector<glm::vec3> slots;
    const auto& list = json.at("obstacleSlots");
    if (!list.is_array()) top.Fail("obstacleSlots", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        // Each slot is a bare [x, y, z]; wrap it so the reader names the slot.
        const nlohmann::json wrapped = {{"position", list[i]}};
        const ContentEntry slot(top.file(), "obstacleSlots[" + std::to_string(i) + "]", wrapped);
        slots.push_back(slot.Vec3("position"));
        CheckOnFloor(slot, "position", slots.back(), endZ);
    }
    return slots;
}

}  // namespace

TrackLayout TrackLayout::Load(const std::filesystem::path& file) {
    const nlohmann::json json = ContentEntry::ReadFile(file);
    const ContentEntry top(file.string(), "", json);
    TrackLayout track;
    // The end is read first: it bounds where everything else may stand.
    track.endZ = ReadEndZ(top);

    const auto groups = top.Array("gateGroups", 1);
    for (size_t i = 0; i < groups.size(); ++i) {
        track.gateGroups.push_back(ReadGateGroup(groups[i], track.endZ));
        // Equal z is refused too, so two groups can't share one place on the track.
        if (i > 0 && track.gateGroups[i].z <= track.gateGroups[i - 1].z)
            groups[i].Fail("z", "gate groups must stand in order of increasing z");
    }
    // As the groups ascend, comparing with the last covers them all. This is tighter than the
    // range in ReadGateGroup: with the end at 100, a group at 120 passes there and fails here.
    if (track.endZ <= track.gateGroups.back().z) top.Object("end").Fail("z", "must lie beyond the last gate group");
    for (const ContentEntry& e : top.Array("obstacles")) track.obstacles.push_back(ReadObstacle(e, track.endZ));
    // Checked before ReadSlots, whose json.at would otherwise throw the JSON library's own
    // exception, which names neither the file nor the entry.
    if (!top.Has("obstacleSlots")) top.Fail("obstacleSlots", "is missing");
    track.obstacleSlots = ReadSlots(top, json, track.endZ);
    for (const ContentEntry& e : top.Array("notes")) track.notes.push_back(ReadPickup(e, true, track.endZ));
    for (const ContentEntry& e : top.Array("hazards")) track.hazards.push_back(ReadPickup(e, false, track.endZ));
    return track;
}

}  // namespace hl::content
