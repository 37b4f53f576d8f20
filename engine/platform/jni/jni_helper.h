// JniHelper: calls from native code into static Java methods of the host.
//
// The Java VM is handed over once (JNI_OnLoad on Android, the JNI tests after JNI_CreateJavaVM).
// Every call finds the JNI environment of the calling thread (attaching the thread to the VM
// when needed), looks the class up by its JNI path ("org/x/AppActivity") and the static method
// by name and signature. A missing class or method writes one log line and the call does
// nothing; a Java exception thrown by the call is logged and cleared, so none stays pending.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

class JniHelper {
public:
    /// A static method ready to call. The caller deletes `classID` (a local reference) when done,
    /// or lets StaticMethod's destructor do it.
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
        StaticMethod() = default;
        StaticMethod(const StaticMethod&) = delete;
        StaticMethod& operator=(const StaticMethod&) = delete;
        ~StaticMethod();
    };

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The environment of the calling thread; null (and a log line) without a VM or when the
    /// thread cannot be attached. A thread attached here is detached when it ends.
    static JNIEnv* getEnv();

    /// Looks up `className`'s static method; false (and one log line) when the class or the
    /// method does not exist. Any exception the lookup raised is cleared.
    static bool getStaticMethodInfo(StaticMethod& out, const std::string& className,
                                    const std::string& method, const std::string& signature);

    /// Calls a static void method with no arguments; logs and returns when it is missing.
    static void callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature = "()V");

    /// Logs and clears a pending Java exception; returns whether there was one.
    static bool clearException(JNIEnv* env, const std::string& context);
};

} // namespace engine
