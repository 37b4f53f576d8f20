// The Android app's host activity (android/app/src/main/java/org/salon/game/AppActivity.java) on
// a desktop JVM, compiled against small stand-ins of the Android and SDL classes it uses: the
// game's bridge finds its three static methods, its natives reach the game, and without an ad
// SDK it answers a rewarded video as the desktop host does (closed and watched, after 3 s).
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "BridgeClass.h"
#include "GameApplication.h"
#include "GameGlobals.h"
#include "engine/platform/application.h"
#include "engine/platform/jni/jni_helper.h"
#include "jvm_support.h"

using engine::JniHelper;

namespace {

class AndroidHostTest : public jni_support::JniGameTest {
protected:
    static void SetUpTestSuite() {
        vm = jni_support::startJvm(SALON_ANDROID_CLASS_DIR);
        ASSERT_NE(vm, nullptr);
        JNIEnv* env = JniHelper::getEnv();
        // The game's JNI glue, loaded beside the activity: its natives bind by their names.
        jclass natives = env->FindClass("org/salon/test/Natives");
        ASSERT_NE(natives, nullptr);
        jmethodID load = env->GetStaticMethodID(natives, "load", "(Ljava/lang/String;)V");
        jstring path = env->NewStringUTF(SALON_JNI_NATIVES_LIBRARY);
        env->CallStaticVoidMethod(natives, load, path);
        ASSERT_FALSE(JniHelper::clearException(env, "Natives.load"));
        env->DeleteLocalRef(path);
        env->DeleteLocalRef(natives);
    }

    jclass activity() {
        jclass cls = env->FindClass("org/salon/game/AppActivity");
        EXPECT_NE(cls, nullptr);
        return cls;
    }

    static JavaVM* vm;
};
JavaVM* AndroidHostTest::vm = nullptr;

TEST_F(AndroidHostTest, TheBridgeFindsTheHostsMethodsAndTheRewardedVideoAnswersAfterThreeSeconds) {
    // Loading the glue ran its start-up hook.
    EXPECT_NE(dynamic_cast<GameApplication*>(engine::Application::getInstance()), nullptr);
    BridgeClass::RequestFullScreenAd();
    BridgeClass::ShowFullScreenAd();
    BridgeClass::ShowRewardedVideo(); // the stand-in Handler runs the answer at once
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));

    jclass handler = env->FindClass("android/os/Handler");
    ASSERT_NE(handler, nullptr);
    jfieldID delay = env->GetStaticFieldID(handler, "lastDelayMillis", "J");
    EXPECT_EQ(env->GetStaticLongField(handler, delay), 3000);
    env->DeleteLocalRef(handler);
}

TEST_F(AndroidHostTest, TheBannerNativeReachesTheGame) {
    jclass cls = activity();
    ASSERT_NE(cls, nullptr);
    jmethodID scale = env->GetStaticMethodID(cls, "callScaleMyView", "(F)V");
    ASSERT_NE(scale, nullptr);
    env->CallStaticVoidMethod(cls, scale, static_cast<jdouble>(0.8f)); // floats travel as doubles
    ASSERT_FALSE(JniHelper::clearException(env, "callScaleMyView"));
    env->DeleteLocalRef(cls);
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 0.8f);
    EXPECT_TRUE(settings().getBoolForKey(kIsAdLoadedKey));
}

} // namespace
