// The nine makeup categories: what each changes on the girl, where its icon stands on the
// category panel, how big its items show, and the path of its sparkle trail. Numbered 1 to 9,
// as in the icon and item picture names ("MV_panel_tools_%d.png", "MV_panelItem_%d_%d.png").
#pragma once

#include <array>
#include <span>

#include "Character.h"
#include "engine/base/vec2.h"

inline constexpr int kCategoryCount = 9;
inline constexpr int kItemsPerCategory = 11;

struct MakeupCategory {
    Look look;
    /// The hue slider shows for it and recolours it.
    bool recolourable;
    /// Where its icon stands, before the top offset is taken off y.
    engine::Vec2 iconAt;
    /// The scale its items show at on the item panel.
    float itemScale;
    /// The sparkle trail's points, in the scene layer's space (the same in both orientations,
    /// since the girl stands at the same design coordinates in both).
    std::span<const engine::Vec2> trail;
};

namespace makeup_trails {
using engine::Vec2;
// Around the hair, from her left shoulder over the top of her head to her right.
inline constexpr std::array<Vec2, 28> kHair{{
    {307, 394}, {230, 424}, {254, 484}, {181, 516}, {250, 575}, {189, 622}, {259, 649},
    {189, 706}, {282, 724}, {235, 812}, {328, 753}, {330, 871}, {391, 762}, {417, 876},
    {459, 763}, {498, 853}, {497, 738}, {586, 777}, {528, 681}, {638, 662}, {559, 586},
    {661, 566}, {589, 508}, {669, 479}, {525, 434}, {624, 344}, {464, 362}, {511, 283},
}};
// One cheek, then the other.
inline constexpr std::array<Vec2, 6> kBlush{
    {{287, 435}, {274, 474}, {259, 516}, {515, 458}, {528, 489}, {540, 528}}};
inline constexpr std::array<Vec2, 11> kEyeShadow{{{253, 574},
                                                  {282, 647},
                                                  {305, 558},
                                                  {336, 625},
                                                  {355, 565},
                                                  {429, 602},
                                                  {470, 558},
                                                  {482, 639},
                                                  {523, 564},
                                                  {515, 634},
                                                  {547, 583}}};
inline constexpr std::array<Vec2, 7> kEyeballs{
    {{265, 587}, {299, 604}, {335, 567}, {457, 583}, {493, 570}, {509, 607}, {530, 586}}};
inline constexpr std::array<Vec2, 8> kEyebrows{
    {{266, 664}, {302, 660}, {345, 646}, {372, 630}, {403, 629}, {438, 639}, {480, 670}, {531, 670}}};
inline constexpr std::array<Vec2, 11> kEyeLashes{{{259, 585},
                                                  {290, 614},
                                                  {306, 560},
                                                  {335, 596},
                                                  {349, 565},
                                                  {455, 563},
                                                  {464, 600},
                                                  {497, 563},
                                                  {505, 612},
                                                  {528, 583},
                                                  {534, 609}}};
inline constexpr std::array<Vec2, 6> kNecklace{
    {{308, 299}, {333, 280}, {371, 270}, {419, 269}, {467, 282}, {492, 293}}};
// One ear, then the other.
inline constexpr std::array<Vec2, 7> kEarrings{
    {{235, 405}, {234, 446}, {235, 505}, {561, 502}, {560, 471}, {558, 424}, {559, 397}}};
inline constexpr std::array<Vec2, 6> kLips{
    {{349, 431}, {378, 447}, {391, 417}, {416, 445}, {429, 422}, {446, 442}}};
} // namespace makeup_trails

// The icons of one page stand apart: hair and blush, eye shadow and eyeballs, eyebrows and eye
// lashes, necklace and earrings, then the lips alone. The lip items are a little smaller.
inline constexpr std::array<MakeupCategory, kCategoryCount> kMakeupCategories{{
    {Look::Hair, true, {283, 110}, 1.0f, makeup_trails::kHair},
    {Look::Blush, false, {541, 110}, 1.0f, makeup_trails::kBlush},
    {Look::EyeShadow, false, {245, 112}, 1.0f, makeup_trails::kEyeShadow},
    {Look::Eyeballs, false, {508, 100}, 1.0f, makeup_trails::kEyeballs},
    {Look::Eyebrows, false, {249, 120}, 1.0f, makeup_trails::kEyebrows},
    {Look::EyeLashes, false, {504, 160}, 1.0f, makeup_trails::kEyeLashes},
    {Look::Necklace, true, {239, 120}, 1.0f, makeup_trails::kNecklace},
    {Look::Earrings, true, {504, 140}, 1.0f, makeup_trails::kEarrings},
    {Look::Lips, false, {239, 140}, 0.9f, makeup_trails::kLips},
}};

/// Category `number`, 1 to 9.
inline const MakeupCategory& makeupCategory(int number) {
    return kMakeupCategories[static_cast<size_t>(number) - 1];
}
