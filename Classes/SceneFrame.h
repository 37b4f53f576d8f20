// SceneFrame: what every screen of the game shares.
//
// A screen is a layer class derived from SceneFrame and wrapped in a scene by its factory
// (makeFrameScene). The frame does, from the screen's row in the rules table:
//  - the common first steps of initialisation (stop sound effects, the tall-screen squeeze and
//    topOffset, the interstitial request, the black band at the bottom, whichLevel), then the
//    screen's own buildContent(), then schedules setTouchRegister after the screen's delay;
//  - the touch and back-key listeners, registered only after that delay;
//  - touch gating (DisableTouch / EnableTouch / HoldTouchOFF) over the whole event dispatcher
//    or over the screen's own touch listener;
//  - the conversion of every touch into the layer's own space (touchPoint);
//  - the back key, the touch-end debug line, and for the activities the top bar (menu, next,
//    camera, video) with its places, hit order and button actions, and the camera flash.
//
// A screen supplies its kind (constructor), buildContent(), and its own touch handling in
// handleTouchBegan / handleTouchMoved / handleTouchEnded, where touchPoint is already set.
#pragma once

#include <array>
#include <cstdint>

#include "SceneKind.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/events/key_code.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
} // namespace engine

/// What DisableTouch / EnableTouch switch.
enum class TouchGating {
    WholeDispatcher, // every listener of the application, the back key included
    OwnListener,     // only the screen's touch listener; the back key keeps working
};

enum class TopBarButton { Menu, Next, Camera, Video, None };

/// The touch-end debug line.
enum class TouchLogLine {
    Pos,          // "pos[%d]=Vec2(%0.2f,%0.2f);" with touchLogCounter
    PosDrop,      // "posDrop[%d]=Vec2(%0.2f,%0.2f);" with touchLogCounter
    ControlPoint, // "p->addControlPoint(Vec2(%0.2f,%0.2f));"
};

struct BackKeyRule {
    /// The back key does nothing while backgroundSprite runs an action (busy marker).
    bool waitsForIdleBackground = false;
    /// A delay action of this length is put on backgroundSprite (0: none).
    float busyDelay = 0;
    /// Leave when that delay is over; otherwise at once.
    bool leavesAfterDelay = false;
    /// End the director and the process (exit code 0) instead of opening `target`.
    bool endsProcess = false;
    SceneKind target = SceneKind::Title;
    /// Length of the fade into `target`; 0 replaces the scene without a transition.
    float fade = 0;
};

/// A top-bar button's place: (x, y + topOffset) by orientation, and its z-order.
struct ButtonPlace {
    TopBarButton button = TopBarButton::None;
    float xLandscape = 0, xPortrait = 0;
    float yLandscape = 0, yPortrait = 0;
    int z = 0;
};

/// How a tapped menu or next button leaves the screen.
enum class Leave {
    Stay,        // it does not leave
    AtOnce,      // the fade starts right away
    AfterDelay,  // after a 0.5 s delay on the button
    AfterBounce, // after the button's 0.2 s scale-to 0.9 and 0.2 s scale-to 1.0
};

struct ButtonRule {
    /// Input goes off for this long (HoldTouchOFF); 0: it stays on.
    float holdTouch = 0;
    bool stopsEffects = false;
    /// Opacity 254 marks the button as just tapped.
    bool marksTapped = false;
    bool tapEffect = false;
    /// The button answers only while it is fully opaque.
    bool needsOpaque = false;
    Leave leave = Leave::Stay;
};

/// How the next button starts.
enum class NextStart {
    Hidden,             // scale 0: invisible, no touch area
    TransparentPulsing, // opacity 0, pulsing forever between 0.9 and 1.0
};

struct TopBarRules {
    /// Creation order; TopBarButton::None ends the list.
    std::array<ButtonPlace, 4> buttons{};
    /// The first button in this order whose box holds the touch wins; None ends the list.
    std::array<TopBarButton, 4> hitOrder{TopBarButton::None, TopBarButton::None, TopBarButton::None,
                                         TopBarButton::None};
    NextStart nextStart = NextStart::Hidden;
    /// With isIphone5, the next button moves to this x (0: it stays).
    float tallNextXLandscape = 0, tallNextXPortrait = 0;
    ButtonRule menu, next, video;
    /// Where the next button leads.
    SceneKind nextScene = SceneKind::Title;
    /// Once the activity is done the next button pulses between 0.9 and 1.0, this long each
    /// way (growing into view first when it was hidden).
    float completionPulse = 0;
};

struct SceneRules {
    SceneKind kind;
    /// The class name of the screen.
    const char* name;
    /// Seconds from initialisation to setTouchRegister.
    float registerDelay;
    TouchGating gating;
    /// Common steps: stop all sound effects.
    bool stopsEffects;
    /// Common steps: BridgeClass::RequestFullScreenAd().
    bool requestsAd;
    /// Common steps: AddBlackPartAtBottom (level selection adds it in its own content).
    bool addsBottomBand;
    /// Common steps: the value whichLevel takes (-1: unchanged).
    int whichLevel;
    BackKeyRule back;
    TouchLogLine touchLog;
    /// touchLogCounter goes up after each debug line.
    bool countsTouchLog;
    bool hasTopBar;
    TopBarRules topBar;
};

/// The rules of a screen.
const SceneRules& sceneRules(SceneKind kind);

class SceneFrame : public engine::Layer {
public:
    ~SceneFrame() override;

    /// The common steps, buildContent(), then setTouchRegister after the screen's delay.
    /// False (and no layer in the scene) when the base layer or the content fails.
    bool init() final;
    void onExit() override;

    /// Registers the touch and keyboard listeners on this layer (scene-graph priority, touches
    /// not swallowed).
    void setTouchRegister();
    void DisableTouch();
    void EnableTouch();
    /// Input off now, back on after `delay` seconds; a pending EnableTouch is replaced.
    void HoldTouchOFF(float delay);

    /// The listeners' callbacks: convert the touch, then the screen's handling (the handle...
    /// hooks below; a screen does not override these).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// Only the device back key does anything: the screen's back-key rule.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    SceneKind kind() const { return kind_; }
    const SceneRules& rules() const { return sceneRules(kind_); }
    engine::Vec2 getTouchPoint() const { return touchPoint; }
    engine::Vec2 getPreviousTouchPoint() const { return previousTouchPoint; }
    float getTopOffset() const { return topOffset; }
    int getTouchLogCounter() const { return touchLogCounter; }
    engine::Sprite* getBackgroundSprite() const { return backgroundSprite; }
    /// The top-bar button, null when the screen has none of that kind.
    engine::Sprite* topBarButton(TopBarButton button) const;
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    engine::EventListenerKeyboard* getKeyListener() const { return keyListener; }

    /// Opens `kind` in place of this screen: through a fade of `fade` seconds, or at once
    /// without a transition when `fade` is 0. Does nothing once this screen is no longer the
    /// running one or another change is already on its way, so a delayed change (a button's
    /// bounce, the back key's delay) never follows a change made meanwhile by other means.
    void changeScene(SceneKind kind, float fade);

protected:
    explicit SceneFrame(SceneKind kind) : kind_(kind) {}

    // --- What a screen supplies ----------------------------------------------------------
    /// The screen's own content, after the common steps. False fails the initialisation.
    virtual bool buildContent() { return true; }
    /// Touch began, touchPoint set (and previousTouchPoint, the touch's location before its
    /// latest move, in the same space); the touch is claimed whatever this does. The default is
    /// the top bar alone.
    virtual void handleTouchBegan() { hitTopBar(); }
    virtual void handleTouchMoved() {}
    /// Touch ended or cancelled, touchPoint set. The default writes the debug line.
    virtual void handleTouchEnded() { writeTouchLog(); }

    // --- Tools for a screen --------------------------------------------------------------
    /// Creates the screen's top-bar buttons in the screen's order and sets up the next button.
    void createTopBar();
    /// Tests the top bar in the screen's order and presses the first button hit; true when a
    /// button was hit (even one that ignored the tap).
    bool hitTopBar();
    /// The camera button's white flash over the whole design area.
    void cameraFlash();
    /// The activity is done: the phase celebration at the top of the screen, and the next
    /// button, fully opaque, pulses from now on (growing into view first if it was hidden).
    void celebrateCompletion();
    /// The touch-end debug line of the screen.
    void writeTouchLog();
    /// Puts a touch into the layer's own space and stores it in touchPoint.
    void updateTouchPoint(engine::Touch* touch);

    // The frame's members; the screen fills backgroundSprite.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    engine::Vec2 touchPoint;
    engine::Vec2 previousTouchPoint;
    float topOffset = 0.0f;
    engine::Sprite* backgroundSprite = nullptr;
    int touchLogCounter = 0;
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* cameraButton = nullptr;
    engine::Sprite* videoButton = nullptr;

private:
    void pressTopBarButton(TopBarButton button);
    void pressMenuOrNext(engine::Sprite* button, const ButtonRule& rule, SceneKind target, bool showsAd);
    void pressVideo();
    void pressCamera();
    void backKey();
    engine::Sprite*& buttonSlot(TopBarButton button);

    SceneKind kind_;
};

/// The factory of a screen: an empty scene with one initialised layer of type T (none when
/// the initialisation fails). A screen's static createScene() returns makeFrameScene<Screen>().
template <class T, class... Args> engine::RefPtr<engine::Scene> makeFrameScene(Args&&... args) {
    auto scene = engine::Scene::create();
    engine::RefPtr<T> layer(new T(static_cast<Args&&>(args)...));
    if (layer->init()) scene->addChild(layer);
    return scene;
}
