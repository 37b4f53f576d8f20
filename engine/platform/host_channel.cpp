/*
 * Holds the one channel that host calls go through. hostChannel() falls back to a channel that
 * only logs, so callers get a usable reference even before setHostChannel has run.
 */
#include "engine/platform/host_channel.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

namespace {
class NoHostChannel final : public HostChannel {
public:
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string&) override {
        log("HostChannel: no host to call %s.%s", className.c_str(), method.c_str());
    }
};

std::unique_ptr<HostChannel>& installed() {
    static std::unique_ptr<HostChannel> c;
    return c;
}
} // namespace

// Destroys the previous channel, so a reference taken earlier from hostChannel() must not be kept
// across this call. Passing null brings the logging fallback back.
void setHostChannel(std::unique_ptr<HostChannel> channel) {
    installed() = std::move(channel);
}

HostChannel& hostChannel() {
    static NoHostChannel none;
    return installed() ? *installed() : none;
}

void RecordingHostChannel::callStaticVoidMethod(const std::string& className, const std::string& method,
                                                const std::string& signature) {
    calls_.push_back({className, method, signature});
}

// Compares the method name alone; calls on different classes count together.
size_t RecordingHostChannel::count(const std::string& method) const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

} // namespace engine
