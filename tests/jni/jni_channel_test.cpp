// The host bridge over JNI, against a real JVM: the game's calls reach the Java host, the host's
// natives reach the game by their exported names, and failures are logged without a pending
// Java exception.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BridgeClass.h"
#include "GameApplication.h"
#include "GameGlobals.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/jni/jni_helper.h"
#include "engine/platform/jni/jni_host_channel.h"
#include "engine/scene/director.h"
#include "engine/storage/settings_store.h"
#include "jvm_support.h"

using engine::JniHelper;

namespace {

// One JVM for the whole program: a JVM cannot be created twice in a process.
class JvmEnvironment : public ::testing::Environment {
public:
    static JavaVM* vm;

    void SetUp() override {
        vm = jni_support::startJvm(SALON_JNI_CLASS_DIR);
        ASSERT_NE(vm, nullptr);
        JNIEnv* env = JniHelper::getEnv();

        // Loading the glue runs its JNI_OnLoad: the native start-up hook and the JNI channel.
        JniHelper::StaticMethod load;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(load, HostActivityClassName, "loadNatives",
                                                   "(Ljava/lang/String;)V"));
        jstring path = env->NewStringUTF(SALON_JNI_NATIVES_LIBRARY);
        env->CallStaticVoidMethod(load.classID, load.methodID, path);
        env->DeleteLocalRef(path);
        ASSERT_FALSE(JniHelper::clearException(env, "loadNatives"));
    }
};
JavaVM* JvmEnvironment::vm = nullptr;

const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

class JniChannelTest : public jni_support::JniGameTest {
protected:
    void SetUp() override {
        JniGameTest::SetUp();
        isAdRequested = false;
        hostCalls(); // forget what earlier tests left
    }

    // The host's calls since the last look, comma-separated.
    std::string hostCalls() {
        JniHelper::StaticMethod take;
        EXPECT_TRUE(
            JniHelper::getStaticMethodInfo(take, HostActivityClassName, "takeCalls", "()Ljava/lang/String;"));
        if (!take.methodID) return {};
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(take.classID, take.methodID));
        if (JniHelper::clearException(env, "takeCalls") || !text) return {};
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string calls = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return calls;
    }

    // The Java host calls one of its static methods, as it would on its own.
    template <class... Args> void hostDoes(const char* method, const char* signature, Args... args) {
        JniHelper::StaticMethod m;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(m, HostActivityClassName, method, signature));
        env->CallStaticVoidMethod(m.classID, m.methodID, args...);
        ASSERT_FALSE(JniHelper::clearException(env, method));
    }
};

TEST_F(JniChannelTest, LoadingTheGlueRanTheStartUpHook) {
    EXPECT_NE(dynamic_cast<GameApplication*>(engine::Application::getInstance()), nullptr);
}

TEST_F(JniChannelTest, BridgeCallsReachTheHostAndItsNativesReachTheGame) {
    BridgeClass::RequestFullScreenAd();
    BridgeClass::RequestFullScreenAd(); // still outstanding: not sent again
    BridgeClass::ShowFullScreenAd();
    BridgeClass::RequestFullScreenAd();
    BridgeClass::ShowRewardedVideo(); // the host answers through both video natives

    EXPECT_EQ(hostCalls(),
              "requestNewInterstitial,ShowFullScreenAd,requestNewInterstitial,ShowRewardedVideo");
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(JniChannelTest, HostNativesStoreTheBannerAndIgnoreFalse) {
    hostDoes("bannerLoaded", "(F)V", static_cast<jdouble>(0.8f)); // a float travels as double through ...
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 0.8f);
    EXPECT_TRUE(settings().getBoolForKey(kIsAdLoadedKey));

    BridgeClass::ShowRewardedVideo(); // both flags true from the host's immediate answer
    hostDoes("videoEnded", "(ZZ)V", static_cast<jint>(JNI_FALSE), static_cast<jint>(JNI_FALSE));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));
}

TEST_F(JniChannelTest, MissingClassOrMethodIsLoggedOnceAndNothingIsPending) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        const char* logged;
    };
    const Case cases[] = {
        {"org/salon/game/NoSuchActivity", "requestNewInterstitial", "()V",
         "class not found: org/salon/game/NoSuchActivity"},
        {HostActivityClassName, "ShowBanner", "()V", "static method not found"},
        {HostActivityClassName, "bannerLoaded", "()V", "static method not found"}, // wrong signature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        logLines.clear();
        engine::hostChannel().callStaticVoidMethod(c.className, c.method, c.signature);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // The channel still works afterwards.
    BridgeClass::ShowFullScreenAd();
    EXPECT_EQ(hostCalls(), "ShowFullScreenAd");
}

TEST_F(JniChannelTest, ExceptionThrownByTheHostIsLoggedAndCleared) {
    engine::hostChannel().callStaticVoidMethod(HostActivityClassName, "brokenMethod", "()V");
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("IllegalStateException: the ad network is down"), std::string::npos)
        << logLines[0];
    EXPECT_EQ(hostCalls(), "brokenMethod");
}

TEST_F(JniChannelTest, AnotherThreadIsAttachedForItsCall) {
    bool attached = false;
    std::thread worker([&] {
        JNIEnv* threadEnv = JniHelper::getEnv();
        attached = threadEnv != nullptr && threadEnv != env;
        BridgeClass::ShowFullScreenAd();
    });
    worker.join();
    EXPECT_TRUE(attached);
    EXPECT_EQ(hostCalls(), "ShowFullScreenAd");
}

TEST(JniHelperWithoutVm, LogsAndDoesNothing) {
    JavaVM* vm = JniHelper::getJavaVM();
    JniHelper::setJavaVM(nullptr);
    std::vector<std::string> lines;
    int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    JniHelper::callStaticVoidMethod(HostActivityClassName, "requestNewInterstitial");
    engine::removeLogSink(sink);
    JniHelper::setJavaVM(vm);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no Java VM"), std::string::npos);
}

} // namespace
