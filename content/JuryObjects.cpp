#include "content/JuryObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/CharacterRig.h"
#include "content/DesignerLook.h"
#include "content/PropMeshes.h"
#include "content/StageHud.h"
#include "content/UiParts.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "game/runway/Juri.h"

namespace hl::content {
namespace {

constexpr int kMembers = 3;
constexpr float kSeatSpacing = 1.4f;
constexpr float kSeatZ = 28.7f;              // just behind the jury table (z ≈ 27.5)
constexpr float kFacingCatwalk = 180.0f;     // members look down the catwalk, towards -z
constexpr float kTargetsScale = 0.1f;        // world units per local unit of the hand targets
constexpr glm::vec3 kLeftTarget{-2.2f, 10.6f, 3.4f};  // in the targets' scaled space: before her chest
constexpr glm::vec3 kRightTarget{2.2f, 10.6f, 3.4f};
constexpr glm::vec3 kHeldBoardFromLeft{2.2f, 1.2f, 0.6f};
constexpr glm::vec3 kHeldBoardSize{5.6f, 3.8f, 0.3f};
constexpr glm::vec3 kStandingBoard{0.55f, 1.18f, 1.0f};  // on the table at her right
constexpr glm::vec3 kStandingBoardSize{0.45f, 0.34f, 0.04f};
constexpr float kBoardRimShare = 0.05f;      // the frame's width round a board, as a share of its width
constexpr float kBoardRimSetBack = 0.25f;    // the frame's middle behind the board's, in board depths
constexpr float kBoardRimDepth = 0.8f;       // in board depths: its front stays behind the face
constexpr glm::vec2 kEmblemCanvas{100.0f, 75.0f};
constexpr glm::vec2 kEmblemSize{56.0f, 48.0f};
constexpr glm::vec2 kScoreCanvas{200.0f, 140.0f};
constexpr float kScoreCanvasScale = 0.026f;  // canvas units to the targets' local units
constexpr glm::vec3 kCameraAt{0.0f, 2.0f, 22.9f};
constexpr glm::vec3 kCameraAim{0.0f, 1.45f, kSeatZ};
constexpr int kJuryCameraPriority = 20;
constexpr float kJuryHalfWidth = 2.05f;      // world units either side of the middle seat, boards and a margin included
constexpr glm::vec3 kArmBend{0.0f, -1.0f, 0.0f};

const glm::vec4 kBoardWhite{0.97f, 0.97f, 1.0f, 1.0f};
const glm::vec4 kBoardFrame{0.2f, 0.15f, 0.3f, 1.0f};
const glm::vec4 kScoreInk{0.85f, 0.15f, 0.35f, 1.0f};

// Three looks (catalogue ids and colourways): blazer and shirt, sweater and pleated
// skirt, cardigan and blouse; only what shows above the table matters.
const std::array<std::array<LookPiece, 4>, kMembers> kOutfits{{
    {{{ClothesCategory::Outwear, 3, 0}, {ClothesCategory::Top, 5, 2}, {ClothesCategory::Bottom, 1, 0}, {ClothesCategory::Hair, 2, 0}}},
    {{{ClothesCategory::Top, 3, 1}, {ClothesCategory::Bottom, 5, 2}, {ClothesCategory::Shoes, 2, 0}, {ClothesCategory::Hair, 1, 0}}},
    {{{ClothesCategory::Outwear, 2, 2}, {ClothesCategory::Top, 1, 0}, {ClothesCategory::Bottom, 7, 1}, {ClothesCategory::Hair, 4, 0}}},
}};

// A white board on a handle, in a dark frame that shows round its face (the face stands proud of
// the frame on the side towards the catwalk, +z). The board is a card held up to be read, so it
// is drawn flat, as the heads-up is: the hall's dim light turned a lit white a mid grey.
GameObject& Board(const char* name, Transform& parent, const glm::vec3& at, const glm::vec3& size) {
    GameObject& board = GameObject::Create(name, &parent);
    board.transform().SetLocalPosition(at);
    const float rim = size.x * kBoardRimShare;
    Primitives shape;
    shape.Slot(0).AddBox(glm::vec3(0.0f), size);
    shape.Slot(1).AddBox(glm::vec3(0.0f, -size.y * 0.6f, 0.0f), glm::vec3(size.x * 0.08f, size.y * 0.4f, size.z));
    shape.AddBox(glm::vec3(0.0f, 0.0f, -size.z * kBoardRimSetBack),
                 glm::vec3(size.x + 2.0f * rim, size.y + 2.0f * rim, size.z * kBoardRimDepth));
    DrawLook(board, {shape.BuildShared(), {MakeMaterial("score board", kBoardWhite, false), MakeMaterial("board handle", kBoardFrame)}});
    return board;
}

// The board waiting on the table carries the show's diamond on its face, towards the catwalk,
// until its judge lifts her score.
void AddEmblem(GameObject& board) {
    GameObject& face = GameObject::Create("Emblem", &board.transform());
    face.transform().SetLocalPosition({0.0f, 0.0f, kStandingBoardSize.z});
    face.transform().SetLocalScale(glm::vec3(kStandingBoardSize.x / kEmblemCanvas.x));
    face.transform().SetLocalEulerAngles({0.0f, kFacingCatwalk, 0.0f});
    auto& canvas = face.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kEmblemCanvas;
    UiParts::AddImage(UiParts::Node("Diamond", face.transform(), {0.5f, 0.5f}, kEmblemSize), Shape::Diamond, hud::kDiamondBlue)
        .raycastTarget = false;
}

// The score on the held board's face, towards the catwalk.
Text& ScoreLabel(GameObject& board) {
    GameObject& face = GameObject::Create("Score", &board.transform());
    // The member's half turn points the board's +z side towards the catwalk, so the label is moved
    // that way, off the panel.
    face.transform().SetLocalPosition({0.0f, 0.0f, kHeldBoardSize.z});
    face.transform().SetLocalScale(glm::vec3(kScoreCanvasScale));
    // Together with the member's own 180 degrees this makes a full turn, so the canvas axes line
    // up with the world's again.
    face.transform().SetLocalEulerAngles({0.0f, kFacingCatwalk, 0.0f});
    auto& canvas = face.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kScoreCanvas;
    return UiParts::Label("Text", face.transform(), "", 120.0f, kScoreInk);
}

FullBodyIK::Limb Arm(const DesignerLook& look, CharacterRig::Bone upper, CharacterRig::Bone lower,
                     CharacterRig::Bone hand, GameObject& target) {
    return {look.bones[upper], look.bones[lower], look.bones[hand], &target, kArmBend};
}

Juri& BuildMember(int seat) {
    GameObject& root = GameObject::Create("Juror" + std::to_string(seat));
    root.transform().SetPosition({(static_cast<float>(seat) - 1.0f) * -kSeatSpacing, 0.0f, kSeatZ});
    root.transform().SetEulerAngles({0.0f, kFacingCatwalk, 0.0f});
    const auto& outfit = kOutfits[static_cast<size_t>(seat)];
    const DesignerLook look = BuildCharacterLook(root, 0.0f, outfit, static_cast<size_t>(seat), static_cast<size_t>(seat) + 1);
    auto& member = root.AddComponent<Juri>();

    member.board = &Board("Board", root.transform(), kStandingBoard, kStandingBoardSize);
    AddEmblem(*member.board);
    GameObject& targets = GameObject::Create("HandTargets", &root.transform());
    targets.transform().SetLocalScale(glm::vec3(kTargetsScale));
    GameObject& left = GameObject::Create("LeftHandTarget", &targets.transform());
    left.transform().SetLocalPosition(kLeftTarget);
    GameObject& right = GameObject::Create("RightHandTarget", &targets.transform());
    right.transform().SetLocalPosition(kRightTarget);
    member.leftHandTarget = &left;
    member.rightHandTarget = &right;

    GameObject& held = Board("BoardAtHand", left.transform(), kHeldBoardFromLeft, kHeldBoardSize);
    member.text = &ScoreLabel(held);
    held.SetActive(false);
    member.boardAtHand = &held;

    auto& ik = root.AddComponent<FullBodyIK>();
    ik.limbs.push_back(Arm(look, CharacterRig::UpperArmL, CharacterRig::LowerArmL, CharacterRig::HandL, left));
    ik.limbs.push_back(Arm(look, CharacterRig::UpperArmR, CharacterRig::LowerArmR, CharacterRig::HandR, right));
    member.fullBodyBipedIK = &ik;
    return member;
}

}  // namespace

// The vector holds plain pointers to components on the created objects and does not own them.
std::vector<Juri*> BuildJury() {
    std::vector<Juri*> members;
    for (int seat = 0; seat < kMembers; ++seat) members.push_back(&BuildMember(seat));
    return members;
}

// The view from kCameraAt, drawn back along its line of sight as far as the screen's aspect
// needs to show the outer judges and their boards whole.
GameObject& BuildJuryCamera() {
    GameObject& view = GameObject::Create("JuryCam");
    auto& camera = view.AddComponent<VirtualCamera>();
    camera.priority = kJuryCameraPriority;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const glm::vec3 line = kCameraAim - kCameraAt;
    const float distance = std::max(glm::length(line), kJuryHalfWidth / (tanHalf * aspect));
    view.transform().SetPosition(kCameraAim - glm::normalize(line) * distance);
    view.transform().LookAt(kCameraAim);
    view.SetActive(false);
    return view;
}

}  // namespace hl::content
