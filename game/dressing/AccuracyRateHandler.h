#pragma once
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "game/core/ClothesCategory.h"

// The dressing room's pool of garment ids collected from what the models wear,
// from which the accuracy targets are dealt. Refilled at every deal; the deal
// consumes the shoes and socks as it hands them out.
class AccuracyRateHandler : public hl::Component, public hl::LastCreated<AccuracyRateHandler> {
public:
    static constexpr int32_t kFirstSock = 13;  // accessories 13 to 16 are socks
    static constexpr int32_t kLastSock = 16;


    std::vector<int32_t> allAccessoriesIds, allBottomIds, allTopIds, allOutWearIds, allShoesIds;
    std::vector<int32_t> allShoesIdsSecond;  // kept for the scene's layout; nothing reads it
    std::vector<int32_t> allSocksIds;        // the socks found among allAccessoriesIds

    static bool IsSock(int32_t accessoryId) { return accessoryId >= kFirstSock && accessoryId <= kLastSock; }

    // The pool of a category (hair has none: the accessories pool is returned for it).
    std::vector<int32_t>& Pool(ClothesCategory c);
    // Empties the five category pools and the socks.
    void ClearPools();

    void Awake() override;
};
