#pragma once
#include <cstdint>
#include <memory>

namespace hl {

// What a completed review request hands to the launch.
struct ReviewInfo {
    int64_t requestId = 0;  // which request produced it
};

// One step of the review flow, completing on a later frame than the call that began it.
// Poll isDone() (a routine's WaitUntil does) and read the result once it is.
class ReviewOperation {
public:
    bool isDone() const;
    bool hasError() const { return error_; }         // meaningful once done
    const ReviewInfo& info() const { return info_; }  // a request's result; meaningful once done without error

private:
    friend class ReviewManager;
    int64_t startFrame_ = 0;    // Time::frameCount() when it began
    bool waitsForCard_ = false;  // a launch that ends when the card closes
    int64_t cardId_ = 0;
    bool error_ = false;
    ReviewInfo info_;
};

// The platform's in-app review flow: request, then launch with the request's info.
// The desktop stand-in asks "Enjoying Hemline?" on a small card: a launch writes one
// log line and opens the card; headless the card closes itself on the next frame, in a
// window it waits for a tap (Close). The outcome is never reported, as on a phone.
// Process-wide state; World::Reset puts it back (auto close kept) and withdraws "review".
class ReviewManager {
public:
    static constexpr const char* kCardText = "Enjoying Hemline?";

    // Asks for the flow; completes on the next frame with a ReviewInfo, or with an error
    // while FailRequests(true) holds.
    std::shared_ptr<const ReviewOperation> RequestReviewFlow();
    // Shows the card; completes once it has closed.
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    static int requestCount();         // requests since the last reset
    static int launchCount();          // launches since the last reset
    static bool cardOpen();            // the card is on screen
    static void Close();               // the card's tap: closes it; nothing when none is open
    static void SetAutoClose(bool on); // true (default; headless): a card closes itself on the next frame
    static void FailRequests(bool on); // tests: requests complete with an error
    static void Reset();
};

}  // namespace hl
