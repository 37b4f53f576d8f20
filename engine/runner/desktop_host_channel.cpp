/*
 * Plays the host's part on a desktop by turning a request into callbacks that fire later from the
 * director's scheduler. Each delayed answer goes through later(), which holds the shared state and
 * checks it when the timer fires.
 */
#include "engine/runner/desktop_host_channel.h"

#include "engine/platform/trace.h"
#include "engine/scene/director.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

DesktopHostChannel::DesktopHostChannel(Callbacks callbacks) : state_(std::make_shared<State>()) {
    state_->callbacks = std::move(callbacks);
}

DesktopHostChannel::~DesktopHostChannel() {
    // Timers may still hold the state, so the flag is what silences them.
    state_->alive = false;
}

void DesktopHostChannel::callStaticVoidMethod(const std::string&, const std::string& method,
                                              const std::string&) {
    trace::event("host", method);
    if (method != "ShowRewardedVideo") return;
    later("rewardedVideo", kVideoSeconds, [](const Callbacks& cb) {
        // Closed is reported before completed, in the same timer call; either callback may be
        // empty.
        if (cb.videoClosed) cb.videoClosed(true);
        if (cb.videoCompleted) cb.videoCompleted(true);
    });
}

void DesktopHostChannel::announceBanner(float ratio, float delay) {
    later("banner", delay, [ratio](const Callbacks& cb) {
        if (cb.scaleView) cb.scaleView(ratio);
    });
}

void DesktopHostChannel::later(const char* key, float delay, std::function<void(const Callbacks&)> answer) {
    std::shared_ptr<State> state = state_;
    Director::getInstance()->getScheduler()->scheduleOnce(
        [state, answer = std::move(answer)](float) {
            if (state->alive) answer(state->callbacks);
        },
        state.get(), delay, key, false);
}

} // namespace engine
