/*
 * Stands in for the in-app review flow with counters and one card id in a shared StandIn. A
 * request completes by frame count alone; a launch opens a card, and its operation completes when
 * that card is no longer the open one. No per-frame update closes a card: isDone and cardOpen call
 * CloseIfDue, so polling them does it.
 */
#include "engine/services/ReviewManager.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/SnapshotSections.h"
#include "engine/runtime/Time.h"

namespace hl {
namespace {

struct StandIn {
    int requests = 0;
    int launches = 0;
    bool autoClose = true;
    bool failRequests = false;
    int64_t openCard = 0;    // id of the card on screen, 0 for none
    int64_t openedFrame = 0;
    int64_t lastCard = 0;
};

StandIn& standIn() {
    static StandIn s;
    return s;
}

// Registers Reset with the launch-lifetime resets while globals are initialised.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, &ReviewManager::Reset);

constexpr const char* kSection = "review";

// The snapshot's "review": how often the flow was requested and launched, from the
// launch's first request on.
void RegisterSection() {
    // Both entry points call this, so repeat calls must do nothing; after Reset withdraws the
    // section, the next call registers it again.
    if (SnapshotSections::IsRegistered(kSection)) return;
    SnapshotSections::Register(kSection, [] {
        return nlohmann::json{{"requests", standIn().requests}, {"launches", standIn().launches}};
    });
}

// A card left open headless closes on the frame after it opened.
void CloseIfDue() {
    StandIn& s = standIn();
    if (s.openCard != 0 && s.autoClose && Time::frameCount() > s.openedFrame) s.openCard = 0;
}

}  // namespace

bool ReviewOperation::isDone() const {
    // The frame must have moved on, so an operation begun in frame 10 is done in frame 11 at the
    // earliest, even if its card was closed at once.
    if (Time::frameCount() <= startFrame_) return false;
    if (!waitsForCard_) return true;
    CloseIfDue();
    // Comparing ids, not testing for 0, also completes an older launch whose card was replaced by
    // a newer one.
    return standIn().openCard != cardId_;
}

std::shared_ptr<const ReviewOperation> ReviewManager::RequestReviewFlow() {
    RegisterSection();
    StandIn& s = standIn();
    auto op = std::make_shared<ReviewOperation>();
    op->startFrame_ = Time::frameCount();
    op->error_ = s.failRequests;
    op->info_.requestId = ++s.requests;
    return op;
}

std::shared_ptr<const ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    RegisterSection();
    StandIn& s = standIn();
    ++s.launches;
    Log::Info("in-app review: \"{}\" (request {})", kCardText, info.requestId);
    // The increment comes first, so ids start at 1 and 0 stays free to mean no card.
    s.openCard = ++s.lastCard;
    s.openedFrame = Time::frameCount();
    auto op = std::make_shared<ReviewOperation>();
    op->startFrame_ = s.openedFrame;
    op->waitsForCard_ = true;
    op->cardId_ = s.openCard;
    return op;
}

int ReviewManager::requestCount() { return standIn().requests; }
int ReviewManager::launchCount() { return standIn().launches; }

bool ReviewManager::cardOpen() {
    CloseIfDue();
    return standIn().openCard != 0;
}

void ReviewManager::Close() { standIn().openCard = 0; }
void ReviewManager::SetAutoClose(bool on) { standIn().autoClose = on; }
void ReviewManager::FailRequests(bool on) { standIn().failRequests = on; }

void ReviewManager::Reset() {
    // Saved around the wipe because auto close is the one setting that outlives a reset; counters,
    // the open card and FailRequests return to their defaults.
    const bool autoClose = standIn().autoClose;
    standIn() = StandIn{};
    standIn().autoClose = autoClose;
    SnapshotSections::Unregister(kSection);
}

}  // namespace hl
