/*
 * Defines the state that scenes share and the helpers they call for settings, layout, random
 * numbers, sprites and sounds. Layout values are worked out from the window's shape at each call,
 * so no cached orientation can go stale. Sounds go through playOnce; the tracked ones also keep
 * their id in SFX, which is how a later call can stop them, while the others drop it.
 */
#include "GameGlobals.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/storage/settings_store.h"

using namespace engine;

#ifndef SALON_HOST_ACTIVITY_CLASS
#define SALON_HOST_ACTIVITY_CLASS "org/salon/game/AppActivity"
#endif

int Music = 1;
uint32_t SFX = 0;
// Holds false only until launch: applicationDidFinishLaunching sets it before the first scene is
// created.
bool isIphone5 = false;
int whichLevel = 0;
bool isAdRequested = false;

float HueHairColor = 0.0f;
float HueNecklaceColor = 0.0f;
float HueEaringColor = 0.0f;

int WhichHairTouch = 0;
int WhichBlushTouch = 0;
int WhichEyeShadowTouch = 0;
int WhichEyeBallTouch = 0;
int WhichEyeBrowTouch = 0;
int WhichEyeLashTouch = 0;
int WhichLipstickTouch = 0;
int WhichEaringTouch = 0;
int WhichNecklaceTouch = 0;
int WhichDressTouch = 0;
int WhichShoesTouch = 0;
int WhichPurseTouch = 0;

const char* const HostActivityClassName = SALON_HOST_ACTIVITY_CLASS;

namespace {

// How far the tall-screen layout pushes the bottom band below the design area.
constexpr float kTallScreenDrop = 130.0f;

// Every sound of the toolkit is a plain one-shot effect.
uint32_t playOnce(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

// --- Settings -------------------------------------------------------------------------------

void saveSetting(const char* key, float value) {
    SettingsStore* store = SettingsStore::getInstance();
    store->setFloatForKey(key, value);
    store->flush();
}

// The value's type picks the overload. A plain int or double converts equally well to float and
// bool and does not compile, so callers write 1.0f or false.
void saveSetting(const char* key, bool value) {
    SettingsStore* store = SettingsStore::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

// --- Layout ---------------------------------------------------------------------------------

bool isLandscape() {
    Size win = Director::getInstance()->getWinSize();
    return win.width > win.height;
}

float byOrientation(float landscape, float portrait) {
    return isLandscape() ? landscape : portrait;
}

Vec2 byOrientation(Vec2 landscape, Vec2 portrait) {
    return isLandscape() ? landscape : portrait;
}

Vec2 screenCentre() {
    return byOrientation(Vec2{512, 384}, Vec2{384, 512});
}

int randomBetween(int low, int high) {
    // Both ends count, hence the + 1: for 2 to 14 the range is 13, and a draw of 27 gives 27 % 13
    // + 2 = 3. `high` must not be below `low`, or the range can become 0.
    uint32_t range = static_cast<uint32_t>(high - low + 1);
    return static_cast<int>(random32() % range) + low;
}

float randomUniform(float low, float high) {
    return uniformFromDraw(low, high, random32());
}

float uniformFromDraw(float low, float high, uint32_t r) {
    // The division runs in double because a float cannot hold every 32-bit draw. For 1 to 5, r =
    // 2147483648 gives 0.5 and so 3. With low == high the result is that value, since nextafter of
    // two equal numbers returns it.
    const float v = low + (high - low) * static_cast<float>(static_cast<double>(r) / 4294967296.0);
    // r / 2^32 rounds to 1.0f for the largest draws; the range stays half-open.
    return v < high ? v : std::nextafter(high, low);
}

float randomUniformClosed(float low, float high) {
    return low + (high - low) * static_cast<float>(static_cast<double>(random32()) / 4294967295.0);
}

std::string numbered(const char* pattern, int n) {
    // Names longer than 63 characters are cut off, and `pattern` must take exactly one int, as it
    // is used as the format itself.
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// --- Scene toolkit --------------------------------------------------------------------------

Sprite* createSprite(Node* parent, std::string file, Vec2 position, unsigned int zOrder, float scaleX,
                     float scaleY) {
    auto sprite = Sprite::create(file);
    parent->addChild(sprite, static_cast<int>(zOrder));
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    // The local reference ends here, so the caller's pointer is good only while something else,
    // such as the parent, holds the sprite.
    return sprite.get();
}

void TapEffect(Node* node) {
    // Tapped nodes are scaled uniformly; the x scale stands for both.
    float s = node->getScaleX();
    // The end scale is the one read at the call, so the node should be at rest: from 1.0 it
    // returns to 1.0, but caught mid-swell at 1.05 it would settle at 1.05.
    node->runAction(Sequence::create(ScaleTo::create(0.2f, s + 0.1f), ScaleTo::create(0.2f, s)));
}

void TapItem() {
    playOnce("TapItem.mp3");
}

void TapButton() {
    playOnce("TapButton.mp3");
}

void playSound(std::string file) {
    playOnce(file);
}

void StopSFX() {
    AudioEngine::getInstance()->stopEffect(SFX);
}

void playSFX(std::string file) {
    // Stopping comes first because SFX holds a single id: once overwritten, the earlier effect
    // could no longer be stopped.
    StopSFX();
    SFX = playOnce(file);
}

void Appreciation() {
    StopSFX();
    SFX = playOnce(numbered("Appreciation%d.mp3", randomBetween(2, 14)));
}

void AddBlackPartAtBottom(Node* parent) {
    Size win = Director::getInstance()->getWinSize();
    auto band = ColorLayer::create(Color4B{0, 0, 0, 255}, win.width, win.height);
    band->setIgnoreAnchorPointForPosition(false);
    band->setAnchorPoint({0.5f, 1.0f});
    // Drawn over everything in the scene, wherever it sits in the tree.
    band->setGlobalZOrder(10000);
    // The anchor is the middle of the top edge, so this point fixes the band's top at y = -130 or
    // 0 and the doubling below spreads it only sideways and down.
    band->setPosition(byOrientation(512, 384), isIphone5 ? -kTallScreenDrop : 0.0f);
    // Twice the design size reaches well past both side edges and the bottom of any screen.
    band->setScale(2.0f);
    parent->addChild(band);
}

void setParticle(Node* parent, Vec2 position, bool phaseComplete) {
    if (!phaseComplete) {
        playSound(numbered("Sparkle_%d.mp3", randomBetween(2, 4)));
        auto sparkles = ParticleSystem::create("ToolCompleteParticle.plist");
        parent->addChild(sparkles, 1000);
        sparkles->setPosition(position);
        return;
    }
    playSound("ViewDone.mp3");
    auto sparkles = ParticleSystem::create("PhaseCompleteParticle.plist");
    parent->addChild(sparkles, 1000);
    // Mirrored top to bottom, so it rains down from just above the top edge.
    sparkles->setScaleY(-1.0f);
    // Both heights lie 120 points above the design area: 768 + 120 and 1024 + 120.
    sparkles->setPosition(byOrientation(Vec2{512, 888}, Vec2{384, 1144}));
}
