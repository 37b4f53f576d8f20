/*
 * Turns scripted gestures into event dispatcher calls, each followed by a frame run through the
 * owner's callback. Gestures of several events ask stopped() between them, because a frame may end
 * the game halfway.
 */
#include "engine/runner/input_injector.h"

#include <cmath>

#include "engine/events/event_dispatcher.h"
#include "engine/events/key_code.h"
#include "engine/scene/director.h"

namespace engine {

namespace {
// One finger: every touch of a run has the same id.
constexpr int kTouchId = 0;
} // namespace

int64_t InputInjector::framesFor(float seconds) {
    // Half a second gives 30 frames; 0.02 s is 1.2 frames and gives 1.
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 60.0));
}

void InputInjector::touch(Phase phase, Vec2 point) {
    Director* director = Director::getInstance();
    const Vec2 view = director->convertToUI(point);
    EventDispatcher* events = director->getEventDispatcher();
    switch (phase) {
    case Phase::Began:
        events->dispatchTouchBegan(kTouchId, view);
        break;
    case Phase::Moved:
        events->dispatchTouchMoved(kTouchId, view);
        break;
    case Phase::Ended:
        events->dispatchTouchEnded(kTouchId, view);
        break;
    case Phase::Cancelled:
        events->dispatchTouchCancelled(kTouchId, view);
        break;
    }
}

void InputInjector::down(Vec2 point) {
    touch(Phase::Began, point);
    runFrames_(1);
}

void InputInjector::move(Vec2 point) {
    touch(Phase::Moved, point);
    runFrames_(1);
}

void InputInjector::up(Vec2 point) {
    touch(Phase::Ended, point);
    runFrames_(1);
}

void InputInjector::cancel(Vec2 point) {
    touch(Phase::Cancelled, point);
    runFrames_(1);
}

void InputInjector::tap(Vec2 point) {
    down(point);
    // The frame run by down() may have ended the game, so the release is sent only if it is still
    // running.
    if (!stopped()) touch(Phase::Ended, point);
    runFrames_(1);
}

void InputInjector::drag(Vec2 from, Vec2 to, float seconds) {
    const int64_t steps = framesFor(seconds);
    down(from);
    // Starting at 1 skips the point already pressed and makes the last move land on `to`: two
    // steps from x 0 to 100 send 50, then 100. Zero steps skip the loop, and with it the division
    // by `steps`, leaving a press and a release.
    for (int64_t i = 1; i <= steps && !stopped(); ++i) {
        touch(Phase::Moved,
              from.lerp(to, static_cast<float>(static_cast<double>(i) / static_cast<double>(steps))));
        runFrames_(1);
    }
    if (!stopped()) touch(Phase::Ended, to);
    runFrames_(1);
}

void InputInjector::back() {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(KeyCode::Back);
    runFrames_(1);
}

} // namespace engine
