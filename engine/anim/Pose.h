#pragma once
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hl {

// Local transform values of named bones at one moment: what a clip samples and
// the animator writes onto the bone objects (found by name under the animator's
// object). A bone a pose leaves out keeps whatever it had.
class Pose {
public:
    struct Bone {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation
        glm::vec3 position{0.0f};                    // local position; used only when hasPosition
        bool hasPosition = false;
    };

    void SetRotation(std::string_view bone, const glm::quat& localRotation);
    void SetEulerAngles(std::string_view bone, const glm::vec3& degrees);  // same order as Transform's Euler angles
    void SetPosition(std::string_view bone, const glm::vec3& localPosition);
    const Bone* Find(std::string_view bone) const;  // null when the pose leaves the bone out
    const std::map<std::string, Bone, std::less<>>& bones() const { return bones_; }
    void Clear() { bones_.clear(); }

    // `from` blended toward `to` by `t` (0 gives `from`, 1 gives `to`); a bone only one of them
    // holds is taken as it is.
    static Pose Blend(const Pose& from, const Pose& to, float t);

private:
    std::map<std::string, Bone, std::less<>> bones_;
};

}  // namespace hl
