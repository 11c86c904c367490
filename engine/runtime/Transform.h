#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hl {

class GameObject;

// Position, rotation and scale of a game object, local to its parent.
// Axes: +x right, +y up, +z forward. Euler angles are degrees applied z, then x,
// then y, and read back in [0, 360). The world matrix and rotation are kept once
// computed, until this transform or one above it changes: every change of a local
// value or of the parent forgets them here and below.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { Store(localPosition_, p); }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { Store(localRotation_, glm::normalize(q)); }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { Store(localScale_, s); }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { Store(localRotation_, QuatFromEuler(degrees)); }

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;  // world scale, ignoring skew

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the object so its forward axis points along `direction`; a zero direction keeps the rotation.
    void SetForward(const glm::vec3& direction);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    // Changes whenever the world matrix may have changed since it was last computed, so a
    // value derived from it (a collider's world box) can be kept while this stays the same.
    uint32_t worldVersion() const { return worldVersion_; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Hierarchy. SetParent keeps the world pose when `worldPositionStays`, else keeps the local values.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform& GetChild(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // First descendant (depth first) with this object name, or null.
    Transform* Find(std::string_view name) const;

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    friend class World;
    void DetachFromParent();
    // Forgets the kept world values here and below. Kept values only ever hang under kept
    // ones (a world value is computed from its parent's), so a forgotten one ends the walk.
    void Changed() {
        if (worldMatrixKnown_ || worldRotationKnown_) Forget();
    }
    void Forget();
    // Writes a local value; the same bits again (a layout pass placing what stands) keep the world values.
    template <class V> void Store(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        Changed();
    }

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t worldVersion_ = 1;
    mutable bool worldMatrixKnown_ = false;
    mutable bool worldRotationKnown_ = false;
};

}  // namespace hl
