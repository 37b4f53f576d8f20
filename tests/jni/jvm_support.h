// What the JNI test programs share: one JVM per process on a class folder, and a fixture that
// gives each test a scratch settings file, the JNI host channel and the engine log's lines.
// Include it in one file of each program (it defines the program's sanitizer options).
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/jni/jni_helper.h"
#include "engine/platform/jni/jni_host_channel.h"
#include "engine/scene/director.h"
#include "engine/storage/settings_store.h"

// The JVM catches its own SIGSEGVs (null checks, stack banging); AddressSanitizer must let it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace jni_support {

/// Creates the process's JVM (with -Xcheck:jni) on `classDir` and hands it to the engine.
inline JavaVM* startJvm(const char* classDir) {
    std::string classPath = std::string("-Djava.class.path=") + classDir;
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    engine::JniHelper::setJavaVM(vm);
    return vm;
}

class JniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        settingsFile = std::filesystem::temp_directory_path() /
                       (std::string("salon-jni-") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(settingsFile);
        engine::SettingsStore::getInstance()->open(settingsFile.string());
        engine::setHostChannel(std::make_unique<engine::JniHostChannel>());
        engine::setLogToStderr(false);
        sink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        engine::removeLogSink(sink);
        engine::setLogToStderr(true);
        engine::setHostChannel(nullptr);
        engine::Director::destroyInstance();
        engine::SettingsStore::destroyInstance();
        std::filesystem::remove(settingsFile);
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }

    engine::SettingsStore& settings() { return *engine::SettingsStore::getInstance(); }

    JNIEnv* env = nullptr;
    std::filesystem::path settingsFile;
    std::vector<std::string> logLines;
    int sink = 0;
};

} // namespace jni_support
