#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/ClothesCategory.h"

// The garment catalogue every model carries, read from content/data/catalogue.json:
// garments per category in id order, their colourways, the generator's pools, the
// hair and pose sequences and the body materials. Load refuses a file that breaks a
// rule the outfit rules rely on (ContentError naming file, entry and reason).
struct GarmentCatalogue {
    static constexpr int32_t kMinAccessories = 18;
    static constexpr int32_t kMinBottoms = 9;
    static constexpr int32_t kMinShoes = 9;
    static constexpr int32_t kMinTops = 7;
    static constexpr int32_t kFirstSock = 13;  // accessories 13 to 16 are socks
    static constexpr int32_t kLastSock = 16;
    static constexpr size_t kKindLength = 3;   // an accessory's kind: the first characters of its name
    // A garment's shape params are proportions of the 1.8-unit figure; past this a mesh grows
    // without bound (a sock's stripes are laid every 6 cm up its height).
    static constexpr float kMaxParam = 10.0f;

    struct Colour {
        std::string name;  // material name; colourways are matched by it
        glm::vec4 color{1.0f};
    };
    struct Slot {
        std::string name;
        std::vector<Colour> variants;  // variant v of every slot forms colourway v
    };
    struct Garment {
        std::string name;                       // object name on every model
        std::string shape;                      // mesh kind (see CharacterMeshes)
        std::map<std::string, float> params;    // shape parameters
        std::vector<Slot> slots;                // bottoms, outwear, shoes, tops
        Colour colour;                          // accessories and underwear: their one material
    };
    struct Body {
        std::vector<Colour> skins, lipsticks, eyes, hairs;
        Colour black;
    };

    std::string file;                                  // where it was read from
    std::array<std::vector<Garment>, 6> garments;      // by ClothesCategory
    std::array<std::vector<int32_t>, 5> pools;         // accessories, bottom, outwear, shoes, top
    std::vector<int32_t> hairSequence;
    std::vector<int32_t> poseSequence;
    Body body;
    std::array<Garment, 2> underwear;                  // [0] lower, [1] upper

    const std::vector<Garment>& Of(ClothesCategory c) const { return garments[static_cast<size_t>(c)]; }
    const std::vector<int32_t>& Pool(ClothesCategory c) const { return pools[static_cast<size_t>(c)]; }

    // Reads and checks a catalogue file; throws ContentError on the first fault.
    static GarmentCatalogue Load(const std::filesystem::path& file);
    // The game's catalogue, loaded on first use from the content folder.
    static const GarmentCatalogue& Default();
    static std::filesystem::path DefaultPath();
};
