/*
 * Steps every running tween once per frame and owns their records, which sit in a pool and are
 * addressed by slot and generation. Create fills a record and lists it in active_; Update passes
 * the listed entries to Advance, which uses up the delay, lets Begin read the start value and
 * leaves the movement to PlayLoops. Values reach the target through Write. Ending a tween goes
 * through Release, which changes the generation so that old handles and list entries stop
 * matching. Caller functions may end their own tween, so after running one the code checks Running
 * before it goes on.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Rounding.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

using Kind = TweenSystem::Kind;
using Record = TweenSystem::Record;

constexpr double kTimeSlack = 1e-6;     // seconds; absorbs the drift of summed float frame times
constexpr int kMaxLoopsPerUpdate = 64;  // a very short looping tween catches up at most this many loops per frame
constexpr size_t kInitialCapacity = 256;

// Registers the system with the World before the first frame, so its reset hook is in place early.
[[maybe_unused]] const bool kRegistered = (TweenSystem::Get(), true);

// The cast is unchecked: call this only for the kinds that move, turn or scale a GameObject, and
// only while the target exists.
Transform& TransformOf(const Record& r) { return static_cast<GameObject*>(r.target.get())->transform(); }

// Fraction of the change applied now; the way back of a yoyo loop mirrors the way out in time.
float EasedNow(const Record& r) {
    // For a yoyo tween of 2 seconds at position 0.5 in its second loop, p is 0.25 and mirrors to
    // 0.75. PlayLoops samples only when the duration is above 0, so the division holds.
    float p = static_cast<float>(r.position / r.duration);
    if (r.loopType == LoopType::Yoyo && r.completedLoops % 2 == 1) p = 1.0f - p;
    return EaseValue(r.ease, p);
}

// Relative Euler turns add angles instead of blending quaternions, so an offset of 360 degrees
// makes a full turn; as a quaternion it would equal the start rotation and slerp would not move.
bool TurnsByEuler(const Record& r) { return r.euler && r.relative; }

glm::vec3 Vec3(const glm::vec4& v) { return glm::vec3(v); }

// The sampled point on a single-axis tween's axis, the others kept where `current` reads them.
template <class Current> glm::vec3 OnAxis(glm::vec3 sampled, int axis, Current current) {
    // The other axes are read at write time, not remembered from the start, so an X tween and a Z
    // tween can run on one target together.
    if (axis == TweenSystem::kAllAxes) return sampled;
    glm::vec3 v = current();
    v[axis] = sampled[axis];
    return v;
}

}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    return system;
}

TweenSystem::TweenSystem()
    : system_(World::Phase::AfterUpdate, "tweens", [this] { Update(); }, [this] { KillAll(); }) {
    // Records made up front, so a scene's first tweens do not grow the pool mid-play; slot 0 goes first.
    pool_.resize(kInitialCapacity);
    free_.reserve(kInitialCapacity);
    for (auto slot = static_cast<uint32_t>(kInitialCapacity); slot-- > 0;) free_.push_back(slot);
    active_.reserve(kInitialCapacity);
    system_.Use();  // the first Get is the first use
}

// Takes a free slot, or grows the pool when none is left, and returns the record for the creator
// to fill in. A target already due for destruction gives nullptr and a handle that names no tween,
// so callers must check the result.
TweenSystem::Record* TweenSystem::Create(Kind kind, Object& target, float duration, Tween* handle) {
    *handle = Tween();
    if (target.destroyRequested()) return nullptr;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    Record& r = pool_[slot];
    // The generation survives the wipe of the record; resetting it would let handles from the
    // slot's earlier tweens match the new one.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.target = Ref<Object>(&target);
    // A duration within the slack becomes exactly 0, which PlayLoops treats as a loop that ends as
    // soon as it is stepped.
    r.duration = duration > kTimeSlack ? duration : 0.0f;
    r.createdFrame = Time::frameCount();
    active_.push_back({slot, generation});
    *handle = Tween(slot, generation);
    return &r;
}

// Matches slot and generation only; a tween whose target has gone is still found here until
// Running notices and releases it.
TweenSystem::Record* TweenSystem::Find(const Tween& handle) {
    if (handle.generation_ == 0 || handle.slot_ >= pool_.size()) return nullptr;
    Record& r = pool_[handle.slot_];
    return r.alive && r.generation == handle.generation_ ? &r : nullptr;
}

bool TweenSystem::IsActive(const Tween& handle) { return Find(handle) != nullptr && Running(handle.slot_, handle.generation_); }

// Not a pure query: a live record whose target no longer exists is released on the spot, without
// callbacks.
bool TweenSystem::Running(uint32_t slot, uint32_t generation) {
    Record& r = pool_[slot];
    if (!r.alive || r.generation != generation) return false;
    if (!r.target) {
        Release(slot);
        return false;
    }
    return true;
}

// Frees the slot at once, but its entry stays in active_ until DropEnded. The slot may be reused
// before then, and the old entry is skipped because its generation no longer matches.
void TweenSystem::Release(uint32_t slot) {
    Record& r = pool_[slot];
    r.alive = false;
    // On wrap-around 0 is skipped, as a handle with generation 0 names no tween.
    if (++r.generation == 0) r.generation = 1;
    r.target.reset();
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.setInt = nullptr;
    r.getVec2 = nullptr;
    r.setVec2 = nullptr;
    r.getVec4 = nullptr;
    r.setVec4 = nullptr;
    r.onUpdate = nullptr;
    r.onStepComplete = nullptr;
    r.onComplete = nullptr;
    free_.push_back(slot);
}

// Runs one of a record's functions. It is moved out while it runs, so it may kill, complete or
// reconfigure its own tween; it goes back only if the tween lives on and nothing replaced it.
// Called again from inside itself (a setter completing its own tween), it runs the moved-out copy.
template <class R, class... P, class... A>
R TweenSystem::Call(uint32_t slot, uint32_t generation, std::function<R(P...)> Record::*member, A&&... args) {
    using Fn = std::function<R(P...)>;
    Fn& stored = pool_[slot].*member;
    if (!stored) {
        // An empty function may be one that is running further up the stack. If a float setter
        // completes its own tween, the final Write lands here and finds the setter in an outer
        // frame, so the end value is still delivered.
        for (const CallFrame* f = calls_; f != nullptr; f = f->outer)
            if (f->storage == &stored && f->generation == generation)
                return (*static_cast<Fn*>(f->fn))(std::forward<A>(args)...);
        return R();
    }
    struct Guard {
        TweenSystem& system;
        Fn& stored;
        uint32_t generation;
        Fn fn;
        CallFrame frame;
        // Runs after the call returns or throws. The generation test keeps the function out of a
        // new tween that took the slot, and the test for empty keeps one that was set during the
        // call.
        ~Guard() {
            system.calls_ = frame.outer;
            const Record& r = system.pool_[frame.slot];
            if (r.alive && r.generation == generation && !stored) stored.swap(fn);
        }
    } guard{*this, stored, generation, {}, {&stored, slot, generation, nullptr, calls_}};
    guard.fn.swap(stored);
    guard.frame.fn = &guard.fn;
    calls_ = &guard.frame;
    return guard.fn(std::forward<A>(args)...);
}

// Runs the callback if there is one and tells whether the tween outlived it; on false the caller
// must stop using the record.
bool TweenSystem::Notify(uint32_t slot, uint32_t generation, std::function<void()> Record::*callback) {
    if (pool_[slot].*callback) Call(slot, generation, callback);
    return Running(slot, generation);
}

// Reads the start value when the tween first moves, after any delay, so changes made to the target
// while it waited are picked up. Relative ends are turned into absolute ones here, which must
// happen once only.
bool TweenSystem::Begin(uint32_t slot, uint32_t generation) {
    Record& r = pool_[slot];
    // Set before the getters run: a getter that completes its own tween reaches KillSlot, which
    // would otherwise begin it a second time.
    r.started = true;
    glm::vec4 start = r.from;
    switch (r.kind) {
        case Kind::Value:
        case Kind::Int: break;
        case Kind::Float: start.x = Call(slot, generation, &Record::getFloat); break;
        case Kind::Color:
        case Kind::Alpha: start = Call(slot, generation, &Record::getVec4); break;
        case Kind::Anchor: start = glm::vec4(Call(slot, generation, &Record::getVec2), 0.0f, 0.0f); break;
        case Kind::Position: start = glm::vec4(TransformOf(r).position(), 0.0f); break;
        case Kind::LocalPosition:
        case Kind::PunchPosition: start = glm::vec4(TransformOf(r).localPosition(), 0.0f); break;
        case Kind::Rotation: r.fromTurn = TransformOf(r).rotation(); break;
        case Kind::LocalRotation: r.fromTurn = TransformOf(r).localRotation(); break;
        case Kind::Scale:
        case Kind::PunchScale: start = glm::vec4(TransformOf(r).localScale(), 0.0f); break;
    }
    // A getter may have killed the tween, and the slot could already belong to another one, so
    // nothing is stored before this check.
    if (!Running(slot, generation)) return false;
    if (r.kind == Kind::Rotation || r.kind == Kind::LocalRotation) {
        // The Euler case keeps its end as an offset for SampleAt to add. The quaternion case
        // composes it with the start on the left, which applies the offset in the target's own
        // frame.
        if (TurnsByEuler(r))
            r.from = glm::vec4(Transform::EulerFromQuat(r.fromTurn), 0.0f);
        else if (r.relative)
            r.turn = r.fromTurn * r.turn;
        return true;
    }
    r.from = start;
    // A punch keeps its vector as an offset even when relative, since PunchOffset scales it and
    // SampleAt adds the start.
    if (!r.relative || r.kind == Kind::PunchScale || r.kind == Kind::PunchPosition) return true;
    if (r.kind == Kind::Int)
        r.intTo += r.intFrom;
    else if (r.axis == kAllAxes)
        r.to += r.from;
    else
        r.to[r.axis] += r.from[r.axis];
    return true;
}

glm::vec3 TweenSystem::PunchOffset(const Record& r, float eased) {
    // Keyframes at equal steps: 0, +1, −e·a₂, +a₃, ... 0, with amplitudes falling linearly to the end.
    const int swings = r.vibrato;
    // With 4 swings and elasticity 0.5 the keys are 0, 1, -1/3, 1/3, 0. The first test also covers
    // a single swing, whose amplitude would divide by zero.
    auto key = [&](int j) {
        if (j <= 0 || j >= swings) return 0.0f;
        const float amplitude = static_cast<float>(swings - j) / static_cast<float>(swings - 1);
        return j % 2 == 1 ? amplitude : -r.elasticity * amplitude;
    };
    // Continuing with 4 swings, eased 0.375 gives s = 1.5: segment 1, halfway from 1 to -1/3, so a
    // factor of 1/3. At eased 1 the segment is capped at 3 and f is 1, which lands on the closing
    // 0.
    const float s = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(swings);
    const int segment = std::min(static_cast<int>(s), swings - 1);
    const float f = s - static_cast<float>(segment);
    return Vec3(r.to) * (key(segment) + (key(segment + 1) - key(segment)) * f);
}

TweenSystem::Sample TweenSystem::SampleAt(const Record& r, float eased) {
    Sample s;
    switch (r.kind) {
        case Kind::Rotation:
        case Kind::LocalRotation:
            s.rotation = TurnsByEuler(r) ? Transform::QuatFromEuler(Vec3(r.from) + Vec3(r.to) * eased)
                                         : glm::slerp(r.fromTurn, r.turn, eased);
            break;
        case Kind::PunchScale:
        case Kind::PunchPosition: s.value = r.from + glm::vec4(PunchOffset(r, eased), 0.0f); break;
        case Kind::Int:
            // Worked out in double, so the difference of two far-apart ints cannot overflow; Write
            // rounds the result.
            s.number = r.intFrom + (static_cast<double>(r.intTo) - r.intFrom) * static_cast<double>(eased);
            break;
        default: s.value = r.from + (r.to - r.from) * eased; break;
    }
    return s;
}

// Gives the stored end without going through the ease, so a loop finishes on the exact value with
// no float error. Loops count from 0: with Yoyo, loop 0 ends at the end value and loop 1 back at
// the start.
TweenSystem::Sample TweenSystem::LoopEnd(const Record& r, int loop) {
    const bool backAtStart = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    Sample s;
    switch (r.kind) {
        case Kind::Rotation:
        case Kind::LocalRotation:
            if (backAtStart)
                s.rotation = r.fromTurn;
            else
                s.rotation = TurnsByEuler(r) ? Transform::QuatFromEuler(Vec3(r.from) + Vec3(r.to)) : r.turn;
            break;
        case Kind::PunchScale:
        // A punch always comes back to where it began, whatever the loop type.
        case Kind::PunchPosition: s.value = r.from; break;
        case Kind::Int: s.number = backAtStart ? r.intFrom : r.intTo; break;
        default: s.value = backAtStart ? r.from : r.to; break;
    }
    return s;
}

// Applies a sample to the target and returns false when a getter or setter ended the tween on the
// way.
bool TweenSystem::Write(uint32_t slot, uint32_t generation, const Sample& sample) {
    Record& r = pool_[slot];
    const int axis = r.axis;
    switch (r.kind) {
        case Kind::Value:
        case Kind::Float: Call(slot, generation, &Record::setFloat, sample.value.x); break;
        case Kind::Int: Call(slot, generation, &Record::setInt, RoundToInt(sample.number)); break;
        case Kind::Color: Call(slot, generation, &Record::setVec4, sample.value); break;
        case Kind::Alpha: {
            // The colour is read afresh so that only alpha changes and another tween can drive the
            // other channels meanwhile.
            glm::vec4 colour = Call(slot, generation, &Record::getVec4);
            if (!Running(slot, generation)) return false;
            colour.a = sample.value.a;
            Call(slot, generation, &Record::setVec4, colour);
            break;
        }
        case Kind::Anchor: {
            glm::vec2 v(sample.value);
            if (axis != kAllAxes) {
                glm::vec2 current = Call(slot, generation, &Record::getVec2);
                if (!Running(slot, generation)) return false;
                current[axis] = v[axis];
                v = current;
            }
            Call(slot, generation, &Record::setVec2, v);
            break;
        }
        case Kind::Position: {
            Transform& t = TransformOf(r);
            t.SetPosition(OnAxis(Vec3(sample.value), axis, [&t] { return t.position(); }));
            break;
        }
        case Kind::LocalPosition:
        case Kind::PunchPosition: {
            Transform& t = TransformOf(r);
            t.SetLocalPosition(OnAxis(Vec3(sample.value), axis, [&t] { return t.localPosition(); }));
            break;
        }
        case Kind::Rotation: TransformOf(r).SetRotation(sample.rotation); break;
        case Kind::LocalRotation: TransformOf(r).SetLocalRotation(sample.rotation); break;
        case Kind::Scale:
        case Kind::PunchScale: TransformOf(r).SetLocalScale(glm::vec3(sample.value)); break;
    }
    return Running(slot, generation);
}

// Takes onComplete out first because Release clears it, and releases before calling it, so the
// callback sees the tween as ended and may start a new one in the same slot. If the target is
// gone, the callback is dropped.
void TweenSystem::Finish(uint32_t slot, uint32_t generation) {
    std::function<void()> done;
    done.swap(pool_[slot].onComplete);
    if (!Running(slot, generation)) return;
    Release(slot);
    if (done) done();
}

void TweenSystem::Advance(Entry entry, int64_t frame) {
    const uint32_t slot = entry.slot;
    const uint32_t generation = entry.generation;
    if (!Running(slot, generation)) return;
    Record& r = pool_[slot];
    if (r.paused || r.createdFrame >= frame) return;
    double dt = r.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // At time scale 0 a tween on scaled time stops here: neither its delay nor its position moves,
    // and onUpdate does not run.
    if (!(dt > 0.0)) return;
    // Time left over from the delay goes into the movement: with 0.5 to wait and frames of 0.3,
    // the second frame leaves -0.1, so the tween starts 0.1 seconds in.
    if (r.delayLeft > 0.0) {
        r.delayLeft -= dt;
        if (r.delayLeft > kTimeSlack) return;
        dt = std::max(0.0, -r.delayLeft);
        r.delayLeft = 0.0;
    }
    if (!r.started && !Begin(slot, generation)) return;
    r.position += dt;
    PlayLoops(slot, generation);
}

bool TweenSystem::PlayLoops(uint32_t slot, uint32_t generation) {
    for (int crossed = 0;;) {
        Record& r = pool_[slot];
        if (r.duration > 0.0f && r.position < r.duration - kTimeSlack) {
            if (!Write(slot, generation, SampleAt(r, EasedNow(r)))) return false;
            break;
        }
        const int loop = r.completedLoops++;
        // A negative loop count never gives a last loop, and a count of 0 ends after the first,
        // because the counter is already 1.
        const bool last = r.loops >= 0 && r.completedLoops >= r.loops;
        if (!Write(slot, generation, LoopEnd(r, loop))) return false;
        // The final value is written before the callbacks, which run in the order onUpdate,
        // onStepComplete, onComplete; if either of the first two ends the tween, the rest are
        // skipped.
        if (last) {
            if (!Notify(slot, generation, &Record::onUpdate)) return false;
            if (!Notify(slot, generation, &Record::onStepComplete)) return false;
            Finish(slot, generation);
            return false;
        }
        if (!Notify(slot, generation, &Record::onStepComplete)) return false;
        r.position -= r.duration;
        // Leaving here keeps the loop's end value on screen for this frame instead of overwriting
        // it with the next loop's start. It also holds an endless tween of duration 0 to one loop
        // per frame, where the position would never run out.
        if (r.duration <= 0.0f || r.position <= kTimeSlack) {  // this frame ends on the loop's exact end
            r.position = 0.0;
            break;
        }
        // Past the cap the remaining time is dropped; the next pass samples the new loop at its
        // start and leaves.
        if (++crossed >= kMaxLoopsPerUpdate) r.position = 0.0;
    }
    return Notify(slot, generation, &Record::onUpdate);
}

void TweenSystem::KillSlot(uint32_t slot, uint32_t generation, bool complete) {
    if (!Running(slot, generation)) return;
    if (!complete) {
        Release(slot);
        return;
    }
    // Completing a tween that has not moved yet still has to read its start, since a relative end
    // depends on it.
    if (!pool_[slot].started && !Begin(slot, generation)) return;
    const Record& r = pool_[slot];
    // A tween of 2 yoyo loops uses loop 1 and so ends back at its start; an endless one uses the
    // loop it is in. Loops skipped this way run no onStepComplete.
    const int endLoop = r.loops >= 0 ? r.loops - 1 : r.completedLoops;
    if (!Write(slot, generation, LoopEnd(r, endLoop))) return;
    Finish(slot, generation);
}

void TweenSystem::Kill(const Tween& handle, bool complete) {
    if (Find(handle) != nullptr) KillSlot(handle.slot_, handle.generation_, complete);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    int killed = 0;
    const size_t count = active_.size();  // tweens that completion callbacks start are spared
    for (size_t i = 0; i < count; ++i) {
        // Copied, and looked up by index, because a completion callback can add entries to active_
        // during this pass.
        const Entry e = active_[i];
        const Record& r = pool_[e.slot];
        if (!r.alive || r.generation != e.generation || r.target.get() != &target) continue;
        ++killed;
        KillSlot(e.slot, e.generation, complete);
    }
    return killed;
}

// Tweens that are paused or still waiting out their delay count too.
bool TweenSystem::IsTweening(const Object& target) {
    for (const Entry& e : active_) {
        const Record& r = pool_[e.slot];
        if (r.alive && r.generation == e.generation && r.target.get() == &target) return true;
    }
    return false;
}

// Affects only tweens that exist now; one created later on the same target starts unpaused.
void TweenSystem::SetPaused(const Object& target, bool paused) {
    for (const Entry& e : active_) {
        Record& r = pool_[e.slot];
        if (r.alive && r.generation == e.generation && r.target.get() == &target) r.paused = paused;
    }
}

// Releases without writing values or running callbacks. During Update the list is left alone,
// since Update is still indexing it, and DropEnded runs when that pass is over.
int TweenSystem::KillAll() {
    int killed = 0;
    for (const Entry& e : active_) {
        if (pool_[e.slot].alive && pool_[e.slot].generation == e.generation) {
            Release(e.slot);
            ++killed;
        }
    }
    if (!updating_) DropEnded();
    return killed;
}

int TweenSystem::ActiveCount() {
    int count = 0;
    // Running may release tweens whose target has gone, but it leaves active_ unchanged, so the
    // indexes hold.
    for (size_t i = 0; i < active_.size(); ++i)
        if (Running(active_[i].slot, active_[i].generation)) ++count;
    return count;
}

void TweenSystem::Update() {
    const int64_t frame = Time::frameCount();
    const size_t count = active_.size();  // tweens created meanwhile begin next frame anyway
    updating_ = true;
    // An entry ended by an earlier tween's callback in this pass is still listed; Advance turns it
    // away by its generation.
    for (size_t i = 0; i < count; ++i) Advance(active_[i], frame);
    updating_ = false;
    DropEnded();
}

void TweenSystem::DropEnded() {
    std::erase_if(active_, [this](const Entry& e) {
        const Record& r = pool_[e.slot];
        return !r.alive || r.generation != e.generation;
    });
}

}  // namespace hl
