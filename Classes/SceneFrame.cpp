/*
 * Runs the shared life of a screen from one row of a constant table. init applies the row's common
 * steps, lets the screen build its content and only then schedules the listeners, so the handlers
 * start with their sprites in place. A touch is converted into touchPoint before a screen hook
 * sees it, and hitTopBar turns it into a button press. Menu and next taps, and the back key except
 * on the title screen, leave through changeScene, which drops requests that come too late. Input
 * is switched off on the shared dispatcher or the screen's own listener, as the row says.
 */
#include "SceneFrame.h"

#include "BridgeClass.h"
#include "GameGlobals.h"
#include "SceneDirectory.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/process.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

// The tall-screen layout: the layer squeezes along its long side, top-edge items rise.
constexpr float kTallScreenSqueeze = 0.8f;
constexpr float kTallScreenTopOffset = 130.0f;
// The camera flash is this many design heights tall, so it covers the squeezed layer too.
constexpr float kFlashHeightFactor = 1.27f;
// HoldTouchOFF schedules under this key and onExit looks for it, so both must use the same one.
constexpr const char* kEnableTouchKey = "EnableTouch";
constexpr const char* kTouchRegisterKey = "setTouchRegister";

// Short names that keep the button rows of the table readable.
constexpr TopBarButton M = TopBarButton::Menu, N = TopBarButton::Next, C = TopBarButton::Camera,
                       V = TopBarButton::Video, None = TopBarButton::None;
// Filler for rows with fewer than four buttons. Its button is None, where createTopBar stops, so
// fillers must come after the real buttons.
constexpr ButtonPlace kNoButton{};

// The 1 s hold outlasts the 0.5 s delay before leaving, so a second tap cannot land in between.
constexpr ButtonRule kMenuAfterDelay{.holdTouch = 1.0f, .tapEffect = true, .leave = Leave::AfterDelay};
constexpr ButtonRule kMenuAtOnce{
    .holdTouch = 1.0f, .stopsEffects = true, .tapEffect = true, .leave = Leave::AtOnce};
constexpr ButtonRule kMenuAfterBounce{.holdTouch = 1.0f, .marksTapped = true, .leave = Leave::AfterBounce};
// Input stays on during the delay. A second tap queues a second leave, which changeScene ignores
// once the first change is pending.
constexpr ButtonRule kNextAfterDelay{.tapEffect = true, .leave = Leave::AfterDelay};
// For a button that starts transparent: at opacity 0 it is already in place, so the opacity test
// is what keeps it from leading on before the activity is done.
constexpr ButtonRule kNextWhenOpaque{.needsOpaque = true, .leave = Leave::AfterBounce};
constexpr ButtonRule kNextAfterBounce{.leave = Leave::AfterBounce};
constexpr ButtonRule kVideoWithTapEffect{.tapEffect = true};
// pressVideo reads only tapEffect from a video rule; the other fields would have no effect there.
constexpr ButtonRule kVideo{};

// A top-bar button at (x, y) by orientation (y rises by topOffset) with its z-order.
constexpr ButtonPlace place(TopBarButton button, float xLandscape, float xPortrait, float yLandscape,
                            float yPortrait, int z) {
    // The two x values come first, then the two y values: place(N, 954, 698, 698, 954, 100) stands
    // at (954, 698) in landscape and at (698, 954) in portrait.
    return {.button = button,
            .xLandscape = xLandscape,
            .xPortrait = xPortrait,
            .yLandscape = yLandscape,
            .yPortrait = yPortrait,
            .z = z};
}

// fade keeps its default 0, so after the 2 s the scene is replaced without a transition. The Spa
// row spells out its own rule because it fades for 1 s.
constexpr BackKeyRule kBackToLevelsWhenIdle{.waitsForIdleBackground = true,
                                            .busyDelay = 2.0f,
                                            .leavesAfterDelay = true,
                                            .target = SceneKind::LevelSelection};

// One row per screen, in the order of SceneKind.
constexpr std::array<SceneRules, 6> kSceneRules{{
    {.kind = SceneKind::Title,
     .name = "MainScreen",
     .registerDelay = 2.0f,
     .gating = TouchGating::WholeDispatcher,
     .stopsEffects = false,
     .requestsAd = true,
     .addsBottomBand = true,
     .whichLevel = 0,
     .back = {.waitsForIdleBackground = true, .busyDelay = 0.5f, .endsProcess = true},
     .touchLog = TouchLogLine::Pos,
     .countsTouchLog = true,
     .hasTopBar = false,
     .topBar = {}},
    {.kind = SceneKind::LevelSelection,
     .name = "LevelScreen",
     .registerDelay = 2.0f,
     .gating = TouchGating::WholeDispatcher,
     .stopsEffects = false,
     .requestsAd = false,
     .addsBottomBand = false,
     .whichLevel = -1,
     .back = {.target = SceneKind::Title, .fade = 0.5f},
     .touchLog = TouchLogLine::Pos,
     .countsTouchLog = true,
     .hasTopBar = false,
     .topBar = {}},
    {.kind = SceneKind::Spa,
     .name = "SpaView",
     .registerDelay = 2.0f,
     .gating = TouchGating::WholeDispatcher,
     .stopsEffects = true,
     .requestsAd = true,
     .addsBottomBand = true,
     .whichLevel = 1,
     .back = {.waitsForIdleBackground = true,
              .busyDelay = 2.0f,
              .leavesAfterDelay = true,
              .target = SceneKind::LevelSelection,
              .fade = 1.0f},
     .touchLog = TouchLogLine::PosDrop,
     .countsTouchLog = true,
     .hasTopBar = true,
     .topBar = {.buttons = {{place(M, 70, 70, 698, 954, 100), place(N, 954, 698, 698, 954, 100), kNoButton,
                             kNoButton}},
                .hitOrder = {M, N, None, None},
                .nextStart = NextStart::Hidden,
                .menu = kMenuAfterDelay,
                .next = kNextAfterDelay,
                .nextScene = SceneKind::Makeup,
                .completionPulse = 0.2f}},
    {.kind = SceneKind::Makeup,
     .name = "MakeupView",
     .registerDelay = 1.0f,
     .gating = TouchGating::OwnListener,
     .stopsEffects = true,
     .requestsAd = true,
     .addsBottomBand = true,
     .whichLevel = 2,
     .back = kBackToLevelsWhenIdle,
     .touchLog = TouchLogLine::ControlPoint,
     .countsTouchLog = false,
     .hasTopBar = true,
     .topBar = {.buttons = {{place(M, 60, 60, 708, 964, 100), place(N, 964, 708, 708, 964, 100),
                             place(V, 60, 60, 588, 844, 100), place(C, 180, 180, 708, 964, 100)}},
                .hitOrder = {M, N, V, C},
                .nextStart = NextStart::TransparentPulsing,
                .menu = kMenuAfterDelay,
                .next = kNextWhenOpaque,
                .video = kVideoWithTapEffect,
                .nextScene = SceneKind::Dressup,
                .completionPulse = 1.0f}},
    {.kind = SceneKind::Dressup,
     .name = "DressupView",
     .registerDelay = 2.0f,
     .gating = TouchGating::OwnListener,
     .stopsEffects = true,
     .requestsAd = true,
     .addsBottomBand = true,
     .whichLevel = 3,
     .back = kBackToLevelsWhenIdle,
     .touchLog = TouchLogLine::ControlPoint,
     .countsTouchLog = false,
     .hasTopBar = true,
     .topBar = {.buttons = {{place(M, 60, 60, 708, 964, 100), place(N, 964, 708, 708, 964, 100),
                             place(C, 180, 180, 708, 964, 10), place(V, 60, 60, 588, 844, 100)}},
                .hitOrder = {M, V, N, C},
                .nextStart = NextStart::Hidden,
                .tallNextXLandscape = 924,
                .tallNextXPortrait = 668,
                .menu = kMenuAtOnce,
                .next = kNextAfterBounce,
                .video = kVideo,
                .nextScene = SceneKind::PhotoShoot,
                .completionPulse = 1.0f}},
    {.kind = SceneKind::PhotoShoot,
     .name = "PhotoShoot",
     .registerDelay = 2.0f,
     .gating = TouchGating::OwnListener,
     .stopsEffects = false,
     .requestsAd = true,
     .addsBottomBand = true,
     .whichLevel = 4,
     .back = {.target = SceneKind::LevelSelection, .fade = 0.5f},
     .touchLog = TouchLogLine::Pos,
     .countsTouchLog = false,
     .hasTopBar = true,
     .topBar = {.buttons = {{place(M, 60, 60, 708, 964, 100), place(V, 180, 180, 708, 964, 100),
                             place(C, 60, 60, 578, 834, 100), kNoButton}},
                .hitOrder = {M, V, C, None},
                .nextStart = NextStart::Hidden,
                .menu = kMenuAfterBounce,
                .video = kVideo,
                .nextScene = SceneKind::PhotoShoot}},
}};

// The capitals differ between the names (setting_ and Setting_), which matters on a case-sensitive
// file system.
const char* buttonPicture(TopBarButton button) {
    switch (button) {
    case TopBarButton::Menu:
        return "setting_Menu.png";
    case TopBarButton::Next:
        return "setting_next.png";
    case TopBarButton::Camera:
        return "Setting_Camera.png";
    case TopBarButton::Video:
        return "video ads.png";
    case TopBarButton::None:
        break;
    }
    return "";
}

// The button's bounce: a 0.2 s scale-to 0.9 and a 0.2 s scale-to 1.0.
RefPtr<Sequence> bounce() {
    // Each call builds a new action, since one action instance cannot run on several nodes. It
    // takes 0.4 s in all and ends at scale 1.0, the normal size of a top-bar button.
    return Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f));
}

} // namespace

// The kind is used directly as the row index, with no bounds check. A new enumerator therefore
// needs its row at the same position and a larger array size, or a screen gets another's rules or
// reads past the end.
const SceneRules& sceneRules(SceneKind kind) {
    return kSceneRules[static_cast<size_t>(kind)];
}

SceneFrame::~SceneFrame() = default;

// --- Initialisation -------------------------------------------------------------------------

bool SceneFrame::init() {
    if (!Layer::init()) return false;
    const SceneRules& r = rules();
    if (r.stopsEffects) AudioEngine::getInstance()->stopAllEffects();
    // The level selection has -1, so a value set by the screen before it, such as 2 from Makeup,
    // survives this step.
    if (r.whichLevel >= 0) whichLevel = r.whichLevel;

    // Must be settled before buildContent, because createTopBar adds it to the height of the
    // buttons it places.
    topOffset = 0.0f;
    if (isIphone5) {
        topOffset = kTallScreenTopOffset;
        Size design = Director::getInstance()->getWinSize();
        if (design.width > design.height) {
            setScaleX(kTallScreenSqueeze);
        } else {
            setScaleY(kTallScreenSqueeze);
        }
    }
    if (r.requestsAd) BridgeClass::RequestFullScreenAd();
    if (r.addsBottomBand) AddBlackPartAtBottom(this);

    touchLogCounter = 0;
    // On failure nothing is scheduled, and makeFrameScene leaves the layer out of the scene.
    if (!buildContent()) return false;
    // Until then the screen ignores every touch and key.
    scheduleOnce([this](float) { setTouchRegister(); }, r.registerDelay, kTouchRegisterKey);
    return true;
}

void SceneFrame::onExit() {
    // A pending EnableTouch dies with the screen; the whole dispatcher must not stay off.
    if (rules().gating == TouchGating::WholeDispatcher && isScheduled(kEnableTouchKey)) {
        // Cancelled first, so that input is switched back on once, here, and not again by the
        // timer.
        unschedule(kEnableTouchKey);
        EnableTouch();
    }
    Layer::onExit();
}

// --- Listeners and gating -------------------------------------------------------------------

void SceneFrame::setTouchRegister() {
    auto touch = EventListenerTouchOneByOne::create();
    // Touches are passed on, so other listeners still receive those this layer claims.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };

    // These pointers own nothing; the registration with the dispatcher below keeps the listeners
    // alive after the local references are gone. Before this point touchListener is null, which is
    // why DisableTouch and EnableTouch test it.
    touchListener = touch.get();
    keyListener = keys.get();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// Switches input off with no time limit. onExit restores the dispatcher only when a timed
// EnableTouch is pending, so a direct call needs a matching EnableTouch from the caller.
void SceneFrame::DisableTouch() {
    if (rules().gating == TouchGating::WholeDispatcher) {
        Director::getInstance()->getEventDispatcher()->setEnabled(false);
    } else if (touchListener) {
        touchListener->setEnabled(false);
    }
}

// Holds are not counted: one call switches input on, however many times DisableTouch ran before.
void SceneFrame::EnableTouch() {
    if (rules().gating == TouchGating::WholeDispatcher) {
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
    } else if (touchListener) {
        touchListener->setEnabled(true);
    }
}

void SceneFrame::HoldTouchOFF(float delay) {
    DisableTouch();
    // Restarts the wait instead of letting the older timer end it early: a 1 s hold at 0 s and
    // another at 0.4 s bring input back at 1.4 s, not at 1 s.
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, delay, kEnableTouchKey);
}

// --- Touches and keys -----------------------------------------------------------------------

void SceneFrame::updateTouchPoint(Touch* touch) {
    Director* director = Director::getInstance();
    // Converting into node space takes the tall-screen squeeze out again, so touchPoint can be
    // compared directly with the positions of the layer's children.
    touchPoint = convertToNodeSpace(director->convertToGL(touch->getLocationInView()));
    previousTouchPoint = convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView()));
}

bool SceneFrame::onTouchBegan(Touch* touch, Event*) {
    updateTouchPoint(touch);
    handleTouchBegan();
    // A one-by-one listener gets the moved and ended events only for a touch it has claimed here.
    return true;
}

void SceneFrame::onTouchMoved(Touch* touch, Event*) {
    updateTouchPoint(touch);
    handleTouchMoved();
}

void SceneFrame::onTouchEnded(Touch* touch, Event*) {
    updateTouchPoint(touch);
    handleTouchEnded();
}

// Handled as a normal end, so a screen has one place to finish a touch, however it stops.
void SceneFrame::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void SceneFrame::writeTouchLog() {
    switch (rules().touchLog) {
    case TouchLogLine::Pos:
        log("pos[%d]=Vec2(%0.2f,%0.2f);", touchLogCounter, touchPoint.x, touchPoint.y);
        break;
    case TouchLogLine::PosDrop:
        log("posDrop[%d]=Vec2(%0.2f,%0.2f);", touchLogCounter, touchPoint.x, touchPoint.y);
        break;
    case TouchLogLine::ControlPoint:
        log("p->addControlPoint(Vec2(%0.2f,%0.2f));", touchPoint.x, touchPoint.y);
        break;
    }
    // Counted after printing, so numbering starts at 0. PhotoShoot prints the counter but does not
    // count, so its lines keep the same number.
    if (rules().countsTouchLog) ++touchLogCounter;
}

void SceneFrame::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) backKey();
}

void SceneFrame::backKey() {
    const BackKeyRule& back = rules().back;
    // The delay started below is itself an action on backgroundSprite, so a second press during it
    // ends here too.
    if (back.waitsForIdleBackground && backgroundSprite && backgroundSprite->getNumberOfRunningActions() > 0)
        return;

    RefPtr<FiniteTimeAction> delay;
    if (back.busyDelay > 0) delay = DelayTime::create(back.busyDelay);
    // Such a rule needs a busyDelay above 0, otherwise the sequence would be given an empty delay;
    // the rows that use it have 2 s. Without a background there is nothing to run the delay on,
    // and the screen leaves at once.
    if (back.leavesAfterDelay && backgroundSprite) {
        SceneKind target = back.target;
        float fade = back.fade;
        backgroundSprite->runAction(
            Sequence::create(delay, CallFunc::create([this, target, fade] { changeScene(target, fade); })));
        return;
    }
    if (delay && backgroundSprite) backgroundSprite->runAction(delay);
    if (back.endsProcess) {
        Director::getInstance()->end();
        exitProcess(0);
        return;
    }
    changeScene(back.target, back.fade);
}

void SceneFrame::changeScene(SceneKind kind, float fade) {
    Director* director = Director::getInstance();
    // The layer must be a direct child of the running scene, as makeFrameScene sets it up; nested
    // any deeper it could never change the scene. The test has to come before createSceneOf,
    // because building a screen already runs its init, which can stop effects, request an ad and
    // overwrite whichLevel.
    if (getParent() != director->getRunningScene() || director->hasPendingScene()) return;
    RefPtr<Scene> scene = createSceneOf(kind);
    if (fade > 0) {
        Director::getInstance()->replaceSceneWithFade(scene, fade);
    } else {
        Director::getInstance()->replaceScene(scene);
    }
}

// --- Top bar --------------------------------------------------------------------------------

Sprite*& SceneFrame::buttonSlot(TopBarButton button) {
    switch (button) {
    case TopBarButton::Menu:
        return menuButton;
    case TopBarButton::Next:
        return nextButton;
    case TopBarButton::Camera:
        return cameraButton;
    // None would land here and be given the video button's slot, so callers must filter it out
    // first, as topBarButton and createTopBar do.
    default:
        return videoButton;
    }
}

Sprite* SceneFrame::topBarButton(TopBarButton button) const {
    if (button == TopBarButton::None) return nullptr;
    // The cast lets the const getter share the one mapping in buttonSlot; the slot is only read
    // here.
    return const_cast<SceneFrame*>(this)->buttonSlot(button);
}

void SceneFrame::createTopBar() {
    const TopBarRules& bar = rules().topBar;
    for (const ButtonPlace& place : bar.buttons) {
        if (place.button == TopBarButton::None) break;
        // Spa's menu button in landscape, for example, goes to (70, 698), or to (70, 828) when
        // topOffset is 130.
        Vec2 at{byOrientation(place.xLandscape, place.xPortrait),
                byOrientation(place.yLandscape, place.yPortrait) + topOffset};
        // The z-order is cast to unsigned, so the table must not hold negative values.
        buttonSlot(place.button) = createSprite(this, buttonPicture(place.button), at,
                                                static_cast<unsigned int>(place.z), 1.0f, 1.0f);
    }
    // PhotoShoot has no next button, and the rest of the method is about that button alone.
    if (!nextButton) return;
    if (bar.nextStart == NextStart::Hidden) {
        nextButton->setScale(0.0f);
    } else {
        nextButton->setOpacity(0);
        nextButton->runAction(RepeatForever::create(bounce()));
    }
    // Only the landscape value decides whether the row has a tall-screen place, so both must be
    // filled in together. In Dressup the button moves from 964 to 924, or from 708 to 668 in
    // portrait; its height stays.
    if (isIphone5 && bar.tallNextXLandscape > 0) {
        nextButton->setPositionX(byOrientation(bar.tallNextXLandscape, bar.tallNextXPortrait));
    }
}

bool SceneFrame::hitTopBar() {
    for (TopBarButton button : rules().topBar.hitOrder) {
        // Screens without a top bar keep the default order, all None, so the loop ends at once and
        // the touch counts as no hit.
        if (button == TopBarButton::None) break;
        Sprite* sprite = topBarButton(button);
        if (isHit(sprite, touchPoint)) {
            pressTopBarButton(button);
            return true;
        }
    }
    return false;
}

void SceneFrame::pressTopBarButton(TopBarButton button) {
    const TopBarRules& bar = rules().topBar;
    switch (button) {
    case TopBarButton::Menu:
        // Every menu button leads to the level selection and shows no ad; only the next button
        // takes its target from the row.
        pressMenuOrNext(menuButton, bar.menu, SceneKind::LevelSelection, false);
        break;
    case TopBarButton::Next:
        pressMenuOrNext(nextButton, bar.next, bar.nextScene, true);
        break;
    case TopBarButton::Video:
        pressVideo();
        break;
    case TopBarButton::Camera:
        pressCamera();
        break;
    case TopBarButton::None:
        break;
    }
}

void SceneFrame::pressMenuOrNext(Sprite* button, const ButtonRule& rule, SceneKind target, bool showsAd) {
    // Comes before every side effect, so an ignored tap plays nothing, shows no ad and leaves
    // input on.
    if (rule.needsOpaque && button->getOpacity() != 255) return;
    // Done before TapEffect and TapButton, so that a sound started by either is not cut off.
    if (rule.stopsEffects) AudioEngine::getInstance()->stopAllEffects();
    if (rule.holdTouch > 0) HoldTouchOFF(rule.holdTouch);
    // 254 looks the same as 255 but can be told apart from it. It would also fail a needsOpaque
    // test, so a rule should not set both.
    if (rule.marksTapped) button->setOpacity(254);
    if (showsAd) BridgeClass::ShowFullScreenAd();
    if (rule.tapEffect) TapEffect(button);
    TapButton();

    // The button is this screen's child: the action, and this pointer with it, die with the screen.
    auto leave = CallFunc::create([this, target] { changeScene(target, 1.0f); });
    switch (rule.leave) {
    case Leave::Stay:
        break;
    case Leave::AtOnce:
        changeScene(target, 1.0f);
        break;
    case Leave::AfterDelay:
        // With the 1 s fade, the next screen is fully shown about 1.5 s after the tap.
        button->runAction(Sequence::create(DelayTime::create(0.5f), leave));
        break;
    case Leave::AfterBounce:
        // The leave sits in its own sequence because the pulse that may already run on the button
        // repeats forever and would never reach it.
        button->runAction(Sequence::create(bounce(), leave));
        break;
    }
}

void SceneFrame::pressVideo() {
    if (rules().topBar.video.tapEffect) TapEffect(videoButton);
    TapButton();
    BridgeClass::ShowRewardedVideo();
}

void SceneFrame::pressCamera() {
    // A second tap while the button still plays its tap feedback is ignored.
    if (cameraButton->getNumberOfRunningActions() > 0) return;
    // The running-actions test above relies on this effect putting an action on the button.
    TapEffect(cameraButton);
    playSound("camera.mp3");
    cameraFlash();
}

void SceneFrame::celebrateCompletion() {
    setParticle(this, screenCentre(), true);
    if (!nextButton) return;
    // Seconds for one direction: 0.2 in Spa gives a full pulse every 0.4 s, 1.0 in Makeup and
    // Dressup one every 2 s.
    const float pulse = rules().topBar.completionPulse;
    // ScaleTo starts from the current scale, so a button hidden at scale 0 grows to 0.9 in the
    // first step and then stays between 0.9 and 1.0.
    nextButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(pulse, 0.9f), ScaleTo::create(pulse, 1.0f))));
    // Makeup's next button answers only at opacity 255, so kEnabled has to be that value for the
    // screen to lead on.
    nextButton->setOpacity(Opacity::kEnabled);
}

void SceneFrame::cameraFlash() {
    Size design = Director::getInstance()->getWinSize();
    // In portrait the tall-screen squeeze shrinks the flash to 0.8 × 1.27 = 1.016 design heights,
    // still slightly more than the full height.
    auto flash =
        ColorLayer::create(Color4B{255, 255, 255, 255}, design.width, design.height * kFlashHeightFactor);
    // Above the top-bar buttons, whose z-order is at most 100.
    addChild(flash, 200);
    // It starts below the bottom edge by as much as the top bar rose.
    flash->setPositionY(-topOffset);
    // Replaces the full alpha given at creation: 150 of 255 is about 59 percent white, so the
    // picture shows through.
    flash->setOpacity(150);
    // The flash removes itself after 0.1 s and no pointer to it is kept, so overlapping flashes do
    // not disturb each other.
    flash->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
}
