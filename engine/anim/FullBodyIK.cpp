/*
 * Bends two-bone limbs so that their end bones approach their targets. Solve pairs each limb with
 * a Memory slot, and SolveLimb first undoes its own last result where it still stands, then finds
 * the middle joint from the three side lengths and turns the bones. The upper bone is turned
 * before the lower one, because turning it carries the rest of the limb along.
 */
#include "engine/anim/FullBodyIK.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/AnimationSystem.h"

namespace hl {
namespace {

constexpr float kTiny = 1e-5f;

glm::vec3 PerpendicularPart(const glm::vec3& v, const glm::vec3& unitAxis) { return v - unitAxis * glm::dot(v, unitAxis); }

glm::vec3 AnyPerpendicular(const glm::vec3& unit) {
    // The cross product vanishes for parallel vectors, so a nearly vertical input is crossed with
    // the x axis instead of y.
    const glm::vec3 pick = std::abs(unit.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(unit, pick));
}

// Turns `bone` (in world space) so that the direction from it to `from` points at `to`.
void Aim(Transform& bone, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 pivot = bone.position();
    const glm::vec3 u = from - pivot;
    const glm::vec3 v = to - pivot;
    // A direction this short cannot be normalized, so the bone keeps its rotation.
    if (glm::length(u) < kTiny || glm::length(v) < kTiny) return;
    bone.SetRotation(glm::rotation(glm::normalize(u), glm::normalize(v)) * bone.rotation());
}

}  // namespace

FullBodyIK::FullBodyIK() { AnimationSystem::Get().Add(*this); }

void FullBodyIK::Solve() {
    // Slots match limbs by index. Added slots start invalid, so the first solve of a new limb
    // takes its bones as they stand.
    memory_.resize(limbs.size());
    // std::clamp would let a NaN through and spread it into the bones, so a non-finite weight
    // counts as 0.
    const float weight = std::isfinite(positionWeight) ? std::clamp(positionWeight, 0.0f, 1.0f) : 0.0f;
    for (size_t i = 0; i < limbs.size(); ++i) SolveLimb(limbs[i], memory_[i], weight);
}

void FullBodyIK::SolveLimb(const Limb& limb, Memory& memory, float weight) {
    GameObject* upperObject = limb.upper.get();
    GameObject* lowerObject = limb.lower.get();
    GameObject* endObject = limb.end.get();
    GameObject* targetObject = limb.target.get();
    if (!upperObject || !lowerObject || !endObject || !targetObject) {
        memory.valid = false;
        return;
    }
    Transform& upper = upperObject->transform();
    Transform& lower = lowerObject->transform();
    const Transform& end = endObject->transform();

    // Exact equality means that nothing has written the bone since the last solve, so its input
    // pose comes back first. Otherwise a partial weight would creep closer to the target every
    // frame.
    if (memory.valid && upper.localRotation() == memory.upperAfter) upper.SetLocalRotation(memory.upperBefore);
    if (memory.valid && lower.localRotation() == memory.lowerAfter) lower.SetLocalRotation(memory.lowerBefore);
    memory.upperBefore = upper.localRotation();
    memory.lowerBefore = lower.localRotation();

    const glm::vec3 a = upper.position();
    const glm::vec3 b = lower.position();
    const glm::vec3 c = end.position();
    const glm::vec3 goal = glm::mix(c, targetObject->transform().position(), weight);
    const float upperLength = glm::distance(a, b);
    const float lowerLength = glm::distance(b, c);
    const float goalDistance = glm::distance(a, goal);
    if (weight > 0.0f && upperLength > kTiny && lowerLength > kTiny && goalDistance > kTiny) {
        const glm::vec3 dir = (goal - a) / goalDistance;
        // Keeps the triangle solvable: with lengths 0.3 and 0.25 the reach stays just inside 0.05
        // to 0.55. The margin also keeps the divisor below above zero when both bones are equally
        // long.
        const float reach = std::clamp(goalDistance, std::abs(upperLength - lowerLength) + kTiny,
                                       upperLength + lowerLength - kTiny);
        glm::vec3 bend = PerpendicularPart(b - a, dir);
        if (glm::length(bend) < kTiny * upperLength) bend = PerpendicularPart(limb.bendHint, dir);
        bend = glm::length(bend) < kTiny ? AnyPerpendicular(dir) : glm::normalize(bend);

        // Law of cosines for the angle at the upper joint. Lengths 3 and 4 with reach 5 give (9 +
        // 25 - 16) / 30 = 0.6 and a sine of 0.8, so the middle joint lies 1.8 along dir and 2.4
        // along bend.
        const float cosAtUpper = std::clamp(
            (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2.0f * upperLength * reach),
            -1.0f, 1.0f);
        const float sinAtUpper = std::sqrt(1.0f - cosAtUpper * cosAtUpper);
        const glm::vec3 middle = a + upperLength * (cosAtUpper * dir + sinAtUpper * bend);
        Aim(upper, b, middle);
        // The end position is read again because turning the upper bone has moved it; c is stale
        // by now.
        Aim(lower, end.position(), a + dir * reach);
    }
    memory.upperAfter = upper.localRotation();
    memory.lowerAfter = lower.localRotation();
    memory.valid = true;
}

}  // namespace hl
