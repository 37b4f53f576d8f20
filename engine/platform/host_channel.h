// The host bridge channel: how the game calls static methods of the host activity.
//
// Three implementations: JNI on Android and in the JNI tests (platform/jni/), the desktop host
// (writes the "host" trace event and fakes a rewarded video), and the recording channel for
// tests. The host's callbacks into the game are plain C++ functions of the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostChannel {
public:
    virtual ~HostChannel() = default;
    /// Calls the static void method `method` with JNI signature `signature` (the game only uses
    /// "()V") on the host class `className` (a JNI class path such as "org/x/AppActivity").
    /// A missing class or method is logged by the channel; the call then does nothing.
    virtual void callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) = 0;
};

/// The channel the game's bridge uses; the host installs it at start-up.
void setHostChannel(std::unique_ptr<HostChannel> channel);
/// The installed channel; a channel that only logs when none is installed.
HostChannel& hostChannel();

/// Records every call (tests).
class RecordingHostChannel final : public HostChannel {
public:
    struct Call {
        std::string className, method, signature;
    };
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;
    const std::vector<Call>& calls() const { return calls_; }
    /// How often `method` was called.
    size_t count(const std::string& method) const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace engine
