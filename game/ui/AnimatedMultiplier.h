#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class CanvasGroup;
class Text;
}  // namespace hl

// The reward panel's dial: a needle swings back and forth over eight multiplier
// zones while the multiplied total follows it; Stop freezes it where it stands.
class AnimatedMultiplier : public hl::Component {
public:
    // One zone of the dial, by the needle's local Z angle in (−180, 180].
    struct ArrowRange {
        float start = 0.0f;  // upper angle, inclusive
        float end = 0.0f;    // lower angle, exclusive
        int32_t multi = 1;
        int32_t Multi() const { return multi; }
        bool Contains(float angle) const { return end < angle && angle <= start; }
    };

    static constexpr const char* kSweepSecondsKey = "dynamicbar_speed_value";
    static constexpr float kSweepSecondsDefault = 1.4f;
    static constexpr const char* kEaseKey = "x3_animation_speed";
    static constexpr int32_t kEaseInSelector = 1;   // this remote value picks the ease-in swing
    static constexpr float kSwingDegrees = -88.0f;
    static constexpr int32_t kNoZoneMulti = 1;      // a needle starting outside every zone pays the base
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.2f;
    static constexpr float kJumpUnits = 12.0f;
    static constexpr float kJumpSeconds = 0.6f;

    // The dial's eight zones, 44° down to −44°: 2, 3, 4, 5, 5, 4, 3, 2.
    static std::vector<ArrowRange> Zones();

    std::vector<hl::Ref<hl::Text>> arrowTexts;    // zone captions, in zone order
    std::vector<ArrowRange> arrowRanges = Zones();
    hl::Ref<hl::GameObject> arrow;                // the needle, at its starting angle
    hl::Ref<hl::Text> txtTotal;
    hl::Ref<hl::Text> txtMulti;                   // optional
    hl::Ref<hl::CanvasGroup> layout;              // the whole dial
    glm::vec4 activeArrowColor{1.0f, 0.85f, 0.2f, 1.0f};
    int32_t remote_arrow_animation = 0;           // the swing's ease selector
    float dynamicbar_speed_value = kSweepSecondsDefault;  // seconds per sweep
    int32_t multi = 0;
    bool active = false;
    int32_t total = 0;
    std::optional<size_t> currentArrow;           // zone index under the needle this frame
    std::optional<size_t> prevArrow;              // zone index the needle was last seen in

    // Starts the swing over the base amount `total`. The multiplier starts at the zone
    // under the needle, so a claim before the needle moves never pays 0.
    void Activate(int32_t baseTotal);
    // Freezes the needle and the multiplier (writes "Stop" to the error log).
    void Stop();
    void Pause();
    void Resume();
    void Show();
    void Hide();
    void PlayArrowJump();
    void StopArrowJump();
    void SetTextActiveColor(size_t id);
    void SetTextPassiveColor(size_t id);

    // The needle's local Z angle shifted into (−180, 180], to a thousandth of a degree.
    float NeedleAngle() const;
    // The index of the first zone holding `angle`, if any.
    std::optional<size_t> ZoneAt(float angle) const;

    void Start() override;
    void Update() override;

private:
    void ShowTotal();
};
