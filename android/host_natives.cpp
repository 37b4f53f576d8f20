// The host activity's native methods. Their exported names follow the JNI naming rule for the
// host activity's class path, which the build passes in already mangled
// (SALON_HOST_ACTIVITY_MANGLED, e.g. org_salon_game_AppActivity). The work is done by the
// game's plain C++ callbacks, which the other host channels call too.
#include <jni.h>

#include "BridgeClass.h"

#ifndef SALON_HOST_ACTIVITY_MANGLED
#error "SALON_HOST_ACTIVITY_MANGLED must name the host activity's class, mangled for JNI"
#endif

#define SALON_JNI_PASTE(prefix, cls, method) prefix##cls##_##method
#define SALON_JNI_EXPAND(prefix, cls, method) SALON_JNI_PASTE(prefix, cls, method)
#define HOST_NATIVE(method) SALON_JNI_EXPAND(Java_, SALON_HOST_ACTIVITY_MANGLED, method)

extern "C" {

JNIEXPORT void JNICALL HOST_NATIVE(callScaleMyView)(JNIEnv*, jobject, jfloat ratio) {
    callScaleMyView(static_cast<float>(ratio));
}

JNIEXPORT void JNICALL HOST_NATIVE(callSetRewardedVideoClosed)(JNIEnv*, jobject, jboolean closed) {
    callSetRewardedVideoClosed(closed == JNI_TRUE);
}

JNIEXPORT void JNICALL HOST_NATIVE(callSetRewardedVideoCompleted)(JNIEnv*, jobject, jboolean completed) {
    callSetRewardedVideoCompleted(completed == JNI_TRUE);
}

} // extern "C"
