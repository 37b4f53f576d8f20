// DesktopHostChannel: the host bridge without an Android host (the salon program, tests).
//
// Every call writes the "host METHOD" trace event. "ShowRewardedVideo" plays a pretend video
// for a few seconds of game time (paused with the director), then reports it closed and
// watched to the end. announceBanner pretends that a banner loaded after a while. The answers
// go to the game through the callbacks the host hands in, on the main thread, from the
// director's scheduler.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/host_channel.h"

namespace engine {

class DesktopHostChannel final : public HostChannel {
public:
    struct Callbacks {
        std::function<void(float ratio)> scaleView;
        std::function<void(bool closed)> videoClosed;
        std::function<void(bool completed)> videoCompleted;
    };

    /// How long the pretend rewarded video plays, in seconds of game time.
    static constexpr float kVideoSeconds = 3.0f;

    explicit DesktopHostChannel(Callbacks callbacks);
    /// Answers still pending are dropped.
    ~DesktopHostChannel() override;

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;

    /// Calls the scale callback with `ratio` after `delay` seconds of game time.
    void announceBanner(float ratio, float delay);

private:
    void later(const char* key, float delay, std::function<void(const Callbacks&)> answer);

    // Shared with the pending timers, which outlive the channel inside the scheduler.
    struct State {
        Callbacks callbacks;
        bool alive = true;
    };
    std::shared_ptr<State> state_;
};

} // namespace engine
