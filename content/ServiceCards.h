#pragma once
#include "engine/runtime/GameObject.h"

namespace hl::content {

// The house ad card in the game's colours, over everything while an ad is on screen:
//   "HouseAdCard"          persisting screen canvas (HouseAdCard)
//     "AdPanel"            full-screen plum backdrop, hidden between ads
//       "AdArt"            a poster of three dresses and two gems under a pink halo
//       "AdTitle", "AdTagline"
//       "AdTimer" > "AdCountdown"   seconds still to wait, top right
//       "AdClose"          the close control, top right: "Close" (dimmed until the
//                          interstitial may close) or "Skip" (a rewarded video)
//       "AdAction"         interstitials: "PLAY NOW", dimmed like the close control
//       "AdReward"         rewarded videos: the reward hint and the video's progress bar
GameObject& BuildHouseAdCard();

// The review card, near the top of the screen so the tap-to-start prompt stays clear:
//   "ReviewCard"           persisting screen canvas (ReviewCard)
//     "ReviewPanel"        a light shade over the screen: a tap anywhere closes the card
//       "ReviewBody"       white card: a dress badge, "Enjoying Hemline?", five gold
//                          stars, "RATE US" ("ReviewRate") and a hint that a tap closes it
GameObject& BuildReviewCard();

}  // namespace hl::content
