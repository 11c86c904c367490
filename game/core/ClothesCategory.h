#pragma once
#include <array>
#include <string_view>

// The garment categories a model carries. The first five values are the category
// codes a `ClothesParent` holds; hair has no code of its own and is never dragged.
enum class ClothesCategory : int {
    Accessories = 0,
    Bottom = 1,
    Outwear = 2,
    Shoes = 3,
    Top = 4,
    Hair = 5,
};

inline constexpr std::array<ClothesCategory, 6> kAllClothesCategories = {
    ClothesCategory::Accessories, ClothesCategory::Bottom, ClothesCategory::Outwear,
    ClothesCategory::Shoes,       ClothesCategory::Top,    ClothesCategory::Hair};

// Categories whose garments carry colourways.
inline constexpr bool HasColourways(ClothesCategory c) {
    return c == ClothesCategory::Bottom || c == ClothesCategory::Outwear || c == ClothesCategory::Shoes ||
           c == ClothesCategory::Top;
}

// The catalogue's and the snapshot's key for a category.
inline constexpr std::string_view CategoryKey(ClothesCategory c) {
    switch (c) {
        case ClothesCategory::Accessories: return "accessories";
        case ClothesCategory::Bottom: return "bottom";
        case ClothesCategory::Outwear: return "outwear";
        case ClothesCategory::Shoes: return "shoes";
        case ClothesCategory::Top: return "top";
        case ClothesCategory::Hair: return "hair";
    }
    return "";
}
