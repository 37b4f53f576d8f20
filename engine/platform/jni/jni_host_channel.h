// JniHostChannel: the host bridge channel on Android (and in the JNI tests): each call goes to a
// static Java method of the host activity through JniHelper.
#pragma once

#include "engine/platform/host_channel.h"

namespace engine {

class JniHostChannel final : public HostChannel {
public:
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;
};

} // namespace engine
