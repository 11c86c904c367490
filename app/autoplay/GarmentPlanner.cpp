#include "app/autoplay/GarmentPlanner.h"

#include <algorithm>
#include <string_view>

#include "engine/render/Screen.h"

using nlohmann::json;

namespace hl::app {
namespace {

// A garment category's key among the worn ids and among the targets.
struct CategoryKeys {
    const char* worn;
    const char* targets;
};
constexpr CategoryKeys kCategories[] = {{"accessories", "accessoriesIds"}, {"bottom", "bottomIds"},
                                        {"outwear", "OutwearIds"},         {"shoes", "ShoesIds"},
                                        {"top", "topIds"}};

const CategoryKeys* KeysOf(const std::string& worn) {
    for (const CategoryKeys& keys : kCategories)
        if (worn == keys.worn) return &keys;
    return nullptr;
}

// The member `key` of `object`, read in place (the snapshot is read once per candidate
// pair, so copies would cost more than the planning); null when absent.
const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& EmptyArray() {
    static const json empty = json::array();
    return empty;
}

bool Holds(const json* list, int id) {
    if (list == nullptr || !list->is_array()) return false;
    return std::any_of(list->begin(), list->end(), [id](const json& v) { return v.is_number() && v.get<int>() == id; });
}

bool Wants(const json& model, const CategoryKeys& keys, int id) {
    const json* targets = Member(model, "accuracyRateIds");
    return targets != nullptr && Holds(Member(*targets, keys.targets), id);
}

const json& Worn(const json& model, const CategoryKeys& keys) {
    const json* worn = Member(model, "worn");
    const json* category = worn ? Member(*worn, keys.worn) : nullptr;
    return category ? *category : EmptyArray();
}

std::optional<glm::vec2> ScreenPoint(const json& entry) {
    if (!entry.contains("x") || !entry["x"].is_number() || !entry["y"].is_number()) return std::nullopt;
    return glm::vec2(entry["x"].get<float>(), static_cast<float>(Screen::height()) - entry["y"].get<float>());
}

// Targets gained minus targets lost when `id` leaves `from` for `to` and what `to`
// wears of that category comes back. Accessories go by a kind the room does not show:
// nothing is counted as coming back.
int Gain(const json& from, const json& to, const CategoryKeys& keys, int id) {
    int gain = static_cast<int>(Wants(to, keys, id)) - static_cast<int>(Wants(from, keys, id));
    if (std::string_view(keys.worn) == "accessories") return gain;
    for (const json& back : Worn(to, keys)) {
        const int other = back.get<int>();
        gain += static_cast<int>(Wants(from, keys, other)) - static_cast<int>(Wants(to, keys, other));
    }
    return gain;
}

}  // namespace

std::optional<GarmentMove> GarmentPlanner::Next(const json& dressing) {
    if (moves_ >= kMaxMoves || !dressing.is_object()) return std::nullopt;
    const json* listed = Member(dressing, "models");
    const json& models = listed && listed->is_array() ? *listed : EmptyArray();
    std::optional<GarmentMove> best;
    int bestGain = 0;
    const json* garments = Member(dressing, "garmentsOnScreen");
    for (const json& garment : garments && garments->is_array() ? *garments : EmptyArray()) {
        const CategoryKeys* keys = KeysOf(garment.value("category", ""));
        const size_t slot = garment.value("slot", size_t{0});
        const std::optional<glm::vec2> from = ScreenPoint(garment);
        if (keys == nullptr || !garment.value("hit", false) || !from || slot >= models.size()) continue;
        const int id = garment.value("id", -1);
        const std::string name = std::to_string(slot) + "/" + garment.value("name", "");
        for (size_t to = 0; to < models.size(); ++to) {
            if (to == slot || tried_.count({name, static_cast<int>(to)}) || Holds(&Worn(models[to], *keys), id)) continue;
            const std::optional<glm::vec2> drop = ScreenPoint(models[to]);
            const int gain = drop ? Gain(models[slot], models[to], *keys, id) : 0;
            if (gain <= bestGain) continue;
            bestGain = gain;
            best = GarmentMove{name, static_cast<int>(to), *from, *drop};
        }
    }
    if (best) {
        tried_.insert({best->garment, best->toSlot});
        ++moves_;
    }
    return best;
}

float GarmentPlanner::Score(const json& dressing) {
    const json& models = dressing.is_object() ? dressing.value("models", json::array()) : json::array();
    float sum = 0.0f;
    int counted = 0;
    for (const json& model : models) {
        if (!model.contains("score") || !model["score"].is_number()) continue;
        sum += model["score"].get<float>();
        ++counted;
    }
    return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

}  // namespace hl::app
