// Loading the game's native library: the Java VM goes to the engine's JNI helper, the host
// bridge switches to JNI, and the native start-up hook creates the game application.
#include <jni.h>

#include <memory>

#include "GameApplication.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/jni/jni_helper.h"
#include "engine/platform/jni/jni_host_channel.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    engine::setHostChannel(std::make_unique<engine::JniHostChannel>());
    nativeAppInit();
    return JNI_VERSION_1_6;
}
