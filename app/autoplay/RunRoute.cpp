#include "app/autoplay/RunRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <memory>
#include <vector>

#include "app/autoplay/GameReadout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Vocabulary.h"
#include "game/run/Dollar.h"
#include "game/run/Enemy.h"

namespace hl::app {
namespace {

constexpr float kClearance = 0.12f;       // extra room kept from anything she should not touch
constexpr float kNoteTouch = 0.7f;        // share of the touching distance counted on when picking up a note
constexpr float kGoalSlack = 0.4f;        // how far from the model's centre still reaches her after a note
constexpr float kDodgeStep = 0.05f;       // grid of lateral positions tried when stepping around
constexpr int kWindowSamples = 6;         // instants checked while she passes something
constexpr size_t kNotesConsidered = 6;    // the nearest notes ahead weighed each frame
constexpr float kStayWeight = 1e-3f;      // between equally good lines, the one nearer her
constexpr double kNoDeadline = std::numeric_limits<double>::infinity();  // no gate left ahead

// World extents of a box across (x) and along (z) the track.
struct Span {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float centreX() const { return (x0 + x1) * 0.5f; }
    float halfWidth() const { return (x1 - x0) * 0.5f; }
};

Span SpanOf(const Collider& box) {
    const Bounds b = box.bounds();
    return {b.min.x, b.max.x, b.min.z, b.max.z};
}

struct Runner {
    float x = 0, halfWidth = 0;
    Span span;
    float speed = 0;  // forward, units per second
    int32_t cash = 0;
};

// Seconds until her box starts to overlap `span` along the track, and until it stops.
struct Window {
    double enter = 0, exit = 0;
};

Window WindowOf(const Runner& r, const Span& s) {
    return {(s.z0 - r.span.z1) / r.speed, (s.z1 - r.span.z0) / r.speed};
}

// Something she should not touch: a hazard, or a model she is not buying.
struct Blocker {
    Collider* box = nullptr;
    Span span;
    Window window;
};

struct Note {
    Span span;
    Window window;
};

// The models of one gate share a parent.
struct Gate {
    const Transform* parent = nullptr;
    Window window;
    size_t models = 0;
};

struct ModelEntry {
    const AnotherModel* model;
    Collider* box;
    Span span;
    Window window;
};

// Where she is planned to be `t` seconds from now when heading for `aim`.
float PathX(const Runner& r, float aim, double t) {
    const float reach = RunRoute::kLateralSpeed * static_cast<float>(t);
    return r.x + std::clamp(aim - r.x, -reach, reach);
}

float ClampAim(float x) { return std::clamp(x, -RunRoute::kMaxAim, RunRoute::kMaxAim); }

}  // namespace

// What a plan works on, kept from frame to frame so planning allocates nothing once warm.
struct RunRoute::Lists {
    std::vector<Note> notes;
    std::vector<Blocker> blockers;
    std::vector<ModelEntry> models;
    std::vector<Gate> gates;
};

namespace {

class Plan {
public:
    Plan(const Runner& runner, const MotionForecast& forecast, RunRoute::Lists& lists)
        : r_(runner), forecast_(forecast), notes_(lists.notes), blockers_(lists.blockers), models_(lists.models),
          gates_(lists.gates) {
        notes_.clear();
        blockers_.clear();
        models_.clear();
        gates_.clear();
    }

    void AddNote(const Span& span) {
        const Window w = WindowOf(r_, span);
        if (w.exit >= 0) notes_.push_back({span, w});
    }
    void AddHazard(Collider& box) {
        const Span span = SpanOf(box);
        const Window w = WindowOf(r_, span);
        if (w.exit >= 0) blockers_.push_back({&box, span, w});
    }
    void AddModel(const AnotherModel& model, Collider& box) {
        const Span span = SpanOf(box);
        const Window w = WindowOf(r_, span);
        if (w.exit < 0) return;
        models_.push_back({&model, &box, span, w});
    }

    float Aim() {
        std::sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) { return a.window.enter < b.window.enter; });
        const std::optional<Gate> gate = NextGate();
        const AnotherModel* target = gate ? Target(*gate) : nullptr;
        for (const ModelEntry& m : models_)
            if (m.model != target) blockers_.push_back({m.box, m.span, m.window});
        std::sort(blockers_.begin(), blockers_.end(),
                  [](const Blocker& a, const Blocker& b) { return a.window.enter < b.window.enter; });

        // Without a model to buy she keeps her line and only steps around what is in the way.
        const float goal = target ? ClampAim(ModelSpan(*target).centreX()) : r_.x;
        const double goalTime = gate ? std::max(0.0, gate->window.enter) : kNoDeadline;
        // Short of cash for the gate, every note counts more than being in line for it early.
        const bool shortOfCash = target != nullptr && target->value >= r_.cash;
        const auto [aim, aimTime] = NoteOnTheWay(goal, goalTime, shortOfCash).value_or(std::pair{goal, goalTime});
        return AroundBlockers(aim, aimTime);
    }

private:
    Span ModelSpan(const AnotherModel& model) const {
        for (const ModelEntry& m : models_)
            if (m.model == &model) return m.span;
        return {};
    }

    // The nearest gate ahead whose models can still be touched. Of two gates met at once,
    // the one whose parent sits first in memory, as ever.
    std::optional<Gate> NextGate() {
        for (const ModelEntry& m : models_) {
            const Transform* parent = m.model->transform().parent();
            auto gate = std::find_if(gates_.begin(), gates_.end(), [parent](const Gate& g) { return g.parent == parent; });
            if (gate == gates_.end()) {
                gates_.push_back({parent, m.window, 0});
                gate = gates_.end() - 1;
            }
            ++gate->models;
            gate->window.enter = std::min(gate->window.enter, m.window.enter);
            gate->window.exit = std::max(gate->window.exit, m.window.exit);
        }
        std::optional<Gate> next;
        for (const Gate& gate : gates_)
            if (!next || gate.window.enter < next->window.enter ||
                (gate.window.enter == next->window.enter && std::less<const Transform*>()(gate.parent, next->parent)))
                next = gate;
        return next;
    }

    // The cheapest model she can afford. At a gate of two she cannot afford, the cheaper
    // one (notes before it may still pay for her); a lone model she cannot afford is passed by.
    const AnotherModel* Target(const Gate& gate) const {
        const AnotherModel* cheapest = nullptr;
        for (const ModelEntry& m : models_)
            if (m.model->transform().parent() == gate.parent && (!cheapest || m.model->value < cheapest->value))
                cheapest = m.model;
        if (cheapest == nullptr || cheapest->value < r_.cash) return cheapest;
        const bool alone = gate.models == 1 || cheapest->isSingleGate || !cheapest->neighbourModel;
        return alone ? nullptr : cheapest;
    }

    // The first note ahead before `goalTime` she can reach clear of everything she should
    // not touch, and leave in time to reach `goal` (unless `anyNote`).
    std::optional<std::pair<float, double>> NoteOnTheWay(float goal, double goalTime, bool anyNote) const {
        size_t weighed = 0;
        for (const Note& note : notes_) {
            if (note.window.exit >= goalTime) break;
            if (++weighed > kNotesConsidered) break;
            const float x = ClampAim(note.span.centreX());
            const double t = std::max(0.0, (note.window.enter + note.window.exit) * 0.5);
            const float touch = (note.span.halfWidth() + r_.halfWidth) * kNoteTouch;
            if (std::abs(x - r_.x) - touch > RunRoute::kLateralSpeed * t) continue;
            if (!anyNote && std::abs(goal - x) > RunRoute::kLateralSpeed * (goalTime - note.window.exit) + kGoalSlack)
                continue;
            if (FirstHit(x, t)) continue;
            return std::pair{x, t};
        }
        return std::nullopt;
    }

    // Centre X of a blocker `t` seconds from now, or its whole swing while that cannot be told.
    std::pair<float, float> BlockerCentres(const Blocker& b, double t) const {
        if (const std::optional<float> x = forecast_.CentreX(*b.box, t)) return {*x, *x};
        return forecast_.Range(*b.box);
    }

    bool Hits(const Blocker& b, float aim) const {
        const double from = std::max(0.0, b.window.enter);
        const double to = std::max(from, b.window.exit);
        const float reach = b.span.halfWidth() + r_.halfWidth + kClearance;
        for (int i = 0; i <= kWindowSamples; ++i) {
            const double t = from + (to - from) * i / kWindowSamples;
            const float x = PathX(r_, aim, t);
            const auto [lo, hi] = BlockerCentres(b, t);
            if (x > lo - reach && x < hi + reach) return true;
        }
        return false;
    }

    // The first blocker met on the way to `aim` before `until` seconds, if any.
    const Blocker* FirstHit(float aim, double until) const {
        for (const Blocker& b : blockers_) {
            if (b.window.enter > until) break;
            if (Hits(b, aim)) return &b;
        }
        return nullptr;
    }

    // Heads for `aim` unless something is in the way; then for the nearest line clear of
    // it (and of whatever comes while she passes it). With no clear line she keeps the aim.
    float AroundBlockers(float aim, double aimTime) const {
        const Blocker* in = FirstHit(aim, aimTime);
        if (in == nullptr) return aim;
        std::optional<float> best;
        for (float x = -RunRoute::kMaxAim; x <= RunRoute::kMaxAim + 1e-4f; x += kDodgeStep) {
            if (FirstHit(x, in->window.exit)) continue;
            const auto score = [&](float c) { return std::abs(c - aim) + kStayWeight * std::abs(c - r_.x); };
            if (!best || score(x) < score(*best)) best = x;
        }
        return best.value_or(aim);
    }

    const Runner& r_;
    const MotionForecast& forecast_;
    std::vector<Note>& notes_;
    std::vector<Blocker>& blockers_;
    std::vector<ModelEntry>& models_;
    std::vector<Gate>& gates_;
};

}  // namespace

RunRoute::RunRoute() : lists_(std::make_unique<Lists>()) {}
RunRoute::~RunRoute() = default;
RunRoute::RunRoute(RunRoute&&) noexcept = default;
RunRoute& RunRoute::operator=(RunRoute&&) noexcept = default;

void RunRoute::Prepare() {
    World& world = World::Get();
    size_t hazards = 0, notes = 0, models = 0;
    world.ForEachObjectOfType<Enemy>([&](Enemy&) { ++hazards; }, true);
    world.ForEachObjectOfType<Dollar>([&](Dollar&) { ++notes; }, true);
    world.ForEachObjectOfType<AnotherModel>([&](AnotherModel&) { ++models; }, true);
    forecast_.Reserve(hazards);
    lists_->notes.reserve(notes);
    lists_->blockers.reserve(hazards + models);
    lists_->models.reserve(models);
    lists_->gates.reserve(models);
}

std::optional<float> RunRoute::Aim() {
    const Collider* own = GameReadout::RunnerBox();
    const float speed = GameReadout::RunnerSpeed();
    if (own == nullptr || speed <= 0.0f) return std::nullopt;

    Runner r;
    r.x = GameReadout::RunnerX().value_or(0.0f);
    r.span = SpanOf(*own);
    r.halfWidth = r.span.halfWidth();
    r.speed = speed;
    r.cash = GameReadout::RunnerCash();

    const double now = Time::timeAsDouble();
    forecast_.Prune(now);
    Plan plan(r, forecast_, *lists_);
    World& world = World::Get();
    world.ForEachObjectOfType<Enemy>([&](Enemy& hazard) {
        Collider* box = hazard.boxCollider.get();
        if (box == nullptr || !box->isLive()) return;
        forecast_.Record(*box, now);
        plan.AddHazard(*box);
    });
    world.ForEachObjectOfType<Dollar>([&](const Dollar& note) {
        if (const Collider* box = note.boxCollider.get(); box != nullptr && box->isLive()) plan.AddNote(SpanOf(*box));
    });
    world.ForEachObjectOfType<AnotherModel>([&](const AnotherModel& model) {
        if (!model.gameObject().CompareTag(tags::kAnotherModel)) return;
        auto* box = model.gameObject().GetComponent<BoxCollider>();
        if (box != nullptr && box->isLive()) plan.AddModel(model, *box);
    });
    return plan.Aim();
}

}  // namespace hl::app
