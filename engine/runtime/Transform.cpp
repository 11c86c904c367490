/*
 * Stores each object's pose relative to its parent and derives world values from it by walking up
 * the chain. A world matrix or rotation is computed on first read and kept; writing a local value
 * or changing the parent clears it here and below. World setters convert their argument into the
 * parent's space and store the result as a local value. Reparenting reads the world pose first,
 * relinks both child lists, then writes the pose back under the new parent.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/runtime/GameObject.h"

namespace hl {
namespace {

constexpr float kGimbalLimit = 0.99999f;

float WrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in float, which would
    // break the half-open range.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

}  // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // For the y * x * z order this element is minus the sine of the x angle; the clamp keeps
    // rounding from pushing asin outside its domain and giving NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < kGimbalLimit) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x within about a quarter degree of 90 or -90, y and z turn about nearly the same
        // axis and cannot be told apart, so y takes the whole turn and z is 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // Written as a negated test so that a NaN length, which fails all ordered comparisons, also
    // gives the identity.
    if (!(len > 1e-6f) || !std::isfinite(len)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // A forward along `up` leaves no right axis. Looking straight up with the default up, +z
    // stands in: right becomes (-1, 0, 0) and the resulting up is +z. If forward lies along z as
    // well, the next line settles on +x.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!worldMatrixKnown_) {
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        worldMatrixKnown_ = true;
    }
    return worldMatrix_;
}

void Transform::Forget() {
    // Changed calls this when something was kept, so two moves with no read between them raise the
    // version once.
    ++worldVersion_;
    worldMatrixKnown_ = false;
    worldRotationKnown_ = false;
    for (Transform* child : children_) child->Changed();
}

glm::vec3 Transform::position() const {
    // Needs the parent's matrix alone, because an object's own rotation and scale do not move its
    // origin.
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    Store(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    if (!worldRotationKnown_) {
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        worldRotationKnown_ = true;
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left; the other order
    // would turn about the wrong axes.
    Store(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world));
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetForward(const glm::vec3& direction) {
    const float len = glm::length(direction);
    // Returns before LookRotation, whose identity answer for a bad direction would otherwise
    // replace the current rotation.
    if (!(len > 1e-6f) || !std::isfinite(len)) return;
    SetRotation(LookRotation(direction));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 d = worldTarget - position();
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Changed();
    owner_.RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    const bool wasActive = owner_.activeInHierarchy();
    // Read before detaching, because afterwards this transform is its own root and the old root's
    // flag is out of reach.
    const bool wasPersistent = root().gameObject().persistent();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    // Detached, an object stays in the scene it was in; under a parent it goes with that parent's root.
    owner_.persistent_ = parent_ == nullptr && wasPersistent;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Dividing by the parent's scale undoes it: world 6 under a parent of 2 is stored as 3. An
        // axis the parent scales to 0 cannot be undone, so the world value is stored as it is.
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    owner_.OnHierarchyActivityMayHaveChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_) {
        // A child is tested before its own subtree, and that subtree before the next sibling; the
        // transform the search starts from is not tested.
        if (c->owner_.name == name) return c;
        if (Transform* deeper = c->Find(name)) return deeper;
    }
    return nullptr;
}

}  // namespace hl
