#include "app/autoplay/GarmentPlanner.h"

#include <algorithm>
#include <map>
#include <vector>
#include <string_view>

#include "engine/render/Screen.h"

using nlohmann::json;

namespace hl::app {
namespace {

// A garment category's key among the worn ids and among the targets.
struct CategoryKeys {
    // Also the value of a garment's category field, by which KeysOf finds the row.
    const char* worn;
    const char* targets;
};
// Keys are compared letter for letter, capitals included.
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
    // Flips y, which the snapshot counts from the top and Input from the bottom: at height 960,
    // 200 becomes 760.
    return glm::vec2(entry["x"].get<float>(), static_cast<float>(Screen::height()) - entry["y"].get<float>());
}

// Where a press picks the garment `entry`, when one can.
std::optional<glm::vec2> Aimed(const json& entry) {
    if (!entry.is_object() || !entry.value("hit", false)) return std::nullopt;
    return ScreenPoint(entry);
}

// Targets gained minus targets lost when `id` leaves `from` for `to` and what `to`
// wears of that category comes back. Accessories go by a kind the room does not show:
// nothing is counted as coming back.
int Gain(const json& from, const json& to, const CategoryKeys& keys, int id) {
    // If only `to` wants garment 7, the gain is 1. If `to` wears 9, which only `from` wants, its
    // return adds 1 and makes 2; if only `to` wants 9, losing it brings the gain down to 0.
    int gain = static_cast<int>(Wants(to, keys, id)) - static_cast<int>(Wants(from, keys, id));
    if (std::string_view(keys.worn) == "accessories") return gain;
    for (const json& back : Worn(to, keys)) {
        const int other = back.get<int>();
        gain += static_cast<int>(Wants(from, keys, other)) - static_cast<int>(Wants(to, keys, other));
    }
    return gain;
}

}  // namespace

std::optional<GarmentMove> GarmentPlanner::Next(const json& dressing, const GarmentAim& aim) {
    if (moves_ >= kMaxMoves || !dressing.is_object()) return std::nullopt;
    const json* listed = Member(dressing, "models");
    const json& models = listed && listed->is_array() ? *listed : EmptyArray();
    // Every exchange that helps, before any garment is aimed at: aiming costs ray casts, and
    // only the best exchanges' garments need it.
    struct Option {
        const json* garment;
        std::string name;
        int toSlot;
        glm::vec2 drop;
        int gain;
    };
    std::vector<Option> options;
    const json* garments = Member(dressing, "garmentsOnScreen");
    for (const json& garment : garments && garments->is_array() ? *garments : EmptyArray()) {
        const CategoryKeys* keys = KeysOf(garment.value("category", ""));
        const size_t slot = garment.value("slot", size_t{0});
        if (keys == nullptr || slot >= models.size() || (garment.contains("hit") && !Aimed(garment))) continue;
        const int id = garment.value("id", -1);
        const std::string name = std::to_string(slot) + "/" + garment.value("name", "");
        for (size_t to = 0; to < models.size(); ++to) {
            if (to == slot || tried_.count({name, static_cast<int>(to)}) || Holds(&Worn(models[to], *keys), id)) continue;
            const std::optional<glm::vec2> drop = ScreenPoint(models[to]);
            const int gain = drop ? Gain(models[slot], models[to], *keys, id) : 0;
            if (gain > 0) options.push_back({&garment, name, static_cast<int>(to), *drop, gain});
        }
    }
    // The most helpful first, and among equals the first listed, as long as a press can pick the garment.
    std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.gain > b.gain; });
    std::map<const json*, json> aimedAt;  // each garment aimed at once
    for (const Option& option : options) {
        const json* entry = option.garment;
        if (!entry->contains("hit")) {
            auto [at, fresh] = aimedAt.try_emplace(entry);
            if (fresh) at->second = aim ? aim(*entry) : json();
            entry = &at->second;
        }
        const std::optional<glm::vec2> from = Aimed(*entry);
        if (!from) continue;
        tried_.insert({option.name, option.toSlot});
        ++moves_;
        return GarmentMove{option.name, option.toSlot, *from, option.drop};
    }
    return std::nullopt;
}

float GarmentPlanner::Score(const json& dressing) {
    const json& models = dressing.is_object() ? dressing.value("models", json::array()) : json::array();
    float sum = 0.0f;
    int counted = 0;
    for (const json& model : models) {
        // Models without a numeric score stay out of the average: 0.5, 0.7 and one without give
        // 0.6. With no scores at all the result is 0.
        if (!model.contains("score") || !model["score"].is_number()) continue;
        sum += model["score"].get<float>();
        ++counted;
    }
    return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

}  // namespace hl::app
