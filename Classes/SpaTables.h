// SpaTables: the face spa's numbers, in the order the screen builds and uses them: the face and
// its blemishes, the nineteen tools with their panel places, the seven panel steps, the wash
// cycles, and the changes a finished tool makes on the panel 0.6 s later.
//
// Positions are design points in the spa layer (panel places in the panel picture's own space);
// a landscape / portrait pair is chosen by the window's shape.
#pragma once

#include <array>

#include "engine/base/vec2.h"

namespace spa {

using engine::Vec2;

/// Far outside every screen: a sprite there is never seen and never hit.
inline constexpr Vec2 kOffScreen{100000, 100000};

// --- The face ----------------------------------------------------------------------------

struct FaceLayerRow {
    const char* picture;
    Vec2 position;
    int z;
    float scale;
};

/// Face layers 0 to 10. Layer 1 moves and shrinks on tall screens (kTallHead); 6 and 8 carry the
/// blink; 10 is drawn over the canvas and every face detail.
inline constexpr std::array<FaceLayerRow, 11> kFaceLayers{{
    {"SV_Character1.png", {346, 406}, 0, 1.0f},
    {"SV_Character2.png", {363, 592}, 0, 1.0f},
    {"MV_EyeballUsed1.png", {346, 592}, 0, 1.0f},
    {"MV_EyeballUsed1.png", kOffScreen, 0, 1.0f},
    {"SV_Character55.png", {338, 530}, 0, 0.9f},
    {"MV_EyeballUsed1.png", kOffScreen, 0, 1.0f},
    {"MV_EyeLash0.png", kOffScreen, 7, 1.0f},
    {"MV_Eyebrow0.png", {345, 647}, 7, 1.0f},
    {"SV_Eb.png", {347, 602}, 8, 1.0f},
    {"MV_LipsBack.png", {350, 434}, 7, 1.0f},
    {"SV_Character13.png", {352, 534}, 8, 1.0f},
}};
inline constexpr int kEyeballLayer = 2;
inline constexpr int kOpenEyeLayer = 6;
inline constexpr int kClosedEyeLayer = 8;
/// The head on tall screens.
inline constexpr Vec2 kTallHeadPosition{350, 590};
inline constexpr float kTallHeadScale = 0.9f;
/// The background stretches this much upwards on tall screens.
inline constexpr float kTallBackgroundScaleY = 1.27f;

struct PictureAt {
    const char* picture;
    Vec2 position;
};
inline constexpr PictureAt kDust{"SV_dust.png", {353, 564}};
inline constexpr PictureAt kBlackDots{"SV_blackDot.png", {330, 541}};
inline constexpr std::array<PictureAt, 2> kDarkCircles{{
    {"SV_eyeDarkPart_1.png", {248, 568}},
    {"SV_eyeDarkPart_2.png", {448, 564}},
}};
inline constexpr PictureAt kFaceMask1{"SV_FaceMask1.png", {344, 583}};
inline constexpr PictureAt kFaceMask2{"SV_FaceMask2.png", {344, 583}};
/// The soap's face pack lies off-screen: its fading is never seen.
inline constexpr PictureAt kFaceMask3{"SV_FaceMask2.png", kOffScreen};
inline constexpr PictureAt kNoseDots{"SV_Nose_Dote.png", {352, 501}};

/// The two pimple layouts; each visit draws one with equal chance.
inline constexpr std::array<std::array<Vec2, 8>, 2> kPimpleLayouts{{
    {{{351, 701}, {303, 691}, {353, 646}, {397, 712}, {462, 691}, {212, 527}, {276, 440}, {395, 530}}},
    {{{442, 728}, {214, 519}, {303, 518}, {262, 428}, {343, 390}, {407, 519}, {476, 517}, {431, 464}}},
}};

/// Stray eyebrow hairs "SV_Eyebrow1.png" to "SV_Eyebrow8.png", standing on their bottom-right
/// corner.
inline constexpr std::array<Vec2, 8> kEyebrowHairs{
    {{498, 639}, {461, 658}, {437, 639}, {410, 614}, {233, 633}, {274, 651}, {289, 636}, {321, 625}}};

/// The twelve invisible markers all over the face that a brush, the soap, the shower, the towel
/// and the powder must reach.
inline constexpr std::array<Vec2, 12> kBubbleHomes{{{264, 710},
                                                    {358, 707},
                                                    {445, 718},
                                                    {342, 672},
                                                    {245, 501},
                                                    {346, 526},
                                                    {434, 501},
                                                    {322, 496},
                                                    {411, 469},
                                                    {373, 420},
                                                    {333, 402},
                                                    {281, 448}}};

// Bubble tags.
inline constexpr int kBubbleReset = 1;
inline constexpr int kBubbleTouched = 5; // a brush passed over it, or the soap foamed it
inline constexpr int kBubbleDrop = 10;   // the shower wetted it
inline constexpr int kBubbleOff = -1;    // the cucumber step is over
// Dark circle tags.
inline constexpr int kCircleFree = 1;
inline constexpr int kCircleCovered = 10; // a cucumber lies on it
inline constexpr int kCircleOff = -1;     // the cucumber step is over
// The nose strip's held picture, once applied.
inline constexpr int kStripApplied = 1;

// --- The tools -----------------------------------------------------------------------------

inline constexpr int kToolCount = 19;
enum Tool : int {
    kBrush1 = 0,
    kShower1 = 1,
    kTowel1 = 2,
    kBrush2 = 3,
    kShower2 = 4,
    kTowel2 = 5,
    kSteamer = 6,
    kPimpleRemover = 7,
    kTweezers = 8,
    kSoap = 9,
    kShower0 = 10,
    kTowel0 = 11,
    kCucumberLeft = 12,
    kCucumberRight = 13,
    kShower5 = 14,
    kTowel5 = 15,
    kPowder = 16,
    kShiner = 17,
    kNoseStrip = 18,
};

enum class ToolKind {
    Brush,
    Soap,
    Shower,
    Towel,
    Cucumber,
    Steamer,
    Shiner,
    Powder,
    PimpleRemover,
    Tweezers,
    NoseStrip
};

/// Where the held picture sits relative to the finger (adjustPosition), w and h its size.
enum class Grip {
    Corner,   // (-w / 2, h / 2): the finger holds the bottom-right corner
    Tweezers, // (-w / 2 + 20, h / 2 + 30)
    Centre,   // (0, 0)
    Above,    // (0, 100): the picture floats above the finger
};

struct ToolRow {
    const char* panelPicture;
    Vec2 panelPlace; // landscape; portraitX differs only for the nose strip
    float portraitX;
    const char* heldPicture;
    int panelStep;
    ToolKind kind;
    Grip grip;
};

inline constexpr std::array<ToolRow, kToolCount> kTools{{
    {"SV_SpaBrush1_Panel.png",
     {168, 284},
     168,
     "SV_SpaBrush1_PanelUsed.png",
     1,
     ToolKind::Brush,
     Grip::Corner},
    {"SV_PanelShower.png", {622, 298}, 622, "SV_UseShower.png", 1, ToolKind::Shower, Grip::Corner},
    {"SV_PanelTowel.png", {389, 239}, 389, "SV_UseTowel.png", 1, ToolKind::Towel, Grip::Centre},
    {"SV_SpaBrush2_Panel.png", {134, 286}, 134, "SV_SpaBrush2_Panel.png", 3, ToolKind::Brush, Grip::Corner},
    {"SV_PanelShower.png", {622, 298}, 622, "SV_UseShower.png", 3, ToolKind::Shower, Grip::Corner},
    {"SV_PanelTowel.png", {389, 239}, 389, "SV_UseTowel.png", 3, ToolKind::Towel, Grip::Centre},
    {"SV_PanelStimmer.png", {160, 326}, 160, "SV_PanelStimmer.png", 2, ToolKind::Steamer, Grip::Centre},
    {"SV_panelPimplerRemover.png",
     {400, 219},
     400,
     "SV_usePimpleRemover.png",
     2,
     ToolKind::PimpleRemover,
     Grip::Corner},
    {"SV_PanelEyebrow.png", {630, 231}, 630, "SV_tweezerUse_1.png", 2, ToolKind::Tweezers, Grip::Tweezers},
    {"SV_SoapPanel.png", {100, 250}, 100, "SV_SoapPanel.png", 0, ToolKind::Soap, Grip::Corner},
    {"SV_PanelShower.png", {622, 298}, 622, "SV_UseShower.png", 0, ToolKind::Shower, Grip::Corner},
    {"SV_PanelTowel.png", {389, 239}, 389, "SV_UseTowel.png", 0, ToolKind::Towel, Grip::Centre},
    {"SV_cucumberPlate.png", {59, 240}, 59, "SV_use-cucumber.png", 5, ToolKind::Cucumber, Grip::Centre},
    {"SV_cucumberPlate.png", {122, 240}, 122, "SV_use-cucumber.png", 5, ToolKind::Cucumber, Grip::Centre},
    {"SV_PanelShower.png", {622, 298}, 622, "SV_UseShower.png", 5, ToolKind::Shower, Grip::Corner},
    {"SV_PanelTowel.png", {389, 239}, 389, "SV_UseTowel.png", 5, ToolKind::Towel, Grip::Centre},
    {"SV_PowderUsedpanel.png", {208, 280}, 208, "SV_PowderUsedpanel.png", 6, ToolKind::Powder, Grip::Above},
    {"SV_ShinerUsedPanel.png", {550, 280}, 550, "SV_ShinerUsedPanel.png", 6, ToolKind::Shiner, Grip::Above},
    {"SV_NoseMaskPanel.png", {512, 234}, 384, "SV_NoseToolUse.png", 4, ToolKind::NoseStrip, Grip::Above},
}};
/// The second cucumber lies mirrored on the panel; the tweezers are held turned.
inline constexpr int kMirroredPanelTool = kCucumberRight;
inline constexpr float kTweezersTurn = 30.0f;

/// Plates under some tools, in panel space; plate 3 is never shown.
inline constexpr std::array<PictureAt, 4> kPlates{{
    {"SV_MaskBottle1.png", {168, 284}},
    {"SV_MaskBottle2.png", {117, 276}},
    {"SV_Soap_plate.png", {100, 236}},
    {"SV_panel_plate.png", {0, 0}},
}};
inline constexpr int kSoapPlate = 2;

// --- Panel steps ---------------------------------------------------------------------------

inline constexpr int kPanelSteps = 7;
/// A tool and the opacity it takes (kKept: shown as it is).
struct ToolOpacity {
    int tool = -1;
    int opacity = 0;
};
inline constexpr int kKept = -1;
inline constexpr int kNoPlate = -1;

struct PanelStepRow {
    std::array<ToolOpacity, 4> tools; // tool -1 ends the list
    int plate;
};

inline constexpr std::array<PanelStepRow, kPanelSteps> kPanelStepRows{{
    {{{{kSoap, 255}, {kShower0, 100}, {kTowel0, 100}, {}}}, kSoapPlate},
    {{{{kBrush1, 255}, {kShower1, 100}, {kTowel1, 100}, {}}}, 0},
    {{{{kSteamer, 255}, {kPimpleRemover, 255}, {kTweezers, 255}, {}}}, kNoPlate},
    {{{{kBrush2, 255}, {kShower2, 100}, {kTowel2, 100}, {}}}, 1},
    {{{{kNoseStrip, kKept}, {}, {}, {}}}, kNoPlate},
    {{{{kCucumberLeft, kKept}, {kCucumberRight, kKept}, {kShower5, 100}, {kTowel5, 100}}}, kSoapPlate},
    {{{{kPowder, kKept}, {kShiner, kKept}, {}, {}}}, kNoPlate},
}};

// --- Wash cycles ---------------------------------------------------------------------------

/// What the cycle's towel takes away at its end (and fades by 2 for each drop wiped).
enum class Blemish { None, Dust, BlackDots };

struct WashCycleRow {
    int first; // the soap, a brush, or the first cucumber
    int shower;
    int towel;
    int facePack; // 1, 2, 3: faceMask1..3 that the first tool puts on; 0: none
    Blemish blemish;
    /// The towel's end stops the actions of the first tool and the towel on the panel.
    bool towelStopsPanelActions;
    std::array<int, 4> doneFlags; // -1 ends the list
};

inline constexpr std::array<WashCycleRow, 4> kWashCycles{{
    {kSoap, kShower0, kTowel0, 3, Blemish::None, true, {kSoap, kShower0, kTowel0, -1}},
    {kBrush1, kShower1, kTowel1, 1, Blemish::Dust, true, {kBrush1, kShower1, kTowel1, -1}},
    {kBrush2, kShower2, kTowel2, 2, Blemish::BlackDots, true, {kBrush2, kShower2, kTowel2, -1}},
    {kCucumberLeft,
     kShower5,
     kTowel5,
     0,
     Blemish::None,
     false,
     {kCucumberLeft, kCucumberRight, kShower5, kTowel5}},
}};

/// The brushes: where the stamp sits beyond adjustPosition (w, h the held picture's size), and
/// their rubbing sound's throttle.
struct BrushRow {
    int tool;
    float stampX; // added to -w / 2
    float stampY; // added to h / 2
    float rubDelay;
};
inline constexpr std::array<BrushRow, 2> kBrushes{{{kBrush1, 25, -25, 1.1f}, {kBrush2, 35, -25, 0.87f}}};
inline constexpr const char* kBrushRub = "wax liquid rub.mp3";
inline constexpr const char* kSoapRub = "cream put.mp3";
inline constexpr float kSoapRubDelay = 0.52f;
inline constexpr const char* kTowelRub = "towel RUB.mp3";
inline constexpr float kTowelRubDelay = 0.79f;

// --- Step-end changes ----------------------------------------------------------------------

/// What a finished wash-cycle tool changes on the panel, kStepEndDelay seconds after it ends.
struct StepEndRow {
    int tool;
    bool stopsEffect;               // stop the tracked sound first
    std::array<int, 2> stopActions; // panel tools whose actions stop; -1 none
    std::array<ToolOpacity, 4> opacities;
    int soapPlateOpacity; // -1: unchanged
};
inline constexpr float kStepEndDelay = 0.6f;

inline constexpr std::array<StepEndRow, 11> kStepEnds{{
    {kBrush1, true, {-1, -1}, {{{kBrush1, 100}, {kShower1, 255}, {}, {}}}, -1},
    {kBrush2, false, {-1, -1}, {{{kBrush2, 100}, {kShower2, 255}, {}, {}}}, -1},
    {kSoap, false, {-1, -1}, {{{kSoap, 100}, {kShower0, 255}, {}, {}}}, -1},
    {kShower1, false, {kShower1, kTowel1}, {{{kShower1, 100}, {kTowel1, 255}, {}, {}}}, -1},
    {kShower2, false, {kShower2, kTowel2}, {{{kShower2, 100}, {kTowel2, 255}, {}, {}}}, -1},
    {kShower0, false, {kShower0, kTowel0}, {{{kShower0, 100}, {kTowel0, 255}, {}, {}}}, -1},
    {kShower5, false, {-1, -1}, {{{kShower5, 100}, {kTowel5, 255}, {}, {}}}, -1},
    {kTowel1, false, {-1, -1}, {{{kTowel1, 100}, {kBrush1, 255}, {}, {}}}, -1},
    {kTowel2, false, {-1, -1}, {{{kTowel2, 100}, {kBrush2, 255}, {}, {}}}, -1},
    {kTowel0, false, {-1, -1}, {{{kSoap, 255}, {kTowel0, 100}, {}, {}}}, -1},
    {kTowel5,
     false,
     {-1, -1},
     {{{kShower5, 100}, {kTowel5, 100}, {kCucumberLeft, 255}, {kCucumberRight, 255}}},
     255},
}};

// --- Skin-care and finishing tools ---------------------------------------------------------

/// Hold tools finish after being held over their target this long without leaving it.
struct HoldToolRow {
    int tool;
    bool overBubbles; // the target: any bubble marker; otherwise the face area (faceMask1's box)
    float seconds;
    Vec2 particleOffset; // where its particle system follows the held picture
    const char* loopSound;
};
inline constexpr std::array<HoldToolRow, 3> kHoldTools{{
    {kSteamer, false, 2.0f, {0, 50}, "Blower.mp3"},
    {kShiner, false, 2.0f, {0, 0}, "Sparkle101.mp3"},
    {kPowder, true, 1.0f, {0, 0}, "Sparkle101.mp3"},
}};

/// The nose strip snaps onto this point; its sparkles show at kNoseSparkles when it is off.
inline constexpr Vec2 kNosePoint{346, 521};
inline constexpr Vec2 kNoseSparkles{375, 522};
/// Plucking this many hairs finishes the tweezers.
inline constexpr int kHairsToPluck = 6;

// --- Completion ----------------------------------------------------------------------------

inline constexpr int kDoneFlags = 25;
/// Set once the final celebration has been shown.
inline constexpr int kCelebratedFlag = 20;

} // namespace spa
