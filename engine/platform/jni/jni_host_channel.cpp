/*
 * Forwards each call unchanged to JniHelper, which does the lookup, the call and the logging of
 * failures.
 */
#include "engine/platform/jni/jni_host_channel.h"

#include "engine/platform/jni/jni_helper.h"

namespace engine {

void JniHostChannel::callStaticVoidMethod(const std::string& className, const std::string& method,
                                          const std::string& signature) {
    JniHelper::callStaticVoidMethod(className, method, signature);
}

} // namespace engine
