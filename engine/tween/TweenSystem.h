#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/SystemInstall.h"
#include "engine/tween/Tween.h"

namespace hl {

// Owner of every tween: a pool of records reused in place, stepped once per frame in the
// World's after-update phase and emptied by World::Reset. Game code goes through
// engine/tween/Tweens.h and Tween handles; this header is the facility's inside.
// Running tweens allocate nothing per frame: records and the active list keep their storage.
class TweenSystem {
public:
    // What a tween changes. Transform kinds target the transform's game object.
    enum class Kind : uint8_t {
        Value,          // fixed from/to, per-step callback
        Int,            // fixed from/to, rounded per-step callback
        Float,          // float getter/setter
        Color,          // colour getter/setter
        Alpha,          // alpha of a colour getter/setter
        Anchor,         // 2D getter/setter (axis: one component only)
        Position,       // world position (axis: one component only)
        LocalPosition,  // local position (axis: one component only)
        Rotation,       // world rotation
        LocalRotation,  // local rotation
        Scale,          // local scale
        PunchScale,     // local scale, out and back
        PunchPosition,  // local position, out and back
    };
    static constexpr int kAllAxes = -1;

    // One tween. `from`/`to` hold the components the kind uses; while SetRelative is pending,
    // `to` (or `turn`) holds the change until the start value is read.
    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;  // start value read (delay over)
        bool paused = false;
        bool relative = false;
        bool unscaled = false;
        bool euler = false;    // rotation given as Euler degrees
        Kind kind = Kind::Value;
        int axis = kAllAxes;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;         // negative: forever
        int completedLoops = 0;
        int64_t createdFrame = 0;
        Ref<Object> target;
        float duration = 0;
        double delayLeft = 0;
        double position = 0;   // seconds into the current loop
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::quat fromTurn{1, 0, 0, 0};
        glm::quat turn{1, 0, 0, 0};  // end rotation
        int intFrom = 0;
        int intTo = 0;
        int vibrato = 0;
        float elasticity = 0;

        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<void(int)> setInt;
        std::function<glm::vec2()> getVec2;
        std::function<void(const glm::vec2&)> setVec2;
        std::function<glm::vec4()> getVec4;
        std::function<void(const glm::vec4&)> setVec4;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        std::function<void()> onComplete;
    };

    // The one system; registers itself with the World on first use.
    static TweenSystem& Get();

    // A fresh record of `kind` on `target` with `duration`; null when the target is already destroyed.
    Record* Create(Kind kind, Object& target, float duration, Tween* handle);
    // The live record a handle names, or null.
    Record* Find(const Tween& handle);
    bool IsActive(const Tween& handle);

    void Kill(const Tween& handle, bool complete);
    int KillTarget(const Object& target, bool complete);
    bool IsTweening(const Object& target);
    void SetPaused(const Object& target, bool paused);
    int KillAll();
    int ActiveCount();

    // One frame: steps every tween created before this frame, in creation order.
    void Update();

private:
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };
    // A record's function that is running now, moved out of the record (see Call).
    struct CallFrame {
        const void* storage;  // the record member it came from
        uint32_t slot;
        uint32_t generation;
        void* fn;
        const CallFrame* outer;
    };
    struct Sample {
        glm::vec4 value{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        double number = 0;  // Int kind
    };

    TweenSystem();

    bool Running(uint32_t slot, uint32_t generation);
    void Release(uint32_t slot);
    void DropEnded();
    void KillSlot(uint32_t slot, uint32_t generation, bool complete);
    void Finish(uint32_t slot, uint32_t generation);
    void Advance(Entry entry, int64_t frame);
    bool PlayLoops(uint32_t slot, uint32_t generation);
    bool Begin(uint32_t slot, uint32_t generation);
    bool Write(uint32_t slot, uint32_t generation, const Sample& sample);
    bool Notify(uint32_t slot, uint32_t generation, std::function<void()> Record::*callback);

    template <class R, class... P, class... A>
    R Call(uint32_t slot, uint32_t generation, std::function<R(P...)> Record::*member, A&&... args);

    static Sample SampleAt(const Record& r, float eased);
    static Sample LoopEnd(const Record& r, int loop);
    static glm::vec3 PunchOffset(const Record& r, float eased);

    SystemInstall system_;
    std::deque<Record> pool_;      // stable addresses; slots are reused, never erased
    std::vector<uint32_t> free_;
    std::vector<Entry> active_;    // creation order; ended entries leave after each update
    const CallFrame* calls_ = nullptr;  // innermost running function
    bool updating_ = false;        // active_ is being walked: entries may be added, not removed
};

}  // namespace hl
