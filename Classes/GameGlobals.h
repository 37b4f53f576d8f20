// The game-wide state and the little helpers every scene uses.
//
// The globals live for the whole run and start from their initial values at every launch;
// nothing here is saved except the four settings keys below. Everything runs on the engine's
// main thread. Positions are design points, origin bottom left; a value that depends on the
// orientation comes as a landscape / portrait pair (byOrientation).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vec2.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

// --- Game-wide state ----------------------------------------------------------------------

/// Master sound switch: 1 = on, anything else (the game only stores 0) = off.
extern int Music;
/// Id of the one tracked sound effect (playSFX, Appreciation, the spa's looping tool sounds).
extern uint32_t SFX;
/// Tall-screen layout: layers squeeze to 0.8 along the long side and top-edge items rise by
/// 130 points. Set at every launch.
extern bool isIphone5;
/// The activity the player is in or last entered: 0 none (title), 1 spa, 2 makeup, 3 dress-up,
/// 4 photo shoot.
extern int whichLevel;
/// An interstitial has been asked for and not shown yet.
extern bool isAdRequested;

/// Hue angles (radians about the grey axis) of the recolourable hair, necklace and earrings.
extern float HueHairColor;
extern float HueNecklaceColor;
extern float HueEaringColor;

/// The item chosen per character layer: 0 the default item, n >= 1 item n of its pattern.
extern int WhichHairTouch;
extern int WhichBlushTouch;
extern int WhichEyeShadowTouch;
extern int WhichEyeBallTouch;
extern int WhichEyeBrowTouch;
extern int WhichEyeLashTouch;
extern int WhichLipstickTouch;
extern int WhichEaringTouch;
extern int WhichNecklaceTouch;
extern int WhichDressTouch;
extern int WhichShoesTouch;
extern int WhichPurseTouch;

/// JNI class path of the host activity the bridge calls into (a build setting).
extern const char* const HostActivityClassName;

// --- Settings keys ------------------------------------------------------------------------

inline constexpr const char* kAdScaleRatioKey = "AdScaleRatio";
inline constexpr const char* kIsAdLoadedKey = "isAdLoaded";
inline constexpr const char* kIsVideoClosedKey = "isVideoClosed";
inline constexpr const char* kIsVideoCompletedKey = "isVideoCompleted";

/// Sets a key in the engine's settings store and flushes it at once.
void saveSetting(const char* key, float value);
void saveSetting(const char* key, bool value);

// --- Layout -------------------------------------------------------------------------------

/// True when the window is wider than it is tall.
bool isLandscape();
/// The landscape or the portrait value, by the window's shape.
float byOrientation(float landscape, float portrait);
engine::Vec2 byOrientation(engine::Vec2 landscape, engine::Vec2 portrait);
/// The middle of the design area: (512, 384) landscape, (384, 512) portrait.
engine::Vec2 screenCentre();

/// A uniform integer from `low` to `high`: a random 32-bit value modulo the range, plus low.
int randomBetween(int low, int high);
/// A value uniform in [low, high): low + (high - low) * r / 2^32, r a random 32-bit value.
float randomUniform(float low, float high);
/// The same for a given draw r (what randomUniform does with the random source's value).
float uniformFromDraw(float low, float high, uint32_t r);
/// A value uniform in [low, high], both ends included: low + (high - low) * r / (2^32 - 1).
float randomUniformClosed(float low, float high);

/// `pattern` with n put in for its "%d" ("MV_Hair%d.png", 3 -> "MV_Hair3.png").
std::string numbered(const char* pattern, int n);

// --- Scene toolkit ------------------------------------------------------------------------

/// A sprite of `file`, added to `parent` with `zOrder` (no tag), placed and scaled.
engine::Sprite* createSprite(engine::Node* parent, std::string file, engine::Vec2 position,
                             unsigned int zOrder, float scaleX, float scaleY);
/// Tap feedback: the node swells by 0.1 and shrinks back, 0.2 s each way.
void TapEffect(engine::Node* node);
/// One-shot sounds that nothing ever cuts off.
void TapItem();
void TapButton();
void playSound(std::string file);
/// The tracked sound: stops the previous tracked effect, plays `file`, tracks the new one.
void playSFX(std::string file);
void StopSFX();
/// A random praise voice ("Appreciation2.mp3" to "Appreciation14.mp3"), tracked like playSFX.
void Appreciation();
/// A black band under the design area, drawn over everything, hiding what lies below it.
void AddBlackPartAtBottom(engine::Node* parent);
/// The celebration of a finished step (sparkles at `position`) or of a whole phase (sparkles
/// raining from the top edge; `position` is not used).
void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete);
