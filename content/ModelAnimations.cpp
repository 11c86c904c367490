#include "content/ModelAnimations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/CharacterRig.h"
#include "game/core/Vocabulary.h"

namespace {

using B = CharacterRig::Bone;

// The rig's bone names, interned once: the clips name bones every frame.
hl::BoneName Key(B bone) {
    static const auto keys = [] {
        std::array<hl::BoneName, CharacterRig::kBoneCount> out;
        for (uint8_t b = 0; b < CharacterRig::kBoneCount; ++b) out[b] = hl::BoneName(CharacterRig::Name(static_cast<B>(b)));
        return out;
    }();
    return keys[bone];
}

void Turn(hl::Pose& p, B bone, glm::vec3 degrees) { p.SetEulerAngles(Key(bone), degrees); }
void HipsAt(hl::Pose& p, float lift, float sway = 0.0f) {
    p.SetPosition(Key(B::Hips), CharacterRig::LocalRest(B::Hips) + glm::vec3(sway, lift, 0.0f));
}
constexpr float kMinDepth = 0.1f;    // joints raised nearer the hinge than this leave the skirt alone
constexpr glm::vec3 kToe{0.0f, -0.03f, 0.14f};  // from the ankle, in the shin's frame (a shoe's tip)
constexpr float kClothEase = 0.08f;  // how far long cloth at rest hangs at least in front of (behind) a leg's axis
constexpr float kToeRoom = 0.03f;    // and in front of a standing foot's tip
constexpr float kToeLift = 0.06f;    // how high a foot rises before its tip can reach into the cloth

float Wave(float t, float period, float phase = 0.0f) { return std::sin(glm::two_pi<float>() * (t / period + phase)); }

// Arms a little away from the body, as they hang at rest.
void RelaxedArms(hl::Pose& p, float swing = 0.0f) {
    Turn(p, B::UpperArmL, {swing, 0.0f, -6.0f});
    Turn(p, B::UpperArmR, {-swing, 0.0f, 6.0f});
    Turn(p, B::LowerArmL, {-8.0f, 0.0f, 0.0f});
    Turn(p, B::LowerArmR, {-8.0f, 0.0f, 0.0f});
}

void Walk(float t, hl::Pose& p) {
    constexpr float kStep = 0.9f;  // seconds per stride
    const float s = Wave(t, kStep);
    Turn(p, B::UpperLegL, {28.0f * s, 0.0f, 0.0f});
    Turn(p, B::UpperLegR, {-28.0f * s, 0.0f, 0.0f});
    Turn(p, B::LowerLegL, {std::max(0.0f, -40.0f * Wave(t, kStep, 0.2f)), 0.0f, 0.0f});
    Turn(p, B::LowerLegR, {std::max(0.0f, 40.0f * Wave(t, kStep, 0.2f)), 0.0f, 0.0f});
    Turn(p, B::Hips, {0.0f, 6.0f * s, 0.0f});
    Turn(p, B::Chest, {0.0f, -8.0f * s, 0.0f});
    RelaxedArms(p, 22.0f * s);
    HipsAt(p, -0.02f + 0.02f * std::abs(Wave(t, kStep * 2.0f)));
}

void Stand(float t, hl::Pose& p) {
    RelaxedArms(p);
    Turn(p, B::Spine, {1.5f * Wave(t, 3.0f), 0.0f, 0.0f});
    HipsAt(p, 0.003f * Wave(t, 3.0f));
}

void PushedBack(float t, hl::Pose& p) {
    const float k = std::min(1.0f, t / 0.3f);
    Turn(p, B::Spine, {-18.0f * k, 0.0f, 0.0f});
    Turn(p, B::Chest, {-10.0f * k, 0.0f, 0.0f});
    Turn(p, B::UpperArmL, {-50.0f * k, 0.0f, -25.0f * k});
    Turn(p, B::UpperArmR, {-50.0f * k, 0.0f, 25.0f * k});
    Turn(p, B::UpperLegL, {15.0f * k, 0.0f, 0.0f});
}

void Beaten(float t, hl::Pose& p) {
    Turn(p, B::Spine, {25.0f, 0.0f, 0.0f});
    Turn(p, B::Neck, {20.0f, 0.0f, 0.0f});
    Turn(p, B::Head, {10.0f + 5.0f * Wave(t, 1.6f), 8.0f * Wave(t, 3.2f), 0.0f});
    Turn(p, B::UpperArmL, {30.0f, 0.0f, -4.0f});
    Turn(p, B::UpperArmR, {30.0f, 0.0f, 4.0f});
    Turn(p, B::LowerArmL, {-70.0f, 0.0f, 0.0f});
    Turn(p, B::LowerArmR, {-70.0f, 0.0f, 0.0f});
    HipsAt(p, -0.03f);
}

// Gate and showcase poses: a few held stances with a slow breathing sway.
void HandsOnHips(float t, hl::Pose& p) {
    Turn(p, B::UpperArmL, {0.0f, 0.0f, -40.0f});
    Turn(p, B::UpperArmR, {0.0f, 0.0f, 40.0f});
    Turn(p, B::LowerArmL, {0.0f, 80.0f, 60.0f});
    Turn(p, B::LowerArmR, {0.0f, -80.0f, -60.0f});
    Turn(p, B::Hips, {0.0f, 0.0f, 4.0f});
    HipsAt(p, 0.0f, 0.02f + 0.003f * Wave(t, 2.5f));
}

void OneHandUp(float t, hl::Pose& p) {
    Turn(p, B::UpperArmR, {0.0f, 0.0f, 150.0f + 4.0f * Wave(t, 2.0f)});
    Turn(p, B::LowerArmR, {0.0f, 0.0f, 30.0f});
    Turn(p, B::UpperArmL, {0.0f, 0.0f, -8.0f});
    Turn(p, B::Head, {0.0f, 0.0f, -8.0f});
    Turn(p, B::UpperLegL, {-10.0f, 0.0f, -6.0f});
}

void CrossedLegs(float t, hl::Pose& p) {
    Turn(p, B::UpperLegL, {0.0f, 0.0f, 8.0f});
    Turn(p, B::UpperLegR, {0.0f, 0.0f, -6.0f});
    Turn(p, B::UpperArmL, {-20.0f, 0.0f, -12.0f});
    Turn(p, B::UpperArmR, {-20.0f, 0.0f, 12.0f});
    Turn(p, B::LowerArmL, {-60.0f, 0.0f, 0.0f});
    Turn(p, B::LowerArmR, {-60.0f, 0.0f, 0.0f});
    Turn(p, B::Chest, {0.0f, 10.0f * Wave(t, 4.0f), 0.0f});
}

void Shrug(float t, hl::Pose& p) {
    Turn(p, B::UpperArmL, {0.0f, 0.0f, -25.0f});
    Turn(p, B::UpperArmR, {0.0f, 0.0f, 25.0f});
    Turn(p, B::LowerArmL, {-90.0f, 0.0f, 0.0f});
    Turn(p, B::LowerArmR, {-90.0f, 0.0f, 0.0f});
    Turn(p, B::Head, {-6.0f, 0.0f, 6.0f * Wave(t, 3.0f)});
    Turn(p, B::Hips, {0.0f, -8.0f, 0.0f});
}

// Moves the skirt bones out as far as the stride reaches: for each leg the knee, the
// ankle and the toe, as far ahead of (behind) the hinge as their depth below it allows, less the
// room the cloth has at rest, so cloth that follows the bones in proportion to its
// depth stays outside both legs.
void FollowStride(hl::Pose& p) {
    float ahead = 0.0f, behind = 0.0f;
    for (const auto& [upper, lower] : {std::pair{B::UpperLegL, B::LowerLegL}, std::pair{B::UpperLegR, B::LowerLegR}}) {
        const hl::Pose::Bone* thigh = p.Find(Key(upper));
        const hl::Pose::Bone* shin = p.Find(Key(lower));
        const glm::quat hip = thigh ? thigh->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const glm::quat knee = hip * (shin ? shin->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 kneeAt = hip * CharacterRig::LocalRest(lower);
        const glm::vec3 ankleAt = kneeAt + knee * CharacterRig::LocalRest(lower == B::LowerLegL ? B::FootL : B::FootR);
        const glm::vec3 toeAt = ankleAt + knee * kToe;
        // How far each point may stray from the hinge's vertical before the cloth must
        // follow; the toe only counts once the foot is lifted toward a hem.
        struct Point {
            glm::vec3 at;
            float room, deepest;
        };
        const float toeRest = -(CharacterRig::LocalRest(lower).y + CharacterRig::LocalRest(B::FootL).y + kToe.y);
        const Point points[] = {{kneeAt, kClothEase, 1e9f}, {ankleAt, kClothEase, 1e9f},
                                {toeAt, kToe.z + kToeRoom, toeRest - kToeLift}};
        for (const auto& [joint, room, deepest] : points) {
            const float depth = -joint.y;
            if (depth < kMinDepth || depth > deepest) continue;
            ahead = std::max(ahead, (joint.z - room) / depth);
            behind = std::max(behind, (-joint.z - room) / depth);
        }
    }
    const glm::vec3 rest = CharacterRig::LocalRest(B::SkirtFront);
    p.SetPosition(Key(B::SkirtFront), rest + glm::vec3(0.0f, 0.0f, ahead * CharacterRig::kSkirtDepth));
    p.SetPosition(Key(B::SkirtBack), rest - glm::vec3(0.0f, 0.0f, behind * CharacterRig::kSkirtDepth));
}

using Sampler = void (*)(float, hl::Pose&);
constexpr Sampler kStances[] = {HandsOnHips, OneHandUp, CrossedLegs, Shrug};
constexpr float kStanceLength = 4.0f;

hl::AnimationClipPtr Clip(std::string name, float length, bool loop, Sampler sampler) {
    return std::make_shared<hl::AnimationClip>(std::move(name), length, loop, [sampler](float t, hl::Pose& p) {
        sampler(t, p);
        FollowStride(p);
    });
}

}  // namespace

hl::AnimationClipPtr ModelAnimations::GatePose(int variant) {
    const int n = static_cast<int>(std::size(kStances));
    return Clip(states::kPoseClip, kStanceLength, true, kStances[((variant % n) + n) % n]);
}

std::shared_ptr<const hl::AnimatorController> ModelAnimations::Controller() {
    static const std::shared_ptr<const hl::AnimatorController> controller = [] {
        auto c = std::make_shared<hl::AnimatorController>();
        c->name = "fashion model";
        c->parameters.SetInteger(states::kParameter, states::kModelInitial);
        c->parameters.SetInteger(states::kPoseParameter, 0);
        c->AddClip(Clip("walk", 0.9f, true, Walk));
        c->AddClip(Clip("stand", 3.0f, true, Stand));
        c->AddClip(Clip("pushed", 0.75f, false, PushedBack));
        c->AddClip(Clip("beaten", 3.2f, true, Beaten));
        c->AddClip(GatePose(0));
        for (int i = 1; i < kGatePoseCount; ++i) c->AddClip(Clip("pose " + std::to_string(i), kStanceLength, true, kStances[i]));
        for (int i = 0; i < kShowcaseCount; ++i)
            c->AddClip(Clip("showcase " + std::to_string(i), kStanceLength, true, kStances[(i + 1) % std::size(kStances)]));
        c->chooseClip = [](const hl::AnimatorParameters& p) -> std::string {
            const int state = p.GetInteger(states::kParameter);
            switch (state) {
                case states::kModelWalking: return "walk";
                case states::kModelStanding: return "stand";
                case states::kModelPushedBack: return "pushed";
                case states::kModelBeaten: return "beaten";
                default: break;
            }
            if (state >= kFirstShowcaseState && state < kFirstShowcaseState + kShowcaseCount)
                return "showcase " + std::to_string(state - kFirstShowcaseState);
            const int pose = p.GetInteger(states::kPoseParameter);
            return pose > 0 && pose < kGatePoseCount ? "pose " + std::to_string(pose) : states::kPoseClip;
        };
        return std::shared_ptr<const hl::AnimatorController>(std::move(c));
    }();
    return controller;
}
