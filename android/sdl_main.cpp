// The Android app's native entry: SDL's activity loads libmain.so and calls SDL_main on SDL's
// own thread. The log goes to logcat, the JNI bridge takes its Java VM from SDL, the host
// activity's natives are registered on its class, and the game plays in SDL's window as on the
// desktop (the same SDL host). The asset pack is read from the APK through SDL and unpacked into
// the app's files once per app version.
#include <SDL.h>
#include <SDL_main.h>
#include <jni.h>

#include <memory>

#include "BridgeClass.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/jni/jni_helper.h"
#include "engine/platform/jni/jni_host_channel.h"
#include "sdl_host/game_session.h"
#include "sdl_host/platform.h"
#include "sdl_host/platform_android.h"

namespace {

void JNICALL nativeScale(JNIEnv*, jclass, jfloat ratio) {
    sdl_host::postToGameThread([ratio] { callScaleMyView(static_cast<float>(ratio)); });
}
void JNICALL nativeVideoClosed(JNIEnv*, jclass, jboolean closed) {
    sdl_host::postToGameThread([closed] { callSetRewardedVideoClosed(closed == JNI_TRUE); });
}
void JNICALL nativeVideoCompleted(JNIEnv*, jclass, jboolean completed) {
    sdl_host::postToGameThread([completed] { callSetRewardedVideoCompleted(completed == JNI_TRUE); });
}

// The three natives on the host activity's class (the one SDL started).
bool registerNatives(JNIEnv* env) {
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return false;
    jclass cls = env->GetObjectClass(activity);
    const JNINativeMethod methods[] = {
        {const_cast<char*>("callScaleMyView"), const_cast<char*>("(F)V"),
         reinterpret_cast<void*>(nativeScale)},
        {const_cast<char*>("callSetRewardedVideoClosed"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(nativeVideoClosed)},
        {const_cast<char*>("callSetRewardedVideoCompleted"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(nativeVideoCompleted)},
    };
    const bool ok = env->RegisterNatives(cls, methods, 3) == JNI_OK;
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(activity);
    return ok;
}

} // namespace

extern "C" int SDL_main(int, char**) {
    sdl_host::preparePlatform(); // the log to logcat before anything logs
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) {
        SDL_Log("salon: no Java VM from SDL");
        return 1;
    }
    engine::JniHelper::setJavaVM(vm);
    if (!registerNatives(env)) SDL_Log("salon: the host activity's natives could not be registered");

    engine::setAssetRoot(sdl_host::unpackAssets());
    sdl_host::GameSession session;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        session.width = mode.w;
        session.height = mode.h;
    }
    session.installHostChannel = [] { engine::setHostChannel(std::make_unique<engine::JniHostChannel>()); };
    return sdl_host::playGame(session);
}
