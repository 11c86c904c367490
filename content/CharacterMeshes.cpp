/*
 * Generates the skinned meshes of the dressing-room model in code: body, eyes, underwear,
 * garments, accessories and hair. Width tables give the body's half-widths by height; the ring
 * helpers sample them, add the garment's thickness and attach bone weights, and MeshBuilder lofts
 * the rings into surfaces. Cloth and body share these tables and weight functions, which keeps
 * them together when the rig moves. Garment finds a shape function by category and shape name and
 * runs it on a Shape, which gives it parameters and material slots. The selected slot is shared
 * state: geometry goes to the slot chosen last, so the order of slot calls and drawing calls
 * matters.
 */
#include "content/CharacterMeshes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "content/MeshBuilder.h"

using B = CharacterRig::Bone;
using Ring = MeshBuilder::Ring;
using Skin = MeshBuilder::Skin;

namespace {

// Body measurements of the rest pose (units; feet on y = 0, facing +z).
constexpr float kWaistY = 0.99f;
constexpr float kCrotchY = 0.84f;
constexpr float kNeckY = 1.47f;
constexpr float kShoulderY = 1.44f;
constexpr float kWristY = 0.89f;
constexpr float kAnkleY = 0.06f;
constexpr float kLegX = 0.09f;
constexpr float kArmX = 0.195f;
constexpr glm::vec3 kHeadCentre{0.0f, 1.665f, 0.01f};
constexpr glm::vec3 kHeadRadii{0.095f, 0.115f, 0.102f};
constexpr float kEyeX = 0.037f;  // the eyes' centres, either side of the nose
constexpr float kEyeY = 1.673f;

// A horizontal ellipse of the body at height y: rx is the half-width sideways, rz the half-depth
// front to back.
struct Profile {
    float y, rx, rz;
};

// Torso half-widths from the crotch up to the neck.
constexpr Profile kTorso[] = {{0.80f, 0.135f, 0.095f}, {0.88f, 0.168f, 0.11f}, {0.98f, 0.156f, 0.102f},
                              {1.07f, 0.128f, 0.088f}, {1.17f, 0.125f, 0.086f}, {1.27f, 0.145f, 0.1f},
                              {1.36f, 0.165f, 0.104f}, {1.43f, 0.14f, 0.08f},   {1.48f, 0.052f, 0.048f}};
// Limb half-widths from the ankle (wrist) up: a calf, a slimmer knee, a full thigh.
constexpr Profile kLeg[] = {{0.04f, 0.033f, 0.033f}, {0.12f, 0.039f, 0.042f}, {0.32f, 0.056f, 0.06f},
                            {0.47f, 0.05f, 0.052f},  {0.66f, 0.075f, 0.078f}, {0.90f, 0.086f, 0.088f}};
constexpr Profile kArm[] = {{0.88f, 0.027f, 0.025f}, {1.0f, 0.034f, 0.032f}, {1.14f, 0.037f, 0.036f},
                            {1.30f, 0.044f, 0.044f}, {1.45f, 0.05f, 0.05f}};

// Interpolates linearly between the two rows around y; the rows must be sorted by rising y. Beyond
// either end the end row's widths are kept, while the y returned is the one asked for. For kLeg at
// 0.22, halfway between the rows at 0.12 and 0.32, rx is 0.0475 and rz 0.051.
template <size_t N> Profile Sample(const Profile (&table)[N], float y) {
    if (y <= table[0].y) return {y, table[0].rx, table[0].rz};
    for (size_t i = 1; i < N; ++i)
        if (y <= table[i].y) {
            // Reaching row i means y is above row i - 1, so the divisor is greater than zero.
            const float t = (y - table[i - 1].y) / (table[i].y - table[i - 1].y);
            return {y, glm::mix(table[i - 1].rx, table[i].rx, t), glm::mix(table[i - 1].rz, table[i].rz, t)};
        }
    return {y, table[N - 1].rx, table[N - 1].rz};
}

// How far y has come from `from` to `to`, held within 0 to 1. The two ends must differ, or this
// divides by zero.
float Blend(float y, float from, float to) { return std::clamp((y - from) / (to - from), 0.0f, 1.0f); }

// In a two-bone skin the third value is the second bone's share: at y = 1.05 hips and spine hold
// half each. Every band starts on the bone where the one below it ends, so the weights do not jump
// at a border and tear the surface when the rig bends.
Skin TorsoSkin(float y) {
    if (y < 1.0f) return B::Hips;
    if (y < 1.1f) return {B::Hips, B::Spine, Blend(y, 1.0f, 1.1f)};
    if (y < 1.25f) return {B::Spine, B::Chest, Blend(y, 1.1f, 1.25f)};
    if (y < 1.45f) return B::Chest;
    return {B::Chest, B::Neck, Blend(y, 1.45f, 1.5f)};
}

// A negative side means the left bones, matching the negative x the callers use for that side.
// `part` indexes the array unchecked and must be 0 to 2.
B LegBone(int side, int part) {  // part 0 upper, 1 lower, 2 foot
    static constexpr B kLeft[] = {B::UpperLegL, B::LowerLegL, B::FootL};
    static constexpr B kRight[] = {B::UpperLegR, B::LowerLegR, B::FootR};
    return side < 0 ? kLeft[part] : kRight[part];
}

B ArmBone(int side, int part) {  // part 0 upper, 1 lower, 2 hand
    static constexpr B kLeft[] = {B::UpperArmL, B::LowerArmL, B::HandL};
    static constexpr B kRight[] = {B::UpperArmR, B::LowerArmR, B::HandR};
    return side < 0 ? kLeft[part] : kRight[part];
}

// The knee blends between 0.42 and 0.55 and the ankle between 0.04 and 0.09; outside these bands
// one bone holds the ring. At 0.485 the lower and upper leg share it equally.
Skin LegSkin(int side, float y) {
    if (y > 0.55f) return LegBone(side, 0);
    if (y > 0.42f) return {LegBone(side, 1), LegBone(side, 0), Blend(y, 0.42f, 0.55f)};
    if (y > 0.09f) return LegBone(side, 1);
    return {LegBone(side, 2), LegBone(side, 1), Blend(y, 0.04f, 0.09f)};
}

// The elbow blends between 1.09 and 1.19. Everything below stays on the lower arm, so long sleeves
// do not follow the hand bone.
Skin ArmSkin(int side, float y) {
    if (y > 1.19f) return ArmBone(side, 0);
    if (y > 1.09f) return {ArmBone(side, 1), ArmBone(side, 0), Blend(y, 1.09f, 1.19f)};
    return ArmBone(side, 1);
}

// Cloth that hangs from the hips over both legs (skirts, coat tails): the deeper below
// the hips, the more its front follows the rig's skirt-front bone and its back the
// skirt-back bone, which the clips push out as far as the stride reaches; the sides
// blend both.
constexpr float kSeam = 0.1f;  // half-depth of the band where front and back meet

// Smoothstep for t within 0 to 1: the slope is zero at both ends, so the blend between front and
// back starts and stops without a crease.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

hl::Mesh::BoneWeights Drape(glm::vec3 p) {
    // Cloth at or above this height stays entirely on the hips; from kSkirtDepth below it, the two
    // skirt bones carry it completely.
    const float pivot = CharacterRig::RestPosition(B::SkirtFront).y;
    const float hang = std::clamp((pivot - p.y) / CharacterRig::kSkirtDepth, 0.0f, 1.0f);
    const float front = Smooth(Blend(p.z, -kSeam, kSeam));
    hl::Mesh::BoneWeights w;
    w.bone = {B::Hips, B::SkirtFront, B::SkirtBack, B::Hips};
    // The weights add up to 1 for any point. Halfway down at z = 0 they are 0.5 hips, 0.25 front
    // and 0.25 back. The fourth bone only fills the array and has weight 0.
    w.weight = {1.0f - hang, hang * front, hang * (1.0f - front), 0.0f};
    return w;
}

float ArmX(int side, float y) { return static_cast<float>(side) * (kArmX + 0.02f * Blend(kShoulderY - y, 0.0f, 0.55f)); }

// Rings from `bottom` up to `top`, both included. `bulk` scales the body's width and `inflate`
// then adds a fixed thickness. `count` must be at least 2, since the step divides by count - 1.
std::vector<Ring> TorsoRings(float bottom, float top, float inflate, float bulk = 1.0f, int count = 7) {
    std::vector<Ring> rings;
    for (int i = 0; i < count; ++i) {
        const float y = glm::mix(bottom, top, static_cast<float>(i) / static_cast<float>(count - 1));
        const Profile p = Sample(kTorso, y);
        rings.push_back({{0.0f, y, 0.0f}, p.rx * bulk + inflate, p.rz * bulk + inflate, TorsoSkin(y)});
    }
    return rings;
}

// One leg from `top` down to `bottom`; `extra(y)` widens it (flares, boots).
std::vector<Ring> LegRings(int side, float top, float bottom, float inflate, const std::function<float(float)>& extra,
                           int count = 6) {
    // These rings run downwards, unlike the torso's. Width and skin are both taken at the ring's
    // own height, so a shorter leg still bends at the knee. `count` must be at least 2.
    std::vector<Ring> rings;
    for (int i = 0; i < count; ++i) {
        const float y = glm::mix(top, bottom, static_cast<float>(i) / static_cast<float>(count - 1));
        const Profile p = Sample(kLeg, y);
        const float grow = inflate + extra(y);
        rings.push_back({{static_cast<float>(side) * kLegX, y, 0.005f}, p.rx + grow, p.rz + grow, LegSkin(side, y)});
    }
    return rings;
}

std::vector<Ring> ArmRings(int side, float top, float bottom, float inflate, int count = 5) {
    std::vector<Ring> rings;
    // Runs from the shoulder end down, with the centre following ArmX, so that sleeves lean
    // exactly as the bare arm does. `count` must be at least 2 here too.
    for (int i = 0; i < count; ++i) {
        const float y = glm::mix(top, bottom, static_cast<float>(i) / static_cast<float>(count - 1));
        const Profile p = Sample(kArm, y);
        rings.push_back({{ArmX(side, y), y, 0.0f}, p.rx + inflate, p.rz + inflate, ArmSkin(side, y)});
    }
    return rings;
}

float NoExtra(float) { return 0.0f; }

constexpr int kSides[] = {-1, 1};

// What a shape function works with: the builder, the garment's parameters and its slots.
class Shape {
public:
    // Keeps references to both arguments, so the builder and the garment must outlive the Shape.
    Shape(MeshBuilder& b, const GarmentCatalogue::Garment& g) : b(b), g_(g) {}

    MeshBuilder& b;
    // The fallback applies only when the parameter is absent; a value of 0 in the catalogue is
    // used as 0.
    float P(const char* name, float fallback) const {
        const auto it = g_.params.find(name);
        return it == g_.params.end() ? fallback : it->second;
    }
    void Fabric() { b.Slot(0); }
    // Selects the slot of that name; false when the garment has none (the detail is left out).
    bool Detail(std::string_view slotName) {
        // A match leaves the slot selected for everything drawn afterwards, so a shape that
        // returns to its main cloth must call Fabric() again. A miss leaves the selection as it
        // was.
        for (size_t i = 0; i < g_.slots.size(); ++i)
            if (g_.slots[i].name == slotName) {
                b.Slot(i);
                return true;
            }
        return false;
    }

private:
    const GarmentCatalogue::Garment& g_;
};

using ShapeFn = void (*)(Shape&);

// ---- bottoms ----

void Waistband(Shape& s, float inflate) {
    // Selects no slot itself: the band is drawn in whichever one the caller has just chosen.
    const Profile p = Sample(kTorso, kWaistY - 0.01f);
    s.b.Torus({0, kWaistY - 0.01f, 0}, p.rx + inflate + 0.004f, p.rz + inflate + 0.004f, 0.012f, 1, B::Hips);
}

void Trousers(Shape& s) {
    const float width = s.P("width", 1.0f), flare = s.P("flare", 0.0f), length = s.P("length", 1.0f);
    const float inflate = 0.012f * width;
    // Length 1 puts the hem at 0.06, by the ankle; length 0.5 puts it at 0.47, by the knee.
    const float hem = 0.88f - 0.82f * length;
    s.Fabric();
    s.b.Loft(TorsoRings(kCrotchY - 0.02f, kWaistY, inflate, width, 4), true, false);
    const auto extra = [&](float y) {
        const float below = Blend(0.62f - y, 0.0f, 0.56f);
        // The flare starts at y = 0.62 and grows with the square of the distance, so the thigh
        // stays slim and the hem opens: with flare 1 it adds 0.0175 at y = 0.34 and 0.07 at y =
        // 0.06. The first term widens the whole leg evenly.
        return 0.035f * (width - 1.0f) * 2.0f + flare * 0.07f * below * below;
    };
    // The legs start at 0.89, above the 0.82 where the seat ends, so the two overlap and no gap
    // shows at the hip. The floor of 0.03 keeps an extra long leg from going through the ground.
    for (int side : kSides) s.b.Loft(LegRings(side, 0.89f, std::max(hem, 0.03f), inflate, extra, 7), false, true);
    // The test also selects the slot: stitching if the garment has it, otherwise trim, otherwise
    // no band at all.
    if (s.Detail("stitching") || s.Detail("trim")) Waistband(s, inflate);
    // The parameter is tested first, so the pockets slot is not selected when no pockets are
    // wanted.
    if (s.P("pockets", 0.0f) > 0.0f && s.Detail("pockets"))
        for (int side : kSides)
            s.b.Box({static_cast<float>(side) * (kLegX + 0.075f), 0.62f, 0.01f}, {0.012f, 0.05f, 0.045f}, LegBone(side, 0));
}

void Shorts(Shape& s) {
    const float length = s.P("length", 0.25f);
    const float hem = 0.88f - 0.82f * length;
    s.Fabric();
    s.b.Loft(TorsoRings(kCrotchY - 0.02f, kWaistY, 0.014f, 1.0f, 4), true, false);
    // Loosens the leg from nothing at 0.88 to the full 0.02 at 0.68 and below.
    const auto extra = [](float y) { return 0.02f * Blend(0.88f - y, 0.0f, 0.2f); };
    for (int side : kSides) s.b.Loft(LegRings(side, 0.89f, hem, 0.014f, extra, 3), false, true);
    if (s.Detail("trim") || s.Detail("buttons"))
        for (int side : kSides) {
            const Profile p = Sample(kLeg, hem);
            // The 0.036 is the cloth's 0.014 plus the 0.02 of loosening, and 0.002 more so that
            // the trim lies just outside the hem.
            s.b.Torus({static_cast<float>(side) * kLegX, hem + 0.008f, 0.005f}, p.rx + 0.036f, p.rz + 0.036f, 0.008f, 1,
                      LegSkin(side, hem));
        }
}

void Skirt(Shape& s) {
    const float length = s.P("length", 0.5f), flare = s.P("flare", 0.3f);
    // The default length 0.5 gives a hem at 0.46.
    const float hem = kWaistY - 0.1f - 0.86f * length;
    const Profile waist = Sample(kTorso, kWaistY);
    const Profile hips = Sample(kTorso, 0.88f);
    std::vector<Ring> rings;
    constexpr int kRings = 6;
    for (int i = 0; i < kRings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRings - 1);
        const float y = glm::mix(kWaistY, hem, t);
        // The first ring hugs the waist; the others start from the hip width and spread towards
        // the hem. With flare 0.3 the hem's half-width is 0.168 + 0.02 + 0.02 + 0.06 = 0.268.
        const float rx = i == 0 ? waist.rx + 0.014f : hips.rx + 0.02f + (0.02f + flare * 0.2f) * t;
        const float rz = i == 0 ? waist.rz + 0.014f : hips.rz + 0.03f + (0.02f + flare * 0.16f) * t;
        rings.push_back({{0.0f, y, 0.0f}, rx, rz, B::Hips});
    }
    s.Fabric();
    // Marks where the skirt's vertices begin, for the reskinning at the end.
    const size_t first = s.b.VertexCount();
    s.b.Loft(rings, false, false, s.P("pleats", 0.0f) > 0.0f ? 20 : 12);
    if (s.Detail("trim")) s.b.Torus(rings.back().center, rings.back().rx, rings.back().rz, 0.01f, 1, B::Hips, 16);
    // Replaces the plain hips weights given above. It comes after the trim so that the trim drapes
    // with the cloth; done earlier, the trim would stay with the hips while the hem swings.
    s.b.Reskin(first, Drape);
}

void Overalls(Shape& s) {
    Shorts(s);
    // Shorts may have left its trim or buttons slot selected, and the bib and straps belong to the
    // main cloth.
    s.Fabric();
    s.b.Box({0.0f, 1.16f, 0.1f}, {0.1f, 0.15f, 0.012f}, {B::Spine, B::Chest, 0.5f});
    for (int side : kSides) {
        const float x = static_cast<float>(side) * 0.08f;
        s.b.Limb({x, 1.3f, 0.11f}, {x * 1.2f, 1.45f, 0.0f}, 0.012f, 0.012f, B::Chest, B::Chest, 6);
        // The back strap runs from shoulder to waist, so it is bound to the chest at one end and
        // the hips at the other and stretches between them as she bends.
        s.b.Limb({x * 1.2f, 1.45f, 0.0f}, {x, 1.0f, -0.11f}, 0.012f, 0.012f, B::Chest, B::Hips, 6);
    }
    if (s.Detail("buttons"))
        for (int side : kSides) s.b.Ellipsoid({static_cast<float>(side) * 0.08f, 1.29f, 0.116f}, glm::vec3(0.012f), B::Chest, -90, 90, 6, 3);
}

// ---- tops ----

void Top(Shape& s) {
    const float sleeve = s.P("sleeve", 0.35f), length = s.P("length", 1.0f), bulk = s.P("bulk", 1.0f);
    const float collar = s.P("collar", 0.0f);
    const float inflate = 0.014f * bulk;
    // Length 1 ends the top at 0.92, over the hips; length 0.5 gives a cropped one ending at
    // 1.195.
    const float hem = kNeckY - 0.55f * length;
    s.Fabric();
    s.b.Loft(TorsoRings(hem, kNeckY - 0.01f, inflate, bulk, 7), true, true);
    if (sleeve > 0.0f)
        for (int side : kSides) {
            const float puff = s.P("puff", 0.0f) > 0.0f ? 0.012f : 0.0f;
            // Sleeve 1 reaches the wrist at 0.89 and the default 0.35 stops at about 1.25, above
            // the elbow. Sleeve 0 skips this step and leaves the top sleeveless.
            s.b.Loft(ArmRings(side, kShoulderY + 0.01f, kShoulderY - 0.55f * sleeve, inflate + puff), true, true);
        }
    // The `collar` parameter and the `collar` slot are separate: a parameter of 1 or more raises a
    // high neck in the main cloth, while the slot adds a ring at the neckline. The high neck has
    // to come before the Detail calls, while the fabric slot is still selected.
    if (collar >= 1.0f) s.b.Loft(TorsoRings(kNeckY - 0.02f, 1.58f, 0.012f, 1.0f, 3), false, false);
    if (s.Detail("print")) s.b.Box({0.0f, 1.3f, 0.108f}, {0.065f, 0.05f, 0.006f}, B::Chest);
    if (s.Detail("collar")) s.b.Torus({0.0f, kNeckY - 0.01f, 0.0f}, 0.07f, 0.065f, 0.016f, 1, {B::Chest, B::Neck, 0.3f});
    if (s.Detail("buttons"))
        for (int i = 0; i < 4; ++i) {
            // The spacing shrinks with the length so that the buttons fit a cropped top: for
            // length 1 they sit at 1.41, 1.31, 1.21 and 1.11.
            const float y = kNeckY - 0.06f - 0.1f * static_cast<float>(i) * length;
            const Profile p = Sample(kTorso, y);
            // The depth repeats the torso loft's own formula plus 0.002, which sets the button on
            // the cloth at that height. A change to the loft's thickness must be made here too.
            s.b.Ellipsoid({0.0f, y, p.rz * bulk + inflate + 0.002f}, {0.008f, 0.008f, 0.004f}, TorsoSkin(y), -90, 90, 6, 3);
        }
    // This slot covers both the sleeve ends and a band at the hem; a sleeveless top gets the band
    // alone.
    if (s.Detail("cuffs")) {
        for (int side : kSides)
            if (sleeve > 0.0f) {
                const float y = kShoulderY - 0.55f * sleeve + 0.01f;
                const Profile p = Sample(kArm, y);
                s.b.Torus({ArmX(side, y), y, 0.0f}, p.rx + inflate + 0.006f, p.rz + inflate + 0.006f, 0.008f, 1, ArmSkin(side, y));
            }
        const Profile p = Sample(kTorso, hem + 0.01f);
        s.b.Torus({0.0f, hem + 0.01f, 0.0f}, p.rx * bulk + inflate + 0.004f, p.rz * bulk + inflate + 0.004f, 0.01f, 1, TorsoSkin(hem));
    }
    if (s.Detail("trim")) {
        const Profile p = Sample(kTorso, hem + 0.008f);
        s.b.Torus({0.0f, hem + 0.008f, 0.0f}, p.rx + inflate + 0.004f, p.rz + inflate + 0.004f, 0.009f, 1, TorsoSkin(hem));
    }
}

// ---- outerwear ----

void Outer(Shape& s) {
    const float length = s.P("length", 0.6f), bulk = s.P("bulk", 1.0f);
    const float inflate = 0.03f * bulk;
    // The default length 0.6 ends the coat at 0.96; length 1 takes it down to 0.62, over the
    // thighs.
    const float hem = kNeckY - 0.85f * length;
    std::vector<Ring> rings;
    constexpr int kRings = 9;
    for (int i = 0; i < kRings; ++i) {
        const float y = glm::mix(hem, kNeckY, static_cast<float>(i) / static_cast<float>(kRings - 1));
        // Sampling stops at 0.88, the widest row of the torso, because the table narrows towards
        // the crotch and a long coat would otherwise pinch in below the hips.
        const Profile p = Sample(kTorso, std::max(y, 0.88f));
        // Below the hips the coat hangs free of the legs.
        const float hang = Blend(0.88f - y, 0.0f, 0.3f) * 0.05f;
        rings.push_back({{0.0f, y, 0.0f}, p.rx * bulk + inflate + hang, p.rz * bulk + inflate + hang, TorsoSkin(std::max(y, 0.9f))});
    }
    s.Fabric();
    const size_t first = s.b.VertexCount();
    s.b.Loft(rings, true, false, 12);
    // Below the waist the coat drapes like a skirt; above it, the torso weights apply. This must
    // run before the sleeves are added: they reach down to 0.92, under the waist height, and would
    // otherwise be tied to the hips and skirt bones.
    s.b.Reskin(first, [&](glm::vec3 p) { return p.y < kWaistY ? Drape(p) : MeshBuilder::Weights(TorsoSkin(p.y)); });
    for (int side : kSides) s.b.Loft(ArmRings(side, kShoulderY + 0.015f, kWristY + 0.03f, 0.02f * bulk + 0.008f), true, true);
    // The padding rolls reuse rings 1, 3, 5 and 7 of the coat, so they follow its outline for any
    // length or bulk.
    if (s.P("quilted", 0.0f) > 0.0f)
        for (int i = 1; i < kRings - 1; i += 2) s.b.Torus(rings[i].center, rings[i].rx, rings[i].rz, 0.012f, 1, rings[i].skin);
    if (s.P("lapel", 0.0f) > 0.0f)
        for (int side : kSides)
            s.b.Box({static_cast<float>(side) * 0.045f, 1.33f, 0.12f * bulk + 0.01f}, {0.03f, 0.09f, 0.006f}, B::Chest,
                    static_cast<float>(side) * 12.0f);
    if (s.Detail("buttons"))
        for (int i = 0; i < 3; ++i) {
            const float y = 1.3f - 0.12f * static_cast<float>(i);
            const Profile p = Sample(kTorso, y);
            s.b.Ellipsoid({0.02f, y, p.rz * bulk + inflate + 0.003f}, {0.01f, 0.01f, 0.005f}, TorsoSkin(y), -90, 90, 6, 3);
        }
    // Centred between hem and neck with half that distance as its half-height, so the zip runs the
    // full length of the coat. Its depth comes from the middle ring.
    if (s.Detail("zip")) s.b.Box({0.0f, (hem + kNeckY) * 0.5f, rings[kRings / 2].rz + 0.002f}, {0.006f, (kNeckY - hem) * 0.5f, 0.004f}, B::Spine);
    if (s.Detail("belt")) {
        const Profile p = Sample(kTorso, 1.02f);
        s.b.Torus({0.0f, 1.02f, 0.0f}, p.rx * bulk + inflate + 0.006f, p.rz * bulk + inflate + 0.006f, 0.013f, 1, TorsoSkin(1.02f));
    }
    if (s.Detail("lining")) s.b.Torus({0.0f, kNeckY, 0.0f}, 0.085f, 0.075f, 0.02f, 1, {B::Chest, B::Neck, 0.3f});
}

// ---- shoes ----

constexpr float kFootZ = 0.045f;  // centre of the foot along z

void Sole(Shape& s, int side, float lift, float heel) {
    const float x = static_cast<float>(side) * kLegX;
    // Centre height and half-height are equal, so the sole stands on y = 0 and only its top rises:
    // a lift of 0.012 makes it 0.028 thick. The heel block below works the same way. The caller
    // selects the slot first.
    s.b.Box({x, 0.008f + lift * 0.5f, kFootZ + 0.01f}, {0.05f, 0.008f + lift * 0.5f, 0.11f}, LegBone(side, 2));
    if (heel > 0.0f) s.b.Box({x, heel * 0.5f, kFootZ - 0.08f}, {0.03f, heel * 0.5f, 0.025f}, LegBone(side, 2));
}

void Sneakers(Shape& s) {
    const float platform = s.P("platform", 0.0f);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        // Selected again for each foot, because the sole and laces of the first foot leave another
        // slot active.
        s.Fabric();
        s.b.Box({x, 0.05f + platform, kFootZ}, {0.047f, 0.035f, 0.105f}, LegBone(side, 2));
        s.b.Ellipsoid({x, 0.04f + platform, kFootZ + 0.09f}, {0.046f, 0.03f, 0.035f}, LegBone(side, 2));
        // The sole's top is at 0.026 plus the platform and the upper starts at 0.015 plus the
        // platform, so they overlap for any platform height.
        if (s.Detail("sole")) Sole(s, side, platform + 0.01f, 0.0f);
        if (s.Detail("laces")) s.b.Box({x, 0.088f + platform, kFootZ + 0.04f}, {0.022f, 0.005f, 0.04f}, LegBone(side, 2));
    }
}

void Heels(Shape& s) {
    const float heel = s.P("heel", 0.08f);
    s.Fabric();
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        // The back of the shoe rises with the heel, to a centre of 0.062 for the default 0.08,
        // while the toe piece below stays near the ground.
        s.b.Box({x, 0.03f + heel * 0.4f, kFootZ + 0.02f}, {0.042f, 0.028f, 0.09f}, LegBone(side, 2));
        s.b.Ellipsoid({x, 0.025f, kFootZ + 0.1f}, {0.04f, 0.022f, 0.04f}, LegBone(side, 2));
        s.b.Box({x, heel * 0.5f, kFootZ - 0.07f}, {0.012f, heel * 0.5f, 0.012f}, LegBone(side, 2));
    }
}

void Sandals(Shape& s) {
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        if (s.Detail("sole")) Sole(s, side, 0.012f, 0.0f);
        // Comes after the sole, which may have switched the slot, so the straps are drawn in the
        // main material.
        s.Fabric();
        for (int i = 0; i < 3; ++i)
            s.b.Box({x, 0.045f, kFootZ - 0.04f + 0.055f * static_cast<float>(i)}, {0.05f, 0.01f, 0.01f}, LegBone(side, 2));
        s.b.Torus({x, 0.085f, 0.0f}, 0.04f, 0.04f, 0.007f, 1, LegSkin(side, 0.085f));
    }
}

void Flats(Shape& s) {
    const float toe = s.P("toe", 0.5f);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        s.Fabric();
        s.b.Box({x, 0.03f, kFootZ}, {0.046f, 0.028f, 0.1f}, LegBone(side, 2));
        // `toe` lengthens the front only: 0 gives a round toe 0.03 long, 1 a pointed one of 0.06.
        s.b.Ellipsoid({x, 0.03f, kFootZ + 0.09f}, {0.045f, 0.028f, 0.03f + 0.03f * toe}, LegBone(side, 2));
        if (s.Detail("buckle") || s.Detail("bow"))
            s.b.Box({x, 0.062f, kFootZ + 0.08f}, {0.022f, 0.008f, 0.012f}, LegBone(side, 2));
    }
}

void Boots(Shape& s) {
    const float height = s.P("height", 0.2f), heel = s.P("heel", 0.05f);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        s.Fabric();
        s.b.Box({x, 0.05f + heel * 0.3f, kFootZ}, {0.05f, 0.04f, 0.108f}, LegBone(side, 2));
        // The height counts from the ankle, so the default 0.2 ends the shaft at 0.26.
        const float top = kAnkleY + height;
        // Taller boots get more rings so that they can bend with the leg: a height of 0.4 gives 4,
        // and short ones keep at least 3.
        s.b.Loft(LegRings(side, top, 0.05f, 0.016f, [](float) { return 0.0f; }, std::max(3, static_cast<int>(height * 12.0f))), true, true);
        if (s.Detail("sole")) Sole(s, side, 0.012f, heel);
        if (s.Detail("trim")) {
            const Profile p = Sample(kLeg, top);
            s.b.Torus({x, top, 0.005f}, p.rx + 0.022f, p.rz + 0.022f, 0.012f, 1, LegSkin(side, top));
        }
        // Sole already adds the heel when the garment has that slot, so this block covers only
        // boots without one. Fabric() is needed because the trim may still be selected.
        if (heel > 0.0f && !s.Detail("sole")) {
            s.Fabric();
            s.b.Box({x, heel * 0.5f, kFootZ - 0.075f}, {0.022f, heel * 0.5f, 0.02f}, LegBone(side, 2));
        }
    }
}

// ---- accessories (one material each) ----

void Hat(Shape& s) {
    const float brim = s.P("brim", 0.2f);
    // A flat ellipsoid serves as the brim: the parameter adds to the head's 0.1, so the default
    // 0.2 gives a radius of 0.3.
    s.b.Ellipsoid({0.0f, 1.745f, 0.01f}, {0.1f + brim, 0.01f, 0.1f + brim}, B::Head, -90, 90, 16, 4);
    s.b.Loft({{{0.0f, 1.74f, 0.01f}, 0.1f, 0.108f, B::Head}, {{0.0f, 1.87f, 0.01f}, 0.09f, 0.096f, B::Head}}, false, true, 14);
}

void Beanie(Shape& s) {
    // Latitudes 0 to 90 keep only the upper half of the ellipsoid, leaving the face free; the
    // torus forms the rolled edge around its rim.
    s.b.Ellipsoid({0.0f, 1.69f, 0.005f}, {0.106f, 0.13f, 0.113f}, B::Head, 0, 90, 12, 5);
    s.b.Torus({0.0f, 1.7f, 0.005f}, 0.108f, 0.115f, 0.014f, 1, B::Head);
}

void Cap(Shape& s) {
    s.b.Ellipsoid({0.0f, 1.7f, 0.005f}, {0.104f, 0.11f, 0.11f}, B::Head, 0, 90, 12, 5);
    s.b.Box({0.0f, 1.708f, 0.15f}, {0.075f, 0.006f, 0.055f}, B::Head);
}

void Glasses(Shape& s) {
    for (int side : kSides) {
        // The rims are centred on the eyes' x and sit at z = 0.104, just ahead of the eyeballs,
        // which end at 0.102. Moving the eyes means moving these too.
        s.b.Torus({static_cast<float>(side) * 0.037f, 1.675f, 0.104f}, 0.024f, 0.02f, 0.004f, 2, B::Head, 10);
        s.b.Box({static_cast<float>(side) * 0.094f, 1.68f, 0.05f}, {0.003f, 0.003f, 0.055f}, B::Head);
    }
    s.b.Box({0.0f, 1.68f, 0.106f}, {0.014f, 0.003f, 0.003f}, B::Head);
}

void Sunglasses(Shape& s) {
    for (int side : kSides) {
        // Solid flattened lenses whose front, at z = 0.112, lies ahead of the whole eye, so they
        // hide it.
        s.b.Ellipsoid({static_cast<float>(side) * 0.039f, 1.673f, 0.106f}, {0.031f, 0.023f, 0.006f}, B::Head, -90, 90, 10, 4);
        s.b.Box({static_cast<float>(side) * 0.095f, 1.68f, 0.05f}, {0.004f, 0.004f, 0.056f}, B::Head);
    }
    s.b.Box({0.0f, 1.68f, 0.108f}, {0.012f, 0.004f, 0.004f}, B::Head);
}

void Bag(Shape& s) {
    s.b.Box({0.25f, 0.9f, 0.03f}, {0.035f, 0.065f, 0.075f}, B::Hips);
    // The strap crosses the body from the bag to the opposite shoulder, tied to the hips at one
    // end and the chest at the other so that it follows a twist of the torso.
    s.b.Limb({0.25f, 0.96f, 0.03f}, {-0.12f, 1.43f, 0.02f}, 0.008f, 0.008f, B::Hips, B::Chest, 5);
}

void Backpack(Shape& s) {
    s.b.Box({0.0f, 1.22f, -0.15f}, {0.11f, 0.14f, 0.05f}, B::Chest);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * 0.08f;
        s.b.Limb({x, 1.34f, -0.11f}, {x, 1.44f, 0.02f}, 0.012f, 0.012f, B::Chest, B::Chest, 5);
        s.b.Limb({x, 1.44f, 0.02f}, {x * 1.3f, 1.2f, 0.11f}, 0.012f, 0.012f, B::Chest, B::Chest, 5);
    }
}

void Belt(Shape& s) {
    const Profile p = Sample(kTorso, 0.96f);
    // Wider than the body by 0.028, which clears the 0.012 thickness of ordinary trousers.
    s.b.Torus({0.0f, 0.96f, 0.0f}, p.rx + 0.028f, p.rz + 0.03f, 0.014f, 1, B::Hips, 18);
    s.b.Box({0.0f, 0.96f, p.rz + 0.045f}, {0.025f, 0.018f, 0.006f}, B::Hips);
}

void Necklace(Shape& s) {
    s.b.Torus({0.0f, 1.43f, 0.012f}, 0.085f, 0.08f, 0.005f, 1, {B::Chest, B::Neck, 0.2f}, 16);
    if (s.P("beads", 0.0f) > 0.0f)
        for (int i = -2; i <= 2; ++i)
            s.b.Ellipsoid({0.03f * static_cast<float>(i), 1.42f - 0.004f * static_cast<float>(i * i), 0.095f}, glm::vec3(0.011f), B::Chest, -90, 90, 6, 3);
    else
        s.b.Ellipsoid({0.0f, 1.39f, 0.105f}, {0.016f, 0.022f, 0.007f}, B::Chest, -90, 90, 8, 4);
}

void Headband(Shape& s) {
    s.b.Torus({0.0f, 1.72f, 0.006f}, 0.1f, 0.108f, 0.012f, 1, B::Head, 16);
    if (s.P("bow", 0.0f) > 0.0f)
        for (int side : kSides) s.b.Ellipsoid({static_cast<float>(side) * 0.03f, 1.745f, 0.07f}, {0.03f, 0.02f, 0.012f}, B::Head, -90, 90, 8, 4);
}

void Earrings(Shape& s) {
    for (int side : kSides) {
        const float x = static_cast<float>(side) * 0.098f;
        s.b.Ellipsoid({x, 1.64f, 0.0f}, glm::vec3(0.008f), B::Head, -90, 90, 6, 3);
        s.b.Ellipsoid({x, 1.61f, 0.0f}, {0.012f, 0.018f, 0.006f}, B::Head, -90, 90, 8, 4);
    }
}

void Bracelet(Shape& s) {
    for (int side : kSides) {
        const float y = kWristY + 0.035f;
        const Profile p = Sample(kArm, y);
        // Bound to the lower arm alone, so that it does not tilt with the hand.
        s.b.Torus({ArmX(side, y), y, 0.0f}, p.rx + 0.008f, p.rz + 0.008f, 0.007f, 1, ArmBone(side, 1), 12);
    }
}

void Socks(Shape& s) {
    const float top = kAnkleY + s.P("height", 0.15f);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kLegX;
        // The ring count grows with the height but never falls below 3: the default sock, from
        // 0.03 to 0.21, would come to 2 and is raised to 3.
        s.b.Loft(LegRings(side, top, 0.03f, 0.006f, NoExtra, std::max(3, static_cast<int>((top - 0.03f) * 14.0f))), false, true);
        s.b.Box({x, 0.032f, kFootZ}, {0.041f, 0.028f, 0.1f}, LegBone(side, 2));
        // Stripes start at 0.1 and repeat every 0.06, stopping 0.02 short of the top: the default
        // sock gets two, at 0.1 and 0.16.
        if (s.P("stripes", 0.0f) > 0.0f)
            for (float y = 0.1f; y < top - 0.02f; y += 0.06f) {
                const Profile p = Sample(kLeg, y);
                s.b.Torus({x, y, 0.005f}, p.rx + 0.008f, p.rz + 0.008f, 0.005f, 1, LegSkin(side, y));
            }
    }
}

// ---- hair (the model's hair material) ----

// The hair over the crown, down to a hairline that leaves the face open: high on the
// forehead, over the ears at the sides, low at the nape.
constexpr float kHairlineFront = 30.0f;  // latitudes, degrees
constexpr float kHairlineNape = -25.0f;

void HairCap(Shape& s, float grow) {
    const auto hairline = [](float longitude) {
        // `front` is 1 straight ahead, 0.5 at the sides and 0 at the back. Cubing it keeps the
        // high hairline to the forehead: at 90 degrees the cube is 0.125, which puts the edge at
        // about -18 degrees, close to the nape's -25.
        const float front = 0.5f + 0.5f * std::cos(glm::radians(longitude));
        return glm::mix(kHairlineNape, kHairlineFront, front * front * front);
    };
    // The shell is a little larger than the head and shifted up and back, so it covers the scalp
    // without coming forward over the face. `grow` thickens it for fuller styles.
    s.b.Shell(kHeadCentre + glm::vec3(0.0f, 0.012f, -0.01f), kHeadRadii + glm::vec3(0.012f + grow, 0.012f + grow, 0.014f + grow),
              B::Head, hairline, 14, 6);
}

// Hair that hangs from the crown around the back and sides of the head, open at the face.
constexpr float kFaceOpening = 62.0f;  // degrees either side of straight ahead

void HairHanging(Shape& s, const std::vector<Ring>& rings) {
    // Runs the long way round, from 62 to 298 degrees, and so leaves 124 degrees open in front.
    s.b.Curtain(rings, kFaceOpening, 360.0f - kFaceOpening, 14);
}

void HairLong(Shape& s) {
    HairCap(s, 0.0f);
    const glm::vec3 c = kHeadCentre;
    // The chest takes over step by step, from 0 through 0.4 and 0.7 to all of it at the tips, so
    // the hair lies on the back when the head turns instead of swinging through the shoulders.
    HairHanging(s, {{{0.0f, c.y + 0.02f, c.z - 0.01f}, 0.108f, 0.118f, B::Head},
                    {{0.0f, 1.6f, c.z - 0.015f}, 0.112f, 0.116f, B::Head},
                    {{0.0f, 1.52f, -0.035f}, 0.118f, 0.1f, {B::Head, B::Chest, 0.4f}},
                    {{0.0f, 1.43f, -0.06f}, 0.122f, 0.075f, {B::Head, B::Chest, 0.7f}},
                    {{0.0f, 1.34f, -0.075f}, 0.118f, 0.06f, B::Chest}});
}

void HairBob(Shape& s) {
    HairCap(s, 0.006f);
    const glm::vec3 c = kHeadCentre;
    // Ends at 1.575, above the shoulders, and can therefore stay on the head bone throughout.
    HairHanging(s, {{{0.0f, c.y + 0.02f, c.z - 0.01f}, 0.112f, 0.124f, B::Head},
                    {{0.0f, 1.62f, c.z - 0.01f}, 0.116f, 0.124f, B::Head},
                    {{0.0f, 1.575f, c.z - 0.015f}, 0.122f, 0.122f, B::Head}});
}

void HairBun(Shape& s) {
    HairCap(s, 0.0f);
    s.b.Ellipsoid({0.0f, 1.8f, -0.06f}, glm::vec3(0.058f), B::Head, -90, 90, 10, 5);
}

void HairPonytail(Shape& s) {
    HairCap(s, 0.0f);
    s.b.Torus({0.0f, 1.73f, -0.108f}, 0.03f, 0.03f, 0.01f, 2, B::Head, 10);  // the band
    // The tail stays partly on the head even at its tip, where the chest holds 0.6, so it trails a
    // turn of the head instead of stopping dead.
    s.b.Loft({{{0.0f, 1.735f, -0.12f}, 0.036f, 0.032f, B::Head},
              {{0.0f, 1.66f, -0.16f}, 0.044f, 0.038f, B::Head},
              {{0.0f, 1.56f, -0.175f}, 0.036f, 0.03f, {B::Head, B::Chest, 0.4f}},
              {{0.0f, 1.46f, -0.17f}, 0.014f, 0.012f, {B::Head, B::Chest, 0.6f}}},
             true, true, 10);
}

void HairPixie(Shape& s) {
    HairCap(s, 0.01f);
    s.b.Ellipsoid({0.025f, 1.745f, 0.07f}, {0.08f, 0.026f, 0.05f}, B::Head, -90, 90, 10, 4);  // the swept fringe
}

void HairCurls(Shape& s) {
    HairCap(s, 0.004f);
    constexpr glm::vec3 kCurls[] = {{-0.1f, 1.62f, -0.02f}, {0.1f, 1.62f, -0.02f}, {-0.07f, 1.58f, -0.08f}, {0.07f, 1.58f, -0.08f},
                                    {0.0f, 1.6f, -0.11f},   {-0.11f, 1.7f, 0.0f},  {0.11f, 1.7f, 0.0f},    {0.0f, 1.79f, -0.04f}};
    for (const glm::vec3& c : kCurls) s.b.Ellipsoid(c, glm::vec3(0.045f), B::Head, -90, 90, 8, 4);
}

// ---- underwear ----

void Briefs(Shape& s) { s.b.Loft(TorsoRings(0.83f, 0.965f, 0.006f, 1.0f, 4), true, false); }

void Bra(Shape& s) {
    s.b.Loft(TorsoRings(1.25f, 1.37f, 0.008f, 1.0f, 3), false, false);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * 0.07f;
        s.b.Limb({x, 1.36f, 0.1f}, {x * 1.3f, 1.45f, 0.0f}, 0.006f, 0.006f, B::Chest, B::Chest, 5);
    }
}

using ShapeTable = std::map<std::string, ShapeFn, std::less<>>;

const ShapeTable& Shapes(ClothesCategory c) {
    // Indexed by the category's numeric value, so the order of the tables must match
    // ClothesCategory: accessories, bottoms, outerwear, shoes, tops, hair. The transparent
    // comparator lets FitsCategory look up a string_view without making a string.
    static const std::array<ShapeTable, 6> tables = {{
        {{"hat", Hat}, {"beanie", Beanie}, {"cap", Cap}, {"glasses", Glasses}, {"sunglasses", Sunglasses},
         {"bag", Bag}, {"backpack", Backpack}, {"belt", Belt}, {"necklace", Necklace}, {"headband", Headband},
         {"earrings", Earrings}, {"bracelet", Bracelet}, {"socks", Socks}},
        {{"trousers", Trousers}, {"shorts", Shorts}, {"skirt", Skirt}, {"overalls", Overalls}},
        {{"outer", Outer}},
        {{"sneakers", Sneakers}, {"heels", Heels}, {"sandals", Sandals}, {"flats", Flats}, {"boots", Boots}},
        {{"top", Top}},
        {{"long", HairLong}, {"bob", HairBob}, {"bun", HairBun}, {"ponytail", HairPonytail}, {"pixie", HairPixie},
         {"curls", HairCurls}},
    }};
    return tables[static_cast<size_t>(c)];
}

}  // namespace

hl::MeshPtr CharacterMeshes::Body() {
    // These indices must follow the order of kBodySlots.
    enum : size_t { kSkin, kLipstick, kBrows, kLashes };
    MeshBuilder b("body", kBodySlots);
    b.Slot(kSkin);
    b.Loft(TorsoRings(0.8f, kNeckY + 0.01f, 0.0f, 1.0f, 9));
    // The neck starts inside the torso and ends inside the head, hiding both joins; its weights
    // pass from chest and neck to the head.
    b.Loft({{{0.0f, kNeckY - 0.02f, 0.0f}, 0.045f, 0.043f, {B::Chest, B::Neck, 0.5f}},
            {{0.0f, 1.6f, 0.0f}, 0.043f, 0.042f, B::Head}}, false, false, 8);
    b.Ellipsoid(kHeadCentre, kHeadRadii, B::Head, -90, 90, 12, 8);
    b.Ellipsoid({0.0f, 1.64f, 0.105f}, {0.013f, 0.02f, 0.016f}, B::Head, -90, 90, 6, 3);  // nose
    for (int side : kSides) {
        const float x = static_cast<float>(side);
        b.Ellipsoid({x * 0.094f, 1.66f, 0.0f}, {0.012f, 0.024f, 0.016f}, B::Head, -90, 90, 6, 3);
        // The legs begin at 0.9, inside a torso that reaches down to 0.8, so the hip stays closed
        // when a leg swings.
        b.Loft(LegRings(side, 0.9f, kAnkleY - 0.02f, 0.0f, NoExtra, 8));
        b.Box({x * kLegX, 0.025f, kFootZ}, {0.038f, 0.025f, 0.095f}, LegBone(side, 2));
        b.Loft(ArmRings(side, kShoulderY + 0.005f, kWristY, 0.0f, 6));
        b.Ellipsoid({ArmX(side, kWristY) + x * 0.004f, kWristY - 0.055f, 0.0f}, {0.018f, 0.055f, 0.03f}, ArmBone(side, 2), -90, 90, 8, 4);
    }
    b.Slot(kLipstick);
    b.Ellipsoid({0.0f, 1.606f, 0.1f}, {0.026f, 0.01f, 0.01f}, B::Head, -90, 90, 8, 4);
    b.Slot(kBrows);
    for (int side : kSides)
        b.Box({static_cast<float>(side) * kEyeX, kEyeY + 0.034f, 0.094f}, {0.022f, 0.0045f, 0.005f}, B::Head, static_cast<float>(side) * -8.0f);
    b.Slot(kLashes);
    for (int side : kSides) b.Box({static_cast<float>(side) * kEyeX, kEyeY + 0.013f, 0.099f}, {0.022f, 0.0028f, 0.004f}, B::Head);
    // Blend shape 0: a wide smile that lifts the cheeks.
    b.AddBlendShape("smile", [](glm::vec3 p) {
        // Limits the smile to the front of the lower face; eyes, lashes and brows lie above 1.65
        // and do not move.
        const bool face = p.z > 0.04f && p.y > 1.57f && p.y < 1.65f && std::abs(p.x) < 0.1f;
        // The offset grows with the distance from the middle, so the corners of the mouth go
        // furthest out and up: at x = 0.026 it is about 0.009 sideways and 0.011 up. The sign of x
        // sends each side its own way.
        return face ? glm::vec3(p.x * 0.35f, 0.008f + std::abs(p.x) * 0.12f, 0.004f) : glm::vec3(0.0f);
    });
    return std::make_shared<hl::Mesh>(b.Build());
}

hl::MeshPtr CharacterMeshes::Eyes() {
    MeshBuilder b("eyes", kEyeSlots);
    for (int side : kSides) {
        const float x = static_cast<float>(side) * kEyeX;
        b.Slot(1);
        b.Ellipsoid({x, kEyeY, 0.093f}, {0.021f, 0.014f, 0.009f}, B::Head, -90, 90, 10, 4);
        b.Slot(0);
        // The smaller ellipsoid reaches z = 0.1045, past the eyeball's 0.102, so it shows in front
        // of it.
        b.Ellipsoid({x, kEyeY - 0.001f, 0.1005f}, {0.0105f, 0.0115f, 0.004f}, B::Head, -90, 90, 8, 4);
    }
    return std::make_shared<hl::Mesh>(b.Build());
}

hl::MeshPtr CharacterMeshes::Garment(ClothesCategory category, const GarmentCatalogue::Garment& garment) {
    // A category without colourways gets a single slot, however many the garment lists. Its shape
    // functions must then draw without calling Detail, as the accessories and hair do.
    MeshBuilder b(garment.name, HasColourways(category) ? garment.slots.size() : 1);
    Shape shape(b, garment);
    const ShapeTable& table = Shapes(category);
    // An unknown shape name is not an error here: nothing is drawn and the mesh comes out empty.
    // FitsCategory tells beforehand whether a name is known.
    if (const auto it = table.find(garment.shape); it != table.end()) it->second(shape);
    return std::make_shared<hl::Mesh>(b.Build());
}

hl::MeshPtr CharacterMeshes::Underwear(const GarmentCatalogue::Garment& piece) {
    MeshBuilder b(piece.name, 1);
    Shape shape(b, piece);
    // Any other shape name draws nothing. The two names are repeated in IsUnderwearShape and must
    // be kept the same there.
    if (piece.shape == "briefs")
        Briefs(shape);
    else if (piece.shape == "bra")
        Bra(shape);
    return std::make_shared<hl::Mesh>(b.Build());
}

bool CharacterMeshes::FitsCategory(ClothesCategory category, std::string_view shape) {
    // Asks the same tables that Garment draws from, so a shape added there is accepted here
    // without further change.
    return Shapes(category).contains(shape);
}

bool CharacterMeshes::IsUnderwearShape(std::string_view shape, bool lower) { return shape == (lower ? "briefs" : "bra"); }
