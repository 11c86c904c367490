#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace hl::app {

// One drag of the dressing room: press on a garment, release over another model.
struct GarmentMove {
    std::string garment;  // its wearer's slot and the garment's object name, "0/top 3"
    int toSlot = 0;       // the model it is dropped on
    glm::vec2 from{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 to{0.0f};
};

// Decides the dressing room's next drag from what the room shows (its `dressing`
// snapshot section): a garment one model wears that another model's targets ask for,
// dropped on that model when the exchange raises the room's count of targets worn.
// Each garment is tried on each model once, and at most kMaxMoves drags are made.
class GarmentPlanner {
public:
    static constexpr int kMaxMoves = 12;

    // The full entry (with hit, x, y) of a garment the snapshot lists without its press point.
    using GarmentAim = std::function<nlohmann::json(const nlohmann::json& listed)>;

    // The next drag worth making, or nothing when no exchange helps any more. Garments listed
    // without a press point are aimed at through `aim`, only those the best exchanges move.
    std::optional<GarmentMove> Next(const nlohmann::json& dressing, const GarmentAim& aim = {});
    // The room's dressing score: the mean of its models' scores, 0 with none.
    static float Score(const nlohmann::json& dressing);

    int moves() const { return moves_; }

private:
    std::set<std::pair<std::string, int>> tried_;
    int moves_ = 0;
};

}  // namespace hl::app
